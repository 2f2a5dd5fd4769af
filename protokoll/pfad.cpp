/*
 * Scans backwards for the last separator, drops the run of separators ending there and returns
 * what precedes it, keeping a root or drive prefix whole.
 */
#include "protokoll/pfad.h"

namespace fuhrlog {

namespace {

bool istTrenner(char zeichen) {
    return zeichen == '/' || zeichen == '\\';
}

}  // namespace

std::string ordnerTeil(std::string_view pfad) {
    std::size_t letzter = pfad.size();
    while (letzter > 0 && !istTrenner(pfad[letzter - 1])) --letzter;
    if (letzter == 0) return {};
    std::size_t ende = letzter - 1;
    while (ende > 0 && istTrenner(pfad[ende - 1])) --ende;
    const bool nurWurzel = ende == 0;
    const bool laufwerk = ende == 2 && pfad[1] == ':';
    // "C:/a" gives letzter 3 and ende 2, so the result is "C:/", not "C:".
    if (nurWurzel || laufwerk) return std::string(pfad.substr(0, letzter));
    return std::string(pfad.substr(0, ende));
}

}  // namespace fuhrlog
