#include "bench/boden.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace fuhrlog::bench {

namespace {

constexpr std::size_t kSeite = 4096;

}  // namespace

// An einer Seitengrenze: ein frisch angeforderter Block von 1 MiB beginnt 16 Bytes dahinter, und
// dorthin kopiert der Kern auf dem Messrechner dreimal langsamer. Einmal beruehrt, damit kein
// Lauf die Seiten erst anlegen muss.
char* bodenPuffer() {
    constexpr std::size_t kGroesse = kBodenStueck + kBodenPolster;
    static const auto speicher = std::make_unique_for_overwrite<char[]>(kGroesse + kSeite);
    static char* const puffer = [] {
        void* anfang = speicher.get();
        std::size_t platz = kGroesse + kSeite;
        auto* ausgerichtet = static_cast<char*>(std::align(kSeite, kGroesse, anfang, platz));
        std::memset(ausgerichtet, 0, kGroesse);
        return ausgerichtet;
    }();
    return puffer;
}

bool lesenUndZeilenenden(const std::string& pfad, std::uint64_t& zeilen) {
    std::FILE* datei = std::fopen(pfad.c_str(), "rb");
    if (datei == nullptr) return false;
    char* const puffer = bodenPuffer();
    zeilen = 0;
    for (;;) {
        const std::size_t gelesen = std::fread(puffer, 1, kBodenStueck, datei);
        const char* lauf = puffer;
        const char* const ende = lauf + gelesen;
        while (const auto* lf = static_cast<const char*>(
                   std::memchr(lauf, '\n', static_cast<std::size_t>(ende - lauf)))) {
            ++zeilen;
            lauf = lf + 1;
        }
        if (gelesen < kBodenStueck) break;
    }
    const bool gut = std::ferror(datei) == 0;
    std::fclose(datei);
    return gut;
}

}  // namespace fuhrlog::bench
