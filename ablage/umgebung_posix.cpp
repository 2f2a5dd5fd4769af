/*
 * Reads environment variables through getenv and takes a path as absolute exactly when it begins
 * with a slash.
 */
#include <cstdlib>

#include "ablage/umgebung.h"

namespace fuhrlog {

bool umgebungsWert(const char* name, std::string& wert) {
    const char* inhalt = std::getenv(name);
    if (inhalt == nullptr) return false;
    wert = inhalt;
    return true;
}

bool istAbsolut(std::string_view pfad) noexcept {
    return !pfad.empty() && pfad.front() == '/';
}

char pfadTrenner() noexcept {
    return '/';
}

}  // namespace fuhrlog
