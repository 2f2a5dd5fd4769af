// Werte von aussen in Meldungen fuer Menschen: im Log des Spiels wie auf dem Terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuhrlog {

// Steuerzeichen (C0, DEL und C1 als UTF-8) werden Escapes wie "\n" oder "\u001b": eine Meldung
// bleibt eine Zeile, steuert kein Terminal und endet nicht an einem NUL. Alles andere bleibt
// Byte fuer Byte, auch Backslashes in Pfaden.
std::string einzeilig(std::string_view text);

// Ein Wert aus der Datei kann Megabytes lang sein. Laenger als kDateiwertLaenge Bytes wird er an
// einer Zeichengrenze abgeschnitten und traegt dahinter "... (N Bytes)".
inline constexpr std::size_t kDateiwertLaenge = 64;
std::string dateiwertKurz(std::string_view wert);

}  // namespace fuhrlog
