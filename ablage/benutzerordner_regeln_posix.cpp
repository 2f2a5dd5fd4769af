#include <cstdlib>

#include "ablage/benutzerordner_regeln.h"

namespace fuhrlog {

// Die Bytes, wie sie sind: der Ordner heisst im Dateisystem genau so.
Umgebungswert umgebungsWert(const char* name, std::string& wert) {
    const char* inhalt = std::getenv(name);
    if (inhalt == nullptr) return Umgebungswert::fehlt;
    wert = inhalt;
    return Umgebungswert::gesetzt;
}

bool istAbsolut(std::string_view pfad) noexcept {
    return !pfad.empty() && pfad.front() == '/';
}

char pfadTrenner() noexcept {
    return '/';
}

}  // namespace fuhrlog
