// Was Fahrten einbrachten, im HTML-Bericht: Erloes je Strecke und Ladung und die Bestenlisten.
// Alles je Fahrtenbuch, also in einer Waehrung; Strecken in den Einheiten des Spiels.
#include <fmt/format.h>

#include "fahrtenbuch/darstellung/html_teile.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog::html {

namespace {

// Returns finished HTML, so callers must not mask it again.
std::string name(const std::string& roh) {
    return roh.empty() ? std::string("(ohne Namen)") : htmlMaskieren(roh);
}

// Renders the earnings table for both routes and cargoes; only anchor, titles and rows differ. The
// rows keep the order in which they arrive.
void ertragsTabelle(Teilausgabe& teil, std::string_view anker, std::string_view titel,
                    std::string_view spalte, const std::vector<Ertragszeile>& zeilen,
                    const Rahmen& r) {
    // Returns before abschnitt is called, so an empty table leaves neither a heading nor a
    // navigation link.
    if (zeilen.empty()) return;
    abschnitt(teil, anker, titel);
    std::string& html = teil.html;
    html += fmt::format(
        "<table class=\"ertraege\">\n<thead><tr><th>{}</th><th>Fahrten</th><th>Erlös</th>"
        "<th>Strecke {}</th><th>{}</th></tr></thead>\n<tbody>\n",
        spalte, streckenEinheit(r.einheiten), htmlMaskieren(satzEinheit(r.einheiten, r.waehrung)));
    for (const Ertragszeile& zeile : zeilen) {
        const Ertrag& e = zeile.ertrag;
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n", name(zeile.name),
            anzahl(e.abgeliefert), htmlMaskieren(betrag(e.erloesCents, r)),
            streckeZahl(e.streckeKm, r.einheiten), htmlMaskieren(satz(e.satz, r, false)));
    }
    html += "</tbody></table>\n";
}

// Dieselben Spalten vorn wie die Tabelle der Fahrten, so bricht sie auf dem Telefon ebenso um.
void spitzenTabelle(Teilausgabe& teil, std::string_view anker, std::string_view titel,
                    const std::vector<Fahrt>& fahrten, const Rahmen& r) {
    // As with the earnings table, nothing is registered for an empty list.
    if (fahrten.empty()) return;
    abschnitt(teil, anker, titel);
    std::string& html = teil.html;
    html +=
        "<table class=\"fahrten spitzen\">\n<thead><tr><th>Abgeliefert</th><th>Von → Nach</th>"
        "<th>Ladung</th><th>Erlös</th><th>Strecke</th></tr></thead>\n<tbody>\n";
    for (const Fahrt& f : fahrten) {
        const Ablieferung& w = f.werte;
        // Date, route and cargo must stay the first three columns: the style sheet addresses the
        // second and third by position. name() has already masked its text, while date and amount
        // are masked here.
        html +=
            fmt::format("<tr><td>{}</td><td>{}{}{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
                        htmlMaskieren(zeitDeutsch(f.beendet, r.zone)), name(f.von),
                        kStreckenTrenner, name(f.nach), name(f.ladung),
                        w.erloesCents ? htmlMaskieren(betrag(*w.erloesCents, r)) : "–",
                        w.streckeKm ? streckeText(*w.streckeKm, r.einheiten) : "–");
    }
    html += "</tbody></table>\n";
}

}  // namespace

// The short anchors only have to be unique within one logbook, because abschnitt puts the anchor
// of the logbook in front.
void ertraegeAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r) {
    ertragsTabelle(teil, "strecken", "Einträglichste Strecken", "Von → Nach", z.streckenNachErloes,
                   r);
    ertragsTabelle(teil, "ladungen", "Einträglichste Ladungen", "Ladung", z.ladungenNachErloes, r);
}

// Both lists come ready from the summary, and one trip may appear in both.
void spitzenAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r) {
    spitzenTabelle(teil, "bestbezahlt", "Bestbezahlte Aufträge", z.bestbezahlt, r);
    spitzenTabelle(teil, "laengste", "Längste Aufträge", z.laengste, r);
}

}  // namespace fuhrlog::html
