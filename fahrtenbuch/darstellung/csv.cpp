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
    // Eine Tabellenkalkulation fuehrte einen Text, der wie eine Formel beginnt, als Formel aus;
    // der Apostroph davor laesst ihn Text bleiben.
    const bool formelAnfang =
        !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    const std::string roh = formelAnfang ? "'" + std::string(text) : std::string(text);
    if (roh.find_first_of(",\"\r\n") == std::string::npos) return roh;
    std::string feld = "\"";
    for (const char zeichen : roh) {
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
