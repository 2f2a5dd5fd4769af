// Die Fahrten im HTML-Bericht: die neuesten als Tabelle, die jeder Browser zeigt, und alle als
// Datenblock, aus dem das Skript eine sortier- und durchsuchbare Liste macht.
#include <fmt/format.h>

#include "fahrtenbuch/darstellung/html_teile.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog::html {

namespace {

// offen and ohneAbschluss share one class. The script picks the class from the result index in the
// same way (0, 1, anything else), so a change here needs the same change there.
std::string_view ausgangKlasse(Ausgang ausgang) {
    switch (ausgang) {
        case Ausgang::abgeliefert:
            return "abgeliefert";
        case Ausgang::abgebrochen:
            return "abgebrochen";
        case Ausgang::offen:
        case Ausgang::ohneAbschluss:
            break;
    }
    return "offen";
}

// format runs only when a value is present. A stored 0 is therefore formatted like any number, and
// only an empty optional becomes the dash.
template <typename Zahl, typename Format>
std::string wennDa(const std::optional<Zahl>& wert, Format format) {
    return wert ? format(*wert) : std::string("–");
}

// Appends one table row. Without an Auftrag the route, cargo and mass cells show a dash, while the
// four delivery values depend only on whether each one is present.
void fahrtAnhaengen(std::string& html, const Fahrt& f, const Rahmen& r) {
    const Ablieferung& w = f.werte;
    // The names go in raw here, because the finished text is escaped as a whole when the row is
    // built. Escaping them here too would show entities to the reader.
    const std::string strecke =
        f.mitAuftrag ? fmt::format("{}{}{}", f.von, kStreckenTrenner, f.nach) : "–";
    std::string ergebnis(ausgangText(f.ausgang));
    if (!f.mitAuftrag) ergebnis += " (ohne Auftrag)";
    // Same choice as in FahrtenDaten::zeileSchreiben, so the static table and the data block show
    // the same moment for a trip.
    const std::string& zeit = f.mitAuftrag ? f.angenommen : f.beendet;
    html += fmt::format(
        "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
        "<td>{}</td><td class=\"{}\">{}</td></tr>\n",
        htmlMaskieren(zeitDeutsch(zeit, r.zone)), htmlMaskieren(strecke),
        f.mitAuftrag ? htmlMaskieren(f.ladung) : "–",
        f.mitAuftrag ? masseText(f.masseKg, r.einheiten) : "–",
        wennDa(w.streckeKm, [&r](double km) { return streckeText(km, r.einheiten); }),
        wennDa(w.fahrzeitMinuten, [](std::int64_t m) { return dauerDeutsch(m); }),
        wennDa(w.erloesCents, [&r](std::int64_t c) { return htmlMaskieren(betrag(c, r)); }),
        wennDa(w.schadenProzent, [](double p) { return kommazahlDeutsch(p, 1) + " %"; }),
        ausgangKlasse(f.ausgang), htmlMaskieren(ergebnis));
}

// Writes the script element that the browser code looks for. data-fahrten holds the id of the
// static list and data-zeilen the id of the element with the rows; if either id is not found, the
// script leaves the static table as it is. Without data-einheiten it shows metric units.
void datenblockAnhaengen(Teilausgabe& teil, const FahrtenDaten& daten, std::string_view liste,
                         const Rahmen& r) {
    // Der Block haelt km und kg wie das Fahrtenbuch; das Skript rechnet beim Zeigen um wie
    // einheiten.cpp, so bleibt er fuer beide Einheiten derselbe.
    teil.html += fmt::format(
        "<script type=\"application/json\" data-fahrten=\"{}\" data-zeilen=\"{}\"{}>", liste,
        teil.zeilen, r.einheiten == Einheiten::meilenUndPfund ? " data-einheiten=\"meilen\"" : "");
    // The rows are not written here. Only the position between the opening and closing tag is
    // noted, with the address of daten, so nothing may later be inserted into or removed from
    // teil.html before this position, and daten must outlive the use of the entry.
    teil.einschuebe.push_back({teil.html.size(), &daten, r.waehrung});
    teil.html += "</script>\n";
}

}  // namespace

// With no trips the section is left out entirely, heading included. The trips are written in the
// order given, so the caller must pass them newest first to match the text above the table.
void fahrtenAnhaengen(Teilausgabe& teil, const BerichtsTeil& quelle, const Rahmen& r) {
    if (quelle.fahrten == nullptr || quelle.fahrten->empty()) return;
    const std::vector<Fahrt>& fahrten = *quelle.fahrten;
    std::string& html = teil.html;
    abschnitt(teil, "fahrten", "Fahrten");
    const std::string liste = teil.anker + "-liste";
    // html refers to teil.html, so the data block lands between the section heading and the list
    // that follows.
    if (quelle.daten != nullptr) datenblockAnhaengen(teil, *quelle.daten, liste, r);
    // This id must equal the data-fahrten value above. The script hides the whole div once its own
    // table stands, and the hint about the shortened list disappears with it.
    html += fmt::format("<div id=\"{}\">\n<p class=\"klein\">Die neuesten zuerst.", liste);
    // With 500 trips passed and 12000 in total the hint appears; with equal numbers it does not.
    // The paragraph opened above stays open in both cases and is closed together with the start of
    // the table.
    if (fahrten.size() < quelle.fahrtenGesamt) {
        html += fmt::format(
            "</p>\n<p class=\"hinweis\">Gezeigt sind die neuesten {} von {} Fahrten. Mit "
            "JavaScript zeigt der Bericht alle, sortier- und durchsuchbar; alle stehen auch in "
            "der CSV (<code>fahrtenbuch csv --tabelle</code>).",
            anzahl(fahrten.size()), anzahl(quelle.fahrtenGesamt));
    }
    html +=
        "</p>\n<div class=\"rollen\"><table class=\"fahrten\">\n<thead><tr><th>Angenommen</th>"
        "<th>Von → Nach</th><th>Ladung</th><th>Masse</th><th>Strecke</th><th>Fahrzeit</th>"
        "<th>Erlös</th><th>Schaden</th><th>Ergebnis</th></tr></thead>\n<tbody>\n";
    for (const Fahrt& f : fahrten) fahrtAnhaengen(html, f, r);
    html += "</tbody></table></div>\n</div>\n";
}

}  // namespace fuhrlog::html
