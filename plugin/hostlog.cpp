#include "plugin/hostlog.h"

#include <string>

#include "plugin/zustand.h"

namespace fuhrlog {

void melden(scs::LogTyp stufe, std::string_view text) noexcept {
    if (logRueckruf == nullptr) return;
    try {
        std::string zeile;
        zeile.reserve(kMeldungsPraefix.size() + text.size());
        zeile.append(kMeldungsPraefix).append(text);
        logRueckruf(stufe, zeile.c_str());
    } catch (...) {
        // Ohne Speicher fuer die Zeile bleibt die Meldung aus; der Ablauf haengt nicht an ihr.
    }
}

}  // namespace fuhrlog
