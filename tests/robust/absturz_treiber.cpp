// absturz_treiber PFAD: schreibt Auftraege mit grossen Ladungstexten in einer Schleife in das
// Fahrtenbuch und meldet jeden bestaetigten als "bestaetigt SEQ" auf der Standardausgabe. Die
// Datensaetze sind so gross, dass ein SIGKILL oft mitten in ein write(2) faellt und einen
// abgerissenen Rest hinterlaesst, was die kleinen Datensaetze des Wirts nie tun.
#include <cstdio>
#include <string>

#include "protokoll/protokoll.h"

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    fuhrlog::Protokoll protokoll;
    std::string fehler;
    if (!protokoll.oeffnen(argv[1], fehler)) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        return 2;
    }
    for (;;) {
        const std::uint64_t seq = protokoll.letzteNummer() + 1;
        // Zwischen 256 KiB und 2 MiB, damit die Laenge des Rests von Lauf zu Lauf wechselt.
        const std::string ladung =
            "L" + std::to_string(seq) + ":" + std::string((256u << 10) * (1 + seq % 8), 'x');
        if (!protokoll.schreibeAuftrag("Kiel", "Graz", ladung, 1, "eut2/1.50", fehler)) {
            std::fprintf(stderr, "%s\n", fehler.c_str());
            return 3;
        }
        std::printf("bestaetigt %llu\n", static_cast<unsigned long long>(seq));
        std::fflush(stdout);
    }
}
