/*
 * Treats a version as two 16-bit halves, major above minor, to compare it and print it.
 */
#include "plugin/tor.h"

namespace fuhrlog {

bool fassungReicht(std::uint32_t fassung, std::uint32_t mindestFassung) noexcept {
    return (fassung >> 16) == 1 && fassung >= mindestFassung;
}

std::string versionsText(std::uint32_t fassung) {
    return std::to_string(fassung >> 16) + "." + std::to_string(fassung & 0xFFFFu);
}

}  // namespace fuhrlog
