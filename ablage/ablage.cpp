#include "ablage/ablage.h"

#include "ablage/umgebung.h"

namespace fuhrlog {

bool benutzerOrdner(std::string& ordner) {
    return umgebungsWert("USERPROFILE", ordner) || umgebungsWert("HOME", ordner);
}

std::string fahrtenbuchOrdner(std::string_view benutzer) {
    const char trenner = pfadTrenner();
    std::string ordner(benutzer);
    ordner.append(1, trenner).append(".fuhrlog");
    ordner.append(1, trenner).append("spiel");
    return ordner;
}

std::string protokollPfad(std::string_view dateiName) {
    std::string benutzer;
    if (!benutzerOrdner(benutzer)) return {};
    std::string pfad = fahrtenbuchOrdner(benutzer);
    pfad.append(1, pfadTrenner()).append(dateiName).append(".jsonl");
    return pfad;
}

}  // namespace fuhrlog
