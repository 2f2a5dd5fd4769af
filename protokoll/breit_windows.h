// Windows spricht UTF-16, das Fahrtenbuch innen UTF-8: Pfade, Umgebung, Befehlszeile und
// Meldungen des Systems werden nur an der Grenze umgewandelt. Nur unter Windows gebaut.
#pragma once

#include <string>
#include <string_view>

namespace fuhrlog {

// false, wenn text kein wohlgeformtes UTF-8 ist: ein solcher Pfad fuehrte sonst still zu einer
// anderen Datei.
bool alsUtf16(std::string_view text, std::wstring& ergebnis);
// Ein einzelnes Ersatzzeichen der UTF-16-Kodierung wird U+FFFD.
std::string alsUtf8(std::wstring_view text);

}  // namespace fuhrlog
