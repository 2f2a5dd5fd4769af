// Die Meldungen des Schreibers, wie ein Test sie erwartet: hier ausgeschrieben statt aus dem
// Code genommen, damit ein geaenderter Wortlaut auffaellt.
#pragma once

#include <string>
#include <string_view>

namespace fuhrlog::test {

inline constexpr const char* kKeineDatei = "Es ist keine Datei geoeffnet.";
inline constexpr const char* kGestoert =
    "Nach einem Schreibfehler wird in dieser Sitzung nichts mehr geschrieben.";
inline constexpr const char* kSchreibfehler =
    "Die Zeile liess sich nicht dauerhaft schreiben. Es wird in dieser Sitzung nichts mehr "
    "geschrieben, damit kein halber Datensatz ueberschrieben wird.";

// Die Ablehnung einer vollstaendigen Zeile mit ihrem Grund.
inline std::string unbrauchbar(std::string_view grund) {
    return "Die Datei enthaelt eine vollstaendige, aber unbrauchbare Zeile (" + std::string(grund) +
           "). Es wird nichts geschrieben und nichts geaendert.";
}

}  // namespace fuhrlog::test
