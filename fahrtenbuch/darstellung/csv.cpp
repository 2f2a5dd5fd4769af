#include "fahrtenbuch/darstellung/csv.h"

#include <fmt/format.h>

#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/kern/statistik.h"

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

// Nach RFC 4180: in Anfuehrungszeichen, wenn der Trenner, ein Anfuehrungszeichen oder ein
// Zeilenende darin steht.
std::string feldMitTrenner(std::string_view roh, char trenner) {
    const char besondere[] = {trenner, '"', '\r', '\n', '\0'};
    if (roh.find_first_of(besondere) == std::string_view::npos) return std::string(roh);
    std::string feld = "\"";
    for (const char zeichen : roh) {
        if (zeichen == '"') feld += '"';
        feld += zeichen;
    }
    feld += '"';
    return feld;
}

// Dezimalkomma; eine Zahl ohne Bruch bleibt ohne Komma.
template <typename Zahl>
std::string kommaWennDa(const std::optional<Zahl>& wert) {
    if (!wert) return {};
    std::string text = fmt::format("{}", *wert);
    for (char& zeichen : text) {
        if (zeichen == '.') zeichen = ',';
    }
    return text;
}

// "2026-03-14 09:15:30" liest jede Tabellenkalkulation als Datum mit Uhrzeit, gleich in
// welcher Sprache; ein Zeittext anderer Form bleibt Text.
std::string tabellenZeit(std::string_view zeit, const Zeitzone& zone) {
    const auto sekunden = zeitLesen(zeit);
    if (!sekunden) return tabellenFeld(zeit);
    const Ortszeit o = zone.zerlegen(*sekunden);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", o.jahr, o.monat, o.tag, o.stunde,
                       o.minute, o.sekunde);
}

std::string ganzeEinheiten(const std::optional<std::int64_t>& cents) {
    if (!cents) return {};
    if (*cents % 100 == 0) return fmt::format("{}", *cents / 100);
    const bool negativ = *cents < 0;
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(*cents) : static_cast<std::uint64_t>(*cents);
    return fmt::format("{}{},{:02}", negativ ? "-" : "", betrag / 100, betrag % 100);
}

}  // namespace

std::string csvFeld(std::string_view text) {
    return feldMitTrenner(text, ',');
}

// Eine Tabellenkalkulation fuehrte einen Text, der wie eine Formel beginnt, als Formel aus; der
// Apostroph davor laesst ihn Text bleiben. Nur hier: ein Skript braucht den Wert genau.
std::string tabellenFeld(std::string_view text) {
    const bool formelAnfang =
        !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    return feldMitTrenner(formelAnfang ? "'" + std::string(text) : std::string(text), ';');
}

std::string tabellenKopf(std::string_view zone) {
    return fmt::format(
        "\xef\xbb\xbf"
        "Angenommen ({0});Von;Nach;Ladung;Masse kg;Spielfassung;Ergebnis;Beendet ({0});"
        "Strecke km;Fahrzeit min;Erl\u00f6s;W\u00e4hrung;Schaden %\r\n",
        zone);
}

void tabellenZeileAnhaengen(std::string& ziel, const Fahrt& fahrt, const Zeitzone& zone) {
    const std::string masse = fahrt.mitAuftrag ? fmt::format("{}", fahrt.masseKg) : std::string();
    const Ablieferung& w = fahrt.werte;
    const std::string_view waehrung =
        w.erloesCents ? waehrungsKuerzel(waehrungDesSpiels(spielAusKarte(fahrt.karte))) : "";
    fmt::format_to(std::back_inserter(ziel), "{};{};{};{};{};{};{};{};{};{};{};{};{}\r\n",
                   fahrt.angenommen.empty() ? "" : tabellenZeit(fahrt.angenommen, zone),
                   tabellenFeld(fahrt.von), tabellenFeld(fahrt.nach), tabellenFeld(fahrt.ladung),
                   masse, tabellenFeld(fahrt.karte), ergebnisText(fahrt),
                   fahrt.beendet.empty() ? "" : tabellenZeit(fahrt.beendet, zone),
                   kommaWennDa(w.streckeKm), kommaWennDa(w.fahrzeitMinuten),
                   ganzeEinheiten(w.erloesCents), waehrung, kommaWennDa(w.schadenProzent));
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
