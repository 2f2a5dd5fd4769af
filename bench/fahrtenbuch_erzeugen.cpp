// Schreibt ein Fahrtenbuch zum Messen: fuhrlog_fahrtenbuch_erzeugen PFAD ANZAHL [SAAT]
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/erzeuger.h"
#include "bench/messordner.h"

namespace {

bool zahlLesen(std::string_view text, std::uint64_t& wert) {
    // from_chars takes digits only, without sign or leading blank, and stops at the first other
    // character. Comparing ptr with the end therefore rejects 12x, and a number beyond 64 bits
    // sets ec.
    const auto ergebnis = std::from_chars(text.data(), text.data() + text.size(), wert);
    return ergebnis.ec == std::errc{} && ergebnis.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t anzahl = 0;
    std::uint64_t saat = fuhrlog::bench::kSaat;
    // argc is tested first, so argv[2] and argv[3] are read only when present. An ANZAHL of 0
    // passes here and is refused by fahrtenbuchErzeugen, which gives status 1 instead of 2.
    if (argc < 3 || argc > 4 || !zahlLesen(argv[2], anzahl) ||
        (argc == 4 && !zahlLesen(argv[3], saat))) {
        std::fprintf(stderr, "Aufruf: %s PFAD ANZAHL [SAAT]\n", argv[0]);
        return 2;
    }
    fuhrlog::bench::ErzeugtesFahrtenbuch ergebnis;
    std::string fehler;
    if (!fuhrlog::bench::fahrtenbuchErzeugen(argv[1], anzahl, saat, ergebnis, fehler)) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        return 1;
    }
    std::printf("%llu Datensaetze, %llu Bytes vollstaendig, %zu Bytes Rest\n",
                static_cast<unsigned long long>(ergebnis.datensaetze),
                static_cast<unsigned long long>(ergebnis.vollstaendigeLaenge),
                ergebnis.rest.size());
    return 0;
}
