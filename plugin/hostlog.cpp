#include "plugin/hostlog.h"

#include <string>

#include "plugin/zustand.h"
#include "protokoll/meldetext.h"

namespace fuhrlog {

void melden(scs::LogTyp stufe, std::string_view text) noexcept {
    if (logRueckruf == nullptr) return;
    try {
        // Die festen Texte haben keine Steuerzeichen; was hier eines traegt, kam von aussen.
        std::string zeile(kMeldungsPraefix);
        zeile += einzeilig(text);
        logRueckruf(stufe, zeile.c_str());
    } catch (...) {
        // Ohne Speicher fuer die Zeile bleibt die Meldung aus; der Ablauf haengt nicht an ihr.
    }
}

}  // namespace fuhrlog
