// Oeffnet ein Fahrtenbuch genau einmal, damit `time -v` den hoechsten Speicherbedarf des
// Oeffnens zeigt: fuhrlog_einmal_oeffnen PFAD [--grundlinie]
// Mit --grundlinie nur Lesen und Parsen derselben Bytes, zum Vergleich.
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/grundlinie.h"
#include "protokoll/protokoll.h"

int main(int argc, char** argv) {
    const bool grundlinie = argc == 3 && std::string_view(argv[2]) == "--grundlinie";
    if (argc < 2 || argc > 3 || (argc == 3 && !grundlinie)) {
        std::fprintf(stderr, "Aufruf: %s PFAD [--grundlinie]\n", argv[0]);
        return 2;
    }
    if (grundlinie) {
        std::uint64_t zeilen = 0;
        if (!fuhrlog::bench::lesenUndParsen(argv[1], zeilen)) {
            std::fprintf(stderr, "Datei \"%s\" laesst sich nicht lesen\n", argv[1]);
            return 1;
        }
        std::printf("%llu Zeilen geparst\n", static_cast<unsigned long long>(zeilen));
        return 0;
    }
    fuhrlog::Protokoll protokoll;
    std::string fehler;
    if (!protokoll.oeffnen(argv[1], fehler)) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        return 1;
    }
    std::printf("geoeffnet, letzte Nummer %llu, %s\n",
                static_cast<unsigned long long>(protokoll.letzteNummer()),
                protokoll.letzterAuftrag() ? "ein Auftrag offen" : "kein Auftrag offen");
    return 0;
}
