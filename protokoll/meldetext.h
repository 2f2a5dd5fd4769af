// Werte von aussen in Meldungen fuer Menschen: im Log des Spiels wie auf dem Terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuhrlog {

// Steuerzeichen werden Escapes wie "\n", "\u001b" oder "\u2028": C0, DEL, C1, die Trenner fuer
// Zeile und Absatz (U+2028, U+2029) und die Zeichen fuer die Schreibrichtung (U+061C, U+200E,
// U+200F, U+202A bis U+202E, U+2066 bis U+2069). Ein Byte, das zu keinem wohlgeformten
// UTF-8-Zeichen gehoert (abgerissen, ueberlang, UTF-16-Ersatz, ueber U+10FFFF, F5 bis FF, ein
// Folgebyte allein), wird "\x" mit zwei grossen Hexziffern, etwa "\x9B", wie fahrtenbuch es im
// Ausschnitt zeigt. So bleibt eine Meldung eine Zeile, die sich liest, wie sie dasteht, steuert
// kein Terminal und endet nicht an einem NUL. Alles andere bleibt Byte fuer Byte, auch
// Backslashes in Pfaden.
std::string einzeilig(std::string_view text);

// Ein Wert aus der Datei kann Megabytes lang sein. Laenger als kDateiwertLaenge Bytes wird er an
// einer Zeichengrenze abgeschnitten und traegt dahinter "... (N Bytes)".
inline constexpr std::size_t kDateiwertLaenge = 64;
std::string dateiwertKurz(std::string_view wert);

}  // namespace fuhrlog
