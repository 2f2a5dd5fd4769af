/*
 * Appends the money and distance tables of the plain text report to a string owned by the caller.
 * Each of the three public functions adds nothing for an empty list, so no heading stands without
 * rows. Units and currency go into the column headings of the two tables, while the two-line
 * entries of spitzenAnhaengen carry them with each value. Names from the logbook pass through
 * name() before they are printed.
 */
#include "fahrtenbuch/darstellung/ertragstext.h"

#include <fmt/format.h>

#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

// Breiter als die Namensspalte, steht ein Name in einer eigenen Zeile ueber seinen Zahlen; so
// passen auch die Summen eines langen Spielerlebens in 80 Spalten.
constexpr std::size_t kNamensbreite = 28;

std::string anzahl(std::size_t wert) {
    return ganzzahlDeutsch(static_cast<std::uint64_t>(wert));
}

// Zeichen, nicht Bytes: Folgebytes einer UTF-8-Folge zaehlen nicht.
std::size_t zeichenZahl(std::string_view text) {
    std::size_t zahl = 0;
    // The two top bits 10 mark a continuation byte: "Köln" has five bytes but counts as four
    // characters.
    for (const char c : text) zahl += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    return zahl;
}

// Without a known currency the heading is the bare title: "Erloes EUR" or just "Erloes".
std::string mitEinheit(std::string_view titel, std::string_view einheit) {
    return einheit.empty() ? std::string(titel) : fmt::format("{} {}", titel, einheit);
}

std::string name(const std::string& roh) {
    return roh.empty() ? std::string("(ohne Namen)") : konsolenSicher(roh);
}

}  // namespace

void jahreAnhaengen(std::string& text, const std::vector<Monatszeile>& jahre, Einheiten einheiten,
                    std::string_view waehrung) {
    if (jahre.empty()) return;
    text += "\nJahre (gezaehlt wie die Monate)\n";
    // Heading and rows repeat the same widths and must change together: 2 + 9 + 11 + 12 + 14 + 16
    // + 11 = 75 columns.
    text += fmt::format("  {:<9}{:>11}{:>12}{:>14}{:>16}{:>11}\n", "Jahr", "angenommen",
                        "abgeliefert", mitEinheit("Strecke", streckenEinheit(einheiten)),
                        mitEinheit("Erloes", waehrung), satzEinheit(einheiten, waehrung));
    for (const Monatszeile& jahr : jahre) {
        const Summen& s = jahr.summen;
        text +=
            fmt::format("  {:<9}{:>11}{:>12}{:>14}{:>16}{:>11}\n", jahr.monat, anzahl(s.angenommen),
                        anzahl(s.abgeliefert), streckeZahl(s.streckeKm, einheiten),
                        betragMitEinheit(s.erloesCents, ""), satzZahl(s.satz, einheiten));
    }
}

void ertraegeAnhaengen(std::string& text, std::string_view titel,
                       const std::vector<Ertragszeile>& zeilen, Einheiten einheiten,
                       std::string_view waehrung) {
    if (zeilen.empty()) return;
    text += fmt::format("\n{}\n", titel);
    // The 3 added to the name width holds the rank, as in "1. ". The whole line takes 2 + 31 + 7 +
    // 14 + 13 + 8 and four spaces, 79 columns.
    text += fmt::format("  {:<{}} {:>7} {:>14} {:>13} {:>8}\n", "", kNamensbreite + 3, "Fahrten",
                        mitEinheit("Erloes", waehrung),
                        mitEinheit("Strecke", streckenEinheit(einheiten)),
                        satzEinheit(einheiten, waehrung));
    std::size_t platz = 0;
    for (const Ertragszeile& zeile : zeilen) {
        const Ertrag& e = zeile.ertrag;
        std::string anzeige = name(zeile.name);
        if (zeichenZahl(anzeige) > kNamensbreite) {
            text += fmt::format("  {}. {}\n", ++platz, anzeige);
            // The name already stands on its own line; the emptied cell is still padded to 31
            // characters, so the numbers stay in their columns.
            anzeige.clear();
        } else {
            anzeige = fmt::format("{}. {}", ++platz, anzeige);
        }
        // Die Breite rechnet fmt selbst in Zeichen, auch fuer Umlaute und Pfeile.
        text += fmt::format("  {:<{}} {:>7} {:>14} {:>13} {:>8}\n", anzeige, kNamensbreite + 3,
                            anzahl(e.abgeliefert), betragMitEinheit(e.erloesCents, ""),
                            streckeZahl(e.streckeKm, einheiten), satzZahl(e.satz, einheiten));
    }
}

// streckeZuerst only picks which value is printed first. Nothing is sorted here, so it must match
// the order the list already has.
void spitzenAnhaengen(std::string& text, std::string_view titel, const std::vector<Fahrt>& fahrten,
                      bool streckeZuerst, Einheiten einheiten, std::string_view waehrung,
                      const Zeitzone& zone) {
    if (fahrten.empty()) return;
    text += fmt::format("\n{}\n", titel);
    std::size_t platz = 0;
    for (const Fahrt& fahrt : fahrten) {
        const Ablieferung& w = fahrt.werte;
        // A delivery may lack either value; it then stays an empty text instead of appearing as
        // zero.
        const std::string strecke = w.streckeKm ? streckeText(*w.streckeKm, einheiten) : "";
        const std::string erloes = w.erloesCents ? betragMitEinheit(*w.erloesCents, waehrung) : "";
        const std::string& erster = streckeZuerst ? strecke : erloes;
        const std::string& zweiter = streckeZuerst ? erloes : strecke;
        text += fmt::format("  {}. {}{}{}, {}\n", ++platz, name(fahrt.von), kStreckenTrenner,
                            name(fahrt.nach), name(fahrt.ladung));
        text += fmt::format("     {}{}{}, abgeliefert {}\n", erster, zweiter.empty() ? "" : ", ",
                            zweiter, konsolenSicher(zeitDeutsch(fahrt.beendet, zone)));
    }
}

}  // namespace fuhrlog
