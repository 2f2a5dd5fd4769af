// fahrtenbuch_beispiel DATEI [--boese | --neun-monate [KARTE] | --laufbahn KARTE |
// --datensaetze N | --grenzfaelle]: schreibt Fahrten mit dem Schreiber des Plug-ins. Ohne Angabe
// ein halbes Jahr; --boese fuegt Namen mit HTML, Kommas und Zeilenumbruechen hinzu, --grenzfaelle
// 10.000 Auftraege und Namen, die im HTML etwas beenden wollen. Die Datei darf noch nicht
// bestehen, damit kein echtes
// Fahrtenbuch verlaengert wird.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fahrtenbuch/tests/beispiel.h"
#include "protokoll/plattform.h"

namespace {

int aufruf() {
    std::fprintf(stderr,
                 "Aufruf: fahrtenbuch_beispiel DATEI [--boese | --neun-monate [KARTE] | "
                 "--laufbahn KARTE | --datensaetze N | --grenzfaelle]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace fuhrlog::beispiel;
    if (argc < 2 || argc > 4) return aufruf();
    const std::string pfad = argv[1];
    const std::string_view art = argc > 2 ? argv[2] : "";
    std::vector<Schritt> schritte;
    if (art.empty()) {
        schritte = halbesJahr(false);
    } else if (art == "--boese" && argc == 3) {
        schritte = halbesJahr(true);
    } else if (art == "--neun-monate") {
        schritte = argc == 4 ? neunMonate(argv[3]) : neunMonate();
    } else if (art == "--laufbahn" && argc == 4) {
        schritte = laufbahn(argv[3]);
    } else if (art == "--datensaetze" && argc == 4) {
        schritte = vieleFahrten(std::strtoull(argv[3], nullptr, 10));
    } else if (art == "--grenzfaelle" && argc == 3) {
        schritte = grenzfaelle();
    } else {
        return aufruf();
    }
    if (fuhrlog::systemPlattform().gibtEs(pfad)) {
        std::fprintf(stderr, "fahrtenbuch_beispiel: \"%s\" besteht schon.\n", pfad.c_str());
        return 2;
    }
    std::string fehler;
    if (art == "--datensaetze" || art == "--grenzfaelle") {
        // Dieselben Zeilen, aber ohne ein fsync je Zeile: sonst dauerte eine Million Stunden.
        const std::string inhalt = imSpeicher(schritte);
        std::FILE* datei = std::fopen(pfad.c_str(), "wb");
        const bool geschrieben = datei != nullptr && std::fwrite(inhalt.data(), 1, inhalt.size(),
                                                                 datei) == inhalt.size();
        if (datei == nullptr || std::fclose(datei) != 0 || !geschrieben) {
            std::fprintf(stderr, "fahrtenbuch_beispiel: \"%s\" laesst sich nicht schreiben.\n",
                         pfad.c_str());
            return 1;
        }
        return 0;
    }
    if (!dateiSchreiben(pfad, schritte, fehler)) {
        std::fprintf(stderr, "fahrtenbuch_beispiel: %s\n", fehler.c_str());
        return 1;
    }
    return 0;
}
