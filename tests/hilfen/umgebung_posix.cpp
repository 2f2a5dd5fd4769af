/*
 * Reads and sets environment variables through the C library; an empty optional means the variable
 * is absent or is to be removed, which differs from an empty text.
 */
#include <cstdlib>
#include <stdexcept>

#include "tests/hilfen/umgebung.h"

namespace fuhrlog::test {

std::optional<std::string> umgebungLesen(const char* name) {
    const char* wert = std::getenv(name);
    if (wert == nullptr) return std::nullopt;
    return std::string(wert);
}

void umgebungSetzen(const char* name, const std::optional<std::string>& wert) {
    const int rc = wert ? ::setenv(name, wert->c_str(), 1) : ::unsetenv(name);
    if (rc != 0) throw std::runtime_error(std::string("Umgebung nicht setzbar: ") + name);
}

}  // namespace fuhrlog::test
