// Windows spricht UTF-16, das Fahrtenbuch innen UTF-8: Pfade, Umgebung, Befehlszeile und
// Meldungen des Systems werden nur an der Grenze umgewandelt. Nur unter Windows gebaut.
#pragma once

#include <string>
#include <string_view>

namespace fuhrlog {

// false, wenn text kein wohlgeformtes UTF-8 ist: ein solcher Pfad fuehrte sonst still zu einer
// anderen Datei.
bool alsUtf16(std::string_view text, std::wstring& ergebnis);
// false bei einem einzelnen Ersatzzeichen der UTF-16-Kodierung, aus demselben Grund: als
// U+FFFD wuerde daraus ein Pfad anderen Namens.
bool alsUtf8(std::wstring_view text, std::string& ergebnis);
// Nur fuer Meldungen, die ein Mensch liest: ein einzelnes Ersatzzeichen wird U+FFFD.
std::string alsLesbaresUtf8(std::wstring_view text);

}  // namespace fuhrlog
