#include <cstdlib>

#include "ablage/umgebung.h"

namespace fuhrlog {

bool umgebungsWert(const char* name, std::string& wert) {
    const char* inhalt = std::getenv(name);
    if (inhalt == nullptr) return false;
    wert = inhalt;
    return true;
}

char pfadTrenner() noexcept {
    return '/';
}

}  // namespace fuhrlog
