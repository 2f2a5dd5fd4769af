#include "ablage/ablage.h"

#include "ablage/benutzerordner_regeln.h"

namespace fuhrlog {

const BekanntesSpiel* spielSuchen(std::string_view spielId) noexcept {
    for (const auto& spiel : bekannteSpiele) {
        if (spiel.spielId == spielId) return &spiel;
    }
    return nullptr;
}

bool benutzerOrdner(std::string& ordner) {
    Umgebungswert stand = umgebungsWert("USERPROFILE", ordner);
    if (stand == Umgebungswert::fehlt) stand = umgebungsWert("HOME", ordner);
    // Leer laege das Fahrtenbuch unter der Wurzel (als root: /.fuhrlog), relativ dort, wo das
    // Spiel gerade gestartet wurde; unlesbar in einem Ordner anderen Namens. USERPROFILE behaelt
    // dabei den Vorrang: sonst schriebe das Plug-in still an einen anderen Ort.
    return stand == Umgebungswert::gesetzt && istAbsolut(ordner);
}

namespace {

// <benutzer>/.fuhrlog/<name>
std::string imFuhrlogOrdner(std::string_view benutzer, std::string_view name) {
    const char trenner = pfadTrenner();
    std::string pfad(benutzer);
    pfad.append(1, trenner).append(".fuhrlog");
    pfad.append(1, trenner).append(name);
    return pfad;
}

}  // namespace

std::string fahrtenbuchOrdner(std::string_view benutzer) {
    return imFuhrlogOrdner(benutzer, "spiel");
}

std::string berichtsPfad(std::string_view benutzer) {
    return imFuhrlogOrdner(benutzer, "bericht.html");
}

std::string protokollPfad(std::string_view dateiName) {
    std::string benutzer;
    if (!benutzerOrdner(benutzer)) return {};
    std::string pfad = fahrtenbuchOrdner(benutzer);
    pfad.append(1, pfadTrenner()).append(dateiName).append(".jsonl");
    return pfad;
}

}  // namespace fuhrlog
