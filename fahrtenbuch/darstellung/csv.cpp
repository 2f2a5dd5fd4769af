#include "fahrtenbuch/darstellung/csv.h"

#include <fmt/format.h>

namespace fuhrlog {

namespace {

template <typename Zahl>
std::string wennDa(const std::optional<Zahl>& wert) {
    return wert ? fmt::format("{}", *wert) : std::string();
}

std::string ergebnisText(const Fahrt& fahrt) {
    std::string text(ausgangText(fahrt.ausgang));
    if (!fahrt.mitAuftrag) text += " ohne Auftrag";
    return text;
}

}  // namespace

std::string csvFeld(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string feld = "\"";
    for (const char zeichen : text) {
        if (zeichen == '"') feld += '"';
        feld += zeichen;
    }
    feld += '"';
    return feld;
}

std::string csvKopf() {
    return "angenommen,von,nach,ladung,masseKg,karte,ergebnis,beendet,streckeKm,"
           "fahrzeitMinuten,erloesCents,schadenProzent\r\n";
}

void csvZeileAnhaengen(std::string& ziel, const Fahrt& fahrt) {
    const std::string masse = fahrt.mitAuftrag ? fmt::format("{}", fahrt.masseKg) : std::string();
    const Ablieferung& w = fahrt.werte;
    fmt::format_to(std::back_inserter(ziel), "{},{},{},{},{},{},{},{},{},{},{},{}\r\n",
                   csvFeld(fahrt.angenommen), csvFeld(fahrt.von), csvFeld(fahrt.nach),
                   csvFeld(fahrt.ladung), masse, csvFeld(fahrt.karte), ergebnisText(fahrt),
                   csvFeld(fahrt.beendet), wennDa(w.streckeKm), wennDa(w.fahrzeitMinuten),
                   wennDa(w.erloesCents), wennDa(w.schadenProzent));
}

}  // namespace fuhrlog
