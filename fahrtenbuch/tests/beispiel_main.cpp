// fahrtenbuch_beispiel DATEI [--boese]: schreibt ein halbes Jahr Fahrten mit dem Schreiber des
// Plug-ins. Die Datei darf noch nicht bestehen, damit kein echtes Fahrtenbuch verlaengert wird.
#include <cstdio>
#include <string>
#include <string_view>

#include "fahrtenbuch/tests/beispiel.h"
#include "protokoll/plattform.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--boese")) {
        std::fprintf(stderr, "Aufruf: fahrtenbuch_beispiel DATEI [--boese]\n");
        return 2;
    }
    const std::string pfad = argv[1];
    if (fuhrlog::systemPlattform().gibtEs(pfad)) {
        std::fprintf(stderr, "fahrtenbuch_beispiel: \"%s\" besteht schon.\n", pfad.c_str());
        return 2;
    }
    std::string fehler;
    if (!fuhrlog::beispiel::dateiSchreiben(pfad, fuhrlog::beispiel::halbesJahr(argc == 3),
                                           fehler)) {
        std::fprintf(stderr, "fahrtenbuch_beispiel: %s\n", fehler.c_str());
        return 1;
    }
    return 0;
}
