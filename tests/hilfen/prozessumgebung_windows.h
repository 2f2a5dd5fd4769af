// Nur unter Windows: Prozesse mit breiten Argumenten, auch solchen, die sich nicht in UTF-8
// schreiben lassen (ein einzelnes Ersatzzeichen der UTF-16-Kodierung).
#pragma once

#include <string>
#include <vector>

namespace fuhrlog::test {

// Wie programmAusfuehren; Standard- und Fehlerausgabe gehen beide in die Datei ausgabe.
int programmBreitAusfuehren(const std::vector<std::wstring>& argumente, const std::string& ausgabe);

}  // namespace fuhrlog::test
