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

// Ein zweiter Schreiber auf demselben Fahrtenbuch.
inline std::string schonOffen(const std::string& pfad) {
    return "Datei \"" + pfad +
           "\" schreibt schon ein anderes fuhrlog: eine zweite Kopie des Plug-ins im Ordner "
           "plugins (etwa \"fuhrlog - Kopie\") oder ein zweites laufendes Spiel. Es wird nichts "
           "geschrieben und nichts geaendert. Nur eine Kopie von fuhrlog behalten, nur ein Spiel "
           "starten, dann das Spiel neu starten.";
}

// Eine Pipe oder ein Geraet am Pfad des Fahrtenbuchs.
inline std::string keineGewoehnlicheDatei(const std::string& pfad) {
    return "Datei \"" + pfad +
           "\" ist keine gewoehnliche Datei (etwa eine Pipe oder ein Geraet) und wird nicht "
           "gelesen.";
}

}  // namespace fuhrlog::test
