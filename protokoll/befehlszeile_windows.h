// Die Befehlszeile eines Programms unter Windows, breit gelesen: ueber argv kaeme sie durch die
// ANSI-Codepage, und aus "Иван" wuerde "????". Nur unter Windows; wer es benutzt, bindet shell32.
#pragma once

#include <string>
#include <vector>

namespace fuhrlog {

// Die Argumente als UTF-8; ohne breite Befehlszeile argv, wie es ist. false: ein Argument ist
// kein gueltiges UTF-16 und meinte sonst eine Datei anderen Namens; unlesbar ist es dann, mit
// U+FFFD gezeigt.
bool befehlszeileLesen(int argc, char** argv, std::vector<std::string>& argumente,
                       std::string& unlesbar);

}  // namespace fuhrlog
