/*
 * Builds the HTML report for one or more logbooks and passes it in pieces to a write callback.
 * htmlBerichtAusgeben writes the head, then the data blocks, then calls htmlRestAusgeben; a caller
 * that streams the rows itself writes those first parts with htmlAnfang and the zeilenblock
 * functions and then calls htmlRestAusgeben directly. That last step renders all sections into
 * Teilausgabe buffers before it writes, because the navigation above them needs their titles and
 * anchors. Anchors and block ids derive from the position in teile, so both steps need the same
 * order. A failed write ends the output with false.
 */
#include "fahrtenbuch/darstellung/html.h"

#include <fmt/format.h>

#include <cstdlib>

#include "fahrtenbuch/darstellung/einheiten.h"
#include "fahrtenbuch/darstellung/html_skript.h"
#include "fahrtenbuch/darstellung/html_teile.h"
#include "fahrtenbuch/darstellung/pruefsumme.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace html {

std::string anzahl(std::size_t wert) {
    return ganzzahlDeutsch(static_cast<std::uint64_t>(wert));
}

std::string betrag(std::int64_t cents, const Rahmen& r) {
    return betragMitEinheit(cents, r.waehrung);
}

// Without a mean damage there is a dash, which keeps "unknown" apart from 0 %.
std::string schadenText(const Summen& s) {
    const auto schaden = s.mittlererSchaden();
    return schaden ? kommazahlDeutsch(*schaden, 1) + " %" : "–";
}

std::string satz(const Satz& satz, const Rahmen& r, bool mitEinheit) {
    // Tested here so that the page shows its own long dash and not the "-" that satzZahl returns
    // for text output.
    if (!satz.centsJeKm()) return "–";
    return mitEinheit ? satzText(satz, r.einheiten, r.waehrung) : satzZahl(satz, r.einheiten);
}

// Writes a heading and records it for the navigation in one go, so link and target cannot drift
// apart: anchor "teil1" and name "strecken" give the id "teil1-strecken". zusatz appears in the
// heading but not in the navigation. titel and zusatz are inserted as they are and must already be
// valid HTML.
void abschnitt(Teilausgabe& teil, std::string_view name, std::string_view titel,
               std::string_view zusatz) {
    const std::string anker = fmt::format("{}-{}", teil.anker, name);
    teil.html += fmt::format("<h3 id=\"{}\">{}{}</h3>\n", anker, titel, zusatz);
    teil.abschnitte.emplace_back(anker, std::string(titel));
}

}  // namespace html

namespace {

using namespace html;

// Nur das eigene Skript, ueber seine Pruefsumme erlaubt; nichts von aussen. Ein Fehler beim
// Maskieren fuehrte so trotzdem nichts aus.
std::string kopf() {
    // Computed at the first call and kept. The browser compares it with the exact bytes between
    // the script tags, so htmlRestAusgeben must write fahrtenSkript() there without an added space
    // or newline; otherwise the script would not run.
    static const std::string pruefsumme = skriptPruefsumme(fahrtenSkript());
    // This is an fmt format string: each brace of the CSS has to be doubled, and the one single
    // pair takes the checksum.
    return fmt::format(R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src '{}'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Fahrtenbuch – Bericht</title>
<style>
body{{font-family:"DejaVu Sans",Arial,sans-serif;margin:24px auto;max-width:980px;color:#1d2630;background:#f5f6f8;padding:0 16px}}
h1{{font-size:26px;margin:0 0 12px}}
h2{{font-size:20px;margin:22px 0 2px}}
.pfad{{font-size:12px;color:#5a6673;margin:0 0 10px;word-break:break-all}}
h3{{font-size:15px;margin:22px 0 8px}}
section{{background:#fff;border:1px solid #d8dde3;border-radius:8px;padding:4px 20px 20px;margin-bottom:24px}}
nav{{font-size:14px;margin:0 0 16px;line-height:1.7}}
nav a{{color:#2f6fb0}}
.warnung{{background:#fdecea;border:1px solid #e0a39a;color:#7a1f12;padding:10px 12px;border-radius:6px;margin:10px 0}}
.hinweis{{background:#fff6dc;border:1px solid #e6cf8a;padding:10px 12px;border-radius:6px;margin:10px 0}}
.kacheln{{display:grid;grid-template-columns:repeat(3,1fr);gap:10px}}
.kachel{{border:1px solid #d8dde3;border-radius:6px;padding:8px 10px;min-width:0}}
.kachel b{{display:block;font-size:19px;overflow-wrap:anywhere}}
.kachel span{{font-size:12px;color:#5a6673}}
.rollen{{overflow-x:auto}}
table{{border-collapse:collapse;width:100%;font-size:13px}}
th,td{{padding:4px 8px;border-bottom:1px solid #e3e7eb;text-align:right;white-space:nowrap}}
th:first-child,td:first-child{{text-align:left}}
th{{background:#eef1f4}}
p,li,summary{{overflow-wrap:anywhere}}
ol{{margin:0;padding-left:22px;font-size:14px}}
.spalten{{display:grid;grid-template-columns:1fr 1fr;gap:20px}}
.spalten>div{{min-width:0}}
details{{border-bottom:1px solid #e3e7eb;padding:4px 0}}
summary{{cursor:pointer;padding:4px 0;font-size:14px}}
.klein{{font-size:12px;color:#5a6673}}
.fahrten td:nth-child(2),.fahrten td:nth-child(3){{text-align:left;white-space:normal;overflow-wrap:anywhere;min-width:7.5em}}
.fahrten td:nth-child(2){{min-width:8em}}
.fahrten th:nth-child(2),.fahrten th:nth-child(3){{text-align:left}}
.ertraege td:first-child{{white-space:normal;overflow-wrap:anywhere;min-width:8em}}
.fahrten th button{{font:inherit;font-weight:bold;background:none;border:0;padding:0;cursor:pointer;color:inherit}}
.suche{{display:flex;flex-wrap:wrap;gap:8px;align-items:center;margin:0 0 8px}}
.suche input{{flex:1 1 14em;min-width:0;font:inherit;padding:5px 8px;border:1px solid #b8c0c9;border-radius:4px}}
.blaettern{{display:flex;gap:12px;align-items:center;justify-content:center;margin:8px 0 0}}
td.abgebrochen{{color:#a33b2a}}
td.offen{{color:#6b5b00}}
svg{{display:block;max-width:100%;height:auto}}
footer{{margin:0 0 24px}}
@media (max-width:640px){{
body{{margin:10px auto;padding:0 6px}}
section{{padding:4px 10px 12px}}
.kacheln{{grid-template-columns:repeat(2,1fr)}}
.spalten{{grid-template-columns:1fr}}
.fahrten,.fahrten thead,.fahrten tbody,.fahrten tr{{display:block}}
.fahrten thead tr{{display:flex;flex-wrap:wrap;gap:2px 10px}}
.fahrten tr{{border-bottom:1px solid #d8dde3;padding:4px 0}}
.fahrten th,.fahrten td{{display:inline-block;border:0;padding:1px 6px 1px 0;text-align:left}}
.fahrten td:nth-child(2){{display:block;font-weight:bold;min-width:0}}
.ertraege{{font-size:12px}}
.ertraege th,.ertraege td{{padding:4px 3px}}
.ertraege td:first-child{{min-width:6.5em}}
.fahrten td:nth-child(3){{min-width:0}}
}}
</style>
</head>
<body>
<h1>Fahrtenbuch – Bericht</h1>
)",
                       pruefsumme);
}

std::string datensaetze(std::size_t wert) {
    return mitZahl(wert, "Datensatz", "Datensätze");
}

// Only wert is masked. name goes in as it is, so callers pass fixed labels or a unit.
void kachel(std::string& html, std::string_view name, std::string_view wert) {
    html += fmt::format("<div class=\"kachel\"><span>{}</span><b>{}</b></div>\n", name,
                        htmlMaskieren(wert));
}

void kachelnAnhaengen(std::string& html, const Summen& s, const Rahmen& r) {
    html += "<div class=\"kacheln\">\n";
    kachel(html, "Angenommen", anzahl(s.angenommen));
    kachel(html, "Abgeliefert", anzahl(s.abgeliefert));
    kachel(html, "Abgebrochen", anzahl(s.abgebrochen));
    kachel(html, "Noch offen", anzahl(s.offen));
    kachel(html, "Strecke", streckeText(s.streckeKm, r.einheiten));
    kachel(html, "Fahrzeit", gesamtdauerDeutsch(s.fahrzeitMinuten));
    kachel(html, "Erlös", betrag(s.erloesCents, r));
    kachel(html, fmt::format("Erlös je {}", streckenEinheit(r.einheiten)), satz(s.satz, r, true));
    kachel(html, "Schaden im Mittel", schadenText(s));
    html += "</div>\n";
    // The notes below explain why the tiles need not add up; each appears only when its count is
    // above zero.
    std::vector<std::string> saetze;
    if (s.ohneAbschluss > 0) {
        saetze.push_back(mitZahl(s.ohneAbschluss, "Auftrag", "Aufträge") +
                         " ohne Abschluss: ein späterer Auftrag kam vor Ablieferung oder Abbruch.");
    }
    // One sentence covers both counts, so one of them may read as zero when only the other
    // occurred.
    if (s.ablieferungenOhneAuftrag > 0 || s.abbruecheOhneAuftrag > 0) {
        saetze.push_back(
            fmt::format("Ohne Auftrag davor: {} und {}, oben mitgezählt.",
                        mitZahl(s.ablieferungenOhneAuftrag, "Ablieferung", "Ablieferungen"),
                        mitZahl(s.abbruecheOhneAuftrag, "Abbruch", "Abbrüche")));
    }
    if (s.unvollstaendigeAngaben > 0) {
        saetze.push_back(
            mitZahl(s.unvollstaendigeAngaben, "Ablieferung nennt", "Ablieferungen nennen") +
            " nicht alle Zahlen.");
    }
    for (const std::string& satz : saetze) {
        html += fmt::format("<p class=\"klein\">{}</p>\n", htmlMaskieren(satz));
    }
}

// Opens and closes its own div on both paths. The two lists sit side by side as grid cells, so an
// empty one still needs its cell with a note in it.
void ranglisteAnhaengen(std::string& html, std::string_view titel,
                        const std::vector<Rangeintrag>& liste) {
    html += fmt::format("<div><h3>{}</h3>\n", titel);
    if (liste.empty()) {
        html += "<p class=\"klein\">Keine Aufträge.</p></div>\n";
        return;
    }
    html += "<ol>\n";
    for (const Rangeintrag& eintrag : liste) {
        // The placeholder is fixed text; only a real name needs masking.
        html += fmt::format("<li>{} <span class=\"klein\">({}×)</span></li>\n",
                            eintrag.name.empty() ? "(ohne Namen)" : htmlMaskieren(eintrag.name),
                            anzahl(eintrag.anzahl));
    }
    html += "</ol></div>\n";
}

void andereArtenAnhaengen(std::string& html, const Lesung& lesung) {
    if (lesung.andereArten.empty()) return;
    std::string liste;
    for (const auto& [art, zahl] : lesung.andereArten) {
        // The separator goes in front of each entry but the first, so no comma is left at the end.
        if (!liste.empty()) liste += ", ";
        liste += "\u201e" + art + "\u201c " + anzahl(zahl);
    }
    html += fmt::format(
        "<p class=\"klein\">Datensätze anderer Art (das Plug-in nimmt sie an, ohne Wirkung): "
        "{}</p>\n",
        htmlMaskieren(liste));
}

// Both notices are independent of each other and can appear together: one for a file that was
// refused at some point, one for bytes after the last complete record.
void warnungenAnhaengen(std::string& html, const Lesung& lesung) {
    const Durchsicht& d = lesung.durchsicht;
    if (!lesung.brauchbar) {
        html += fmt::format(
            "<div class=\"warnung\"><b>Achtung, Bericht unvollständig:</b> Das Plug-in lehnt "
            "diese Datei ab (Zeile {}, Byte {}) und schreibt nichts mehr hinein. Seine Meldung "
            "im Spiel-Log: „{}“ {} <code>fahrtenbuch pruefen</code> zeigt die Stelle.</div>\n",
            d.fehlerZeile, fehlerByte(lesung), htmlMaskieren(lesung.fehler),
            d.datensaetze == 0 ? std::string("Davor steht kein brauchbarer Datensatz.")
            : d.datensaetze == 1
                ? std::string("Ausgewertet ist nur der eine Datensatz davor.")
                : fmt::format("Ausgewertet sind nur die {} davor.", datensaetze(d.datensaetze)));
    }
    if (lesung.restBytes > 0) {
        html += fmt::format(
            "<div class=\"hinweis\">{} ab Byte {} {} kein vollständiger Datensatz (kein "
            "Zeilenvorschub am Ende) und nicht ausgewertet; das Plug-in schneidet sie beim "
            "nächsten Start ab.</div>\n",
            mitZahl(lesung.restBytes, "Byte", "Bytes"), d.vollstaendigeLaenge,
            lesung.restBytes == 1 ? "ist" : "sind");
    }
}

// Renders one logbook into t.html and fills t.titel and t.abschnitte for the navigation. lesung
// and zusammenfassung are dereferenced without a test and must be set. The calls run in page
// order, which is also the order of the navigation links, since each section registers itself when
// it is written.
void teilAusgeben(Teilausgabe& t, const BerichtsTeil& teil, const Zeitzone& zone, bool metrisch) {
    const Lesung& lesung = *teil.lesung;
    const Zusammenfassung& z = *teil.zusammenfassung;
    // Filled by position: time zone, currency, description of the zone, units. The helpers below
    // read these from r, so one section uses the same currency and units throughout.
    const Rahmen r{zone, std::string(waehrungsZeichen(waehrungDesSpiels(z.spiel))),
                   zonenBeschreibung(lesung.ersteZeit, lesung.letzteZeit, zone),
                   einheitenFuer(z.spiel, metrisch)};
    const std::string_view spiel = spielName(z.spiel);
    t.titel = spiel.empty() ? "Fahrtenbuch" : std::string(spiel);
    std::string& html = t.html;
    html += fmt::format("<section id=\"{}\">\n<h2>{}</h2>\n<p class=\"pfad\">{}</p>\n", t.anker,
                        t.titel, htmlMaskieren(teil.pfad));
    warnungenAnhaengen(html, lesung);
    std::string stand = datensaetze(lesung.durchsicht.datensaetze);
    // Without a first time there is no range to print, and only the number of records remains.
    if (!lesung.ersteZeit.empty()) {
        stand += fmt::format(" vom {} bis {} ({})", zeitDeutsch(lesung.ersteZeit, zone),
                             zeitDeutsch(lesung.letzteZeit, zone), r.zonenText);
    }
    html += fmt::format("<p class=\"klein\">{}</p>\n", htmlMaskieren(stand));
    kachelnAnhaengen(html, z.gesamt, r);
    // Stands before the early return below, so an open order is shown even when there are no
    // months.
    if (lesung.offenerAuftrag) {
        const Fahrt& f = *lesung.offenerAuftrag;
        html += fmt::format("<p>Offener Auftrag: {}{}{}, {}, {}, angenommen {}</p>\n",
                            htmlMaskieren(f.von), kStreckenTrenner, htmlMaskieren(f.nach),
                            htmlMaskieren(f.ladung), masseText(f.masseKg, r.einheiten),
                            htmlMaskieren(zeitDeutsch(f.angenommen, zone)));
    }
    // With no months the tables and charts are left out. The section must be closed here too, and
    // its navigation entry has no sublinks because no section has been registered yet.
    if (z.monate.empty()) {
        html += "<p>Keine Datensätze.</p>\n</section>\n";
        return;
    }
    verlaufAnhaengen(t, z, r);
    monateAnhaengen(t, z, r);
    html += fmt::format("<div class=\"spalten\" id=\"{}-rang\">\n", t.anker);
    // Registered by hand instead of through abschnitt, because one anchor on the surrounding div
    // serves both lists, each with its own heading.
    t.abschnitte.emplace_back(t.anker + "-rang", "Strecken und Ladungen");
    ranglisteAnhaengen(html, "Häufigste Strecken", z.strecken);
    ranglisteAnhaengen(html, "Häufigste Ladungen", z.ladungen);
    html += "</div>\n";
    ertraegeAnhaengen(t, z, r);
    spitzenAnhaengen(t, z, r);
    fahrtenAnhaengen(t, teil, r);
    // Comes after the sections and has no heading, so it does not show up in the navigation.
    andereArtenAnhaengen(html, lesung);
    html += "</section>\n";
}

// Oben: je Fahrtenbuch ein Sprung zu ihm und zu seinen Abschnitten.
void inhaltAnhaengen(std::string& html, const std::vector<Teilausgabe>& teile) {
    // Needs the finished buffers: titles and anchors exist only after teilAusgeben has run for
    // each logbook.
    html += "<nav aria-label=\"Inhalt\">\n";
    for (const Teilausgabe& t : teile) {
        html += fmt::format("<div><a href=\"#{}\"><b>{}</b></a>", t.anker, t.titel);
        for (const auto& [anker, titel] : t.abschnitte) {
            html += fmt::format(" · <a href=\"#{}\">{}</a>", anker, titel);
        }
        html += "</div>\n";
    }
    html += "</nav>\n";
}

void fussAnhaengen(std::string& html, const Berichtsfuss& fuss, const Zeitzone& zone) {
    std::string wann;
    if (fuss.erstellt) {
        // The offset is taken from the same breakdown as the date, so it is the one in force at
        // that moment, for example in summer time.
        const Ortszeit o = zone.zerlegen(*fuss.erstellt);
        wann = fmt::format(" am {} ({})", datumZeitDeutsch(o), versatzName(o.versatzMinuten));
    }
    // Without a version only the program name remains, with no trailing space.
    const std::string womit = fuss.fassung.empty() ? "fahrtenbuch" : "fahrtenbuch " + fuss.fassung;
    html += fmt::format(
        "<footer class=\"klein\">Erstellt{} von {} aus dem Fahrtenbuch von fuhrlog.</footer>\n",
        htmlMaskieren(wann), htmlMaskieren(womit));
}

// The only place that forms this id. The opening tag of the block and the zeilen field of the
// section both use it, so they match: index 0 gives "teil1-zeilen".
std::string zeilenblockName(std::size_t index) {
    return fmt::format("teil{}-zeilen", index + 1);
}

// Der Abschnitt mit seinen Datenbloecken an ihrer Stelle, Stueck fuer Stueck.
bool einsetzen(const Teilausgabe& t, const Schreibziel& schreiben) {
    const std::string_view html = t.html;
    std::size_t bis = 0;
    // The insert positions must ascend and lie within the text, since each piece runs from the
    // last position to the next. With positions 100 and 250 in 400 bytes the order is 0 to 100,
    // first insert, 100 to 250, second insert, 250 to 400.
    for (const Teilausgabe::Einschub& e : t.einschuebe) {
        if (!schreiben(html.substr(bis, e.stelle - bis)) || !schreiben(e.daten->meta(e.waehrung))) {
            return false;
        }
        bis = e.stelle;
    }
    // The rest after the last insert; without inserts this is the whole section.
    return schreiben(html.substr(bis));
}

}  // namespace

// Works byte by byte in a single pass, so the & of an inserted entity is not masked again. Both
// kinds of quotation marks are replaced, which makes the result usable in attribute values. Apply
// it exactly once to a text.
std::string htmlMaskieren(std::string_view text) {
    std::string ergebnis;
    ergebnis.reserve(text.size() + 16);
    for (const char zeichen : text) {
        switch (zeichen) {
            case '&':
                ergebnis += "&amp;";
                break;
            case '<':
                ergebnis += "&lt;";
                break;
            case '>':
                ergebnis += "&gt;";
                break;
            case '"':
                ergebnis += "&quot;";
                break;
            case '\'':
                ergebnis += "&#39;";
                break;
            case '\t':
            case '\n':
                ergebnis += zeichen;
                break;
            default:
                // The cast matters: where char is signed, the bytes of an umlaut are negative and
                // would count as control characters. Carriage return falls under this rule as
                // well.
                if (static_cast<unsigned char>(zeichen) < 0x20 || zeichen == 0x7f) {
                    // The three UTF-8 bytes of U+FFFD.
                    ergebnis += "\xef\xbf\xbd";
                } else {
                    ergebnis += zeichen;
                }
        }
    }
    return ergebnis;
}

std::string htmlAnfang() {
    return kopf();
}

// The type makes this a data block that the browser does not execute. Entities are not decoded
// inside a script element, so masking does not suit the rows; they must instead not contain the
// closing tag.
std::string zeilenblockAnfang(std::size_t index) {
    return fmt::format("<script type=\"application/json\" id=\"{}\">", zeilenblockName(index));
}

std::string_view zeilenblockEnde() {
    return "</script>\n";
}

// Expects the head and data blocks to be written already. Rendering comes first and writing
// second, so all sections are in memory at once, though the data rows are not among them.
bool htmlRestAusgeben(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone,
                      const Berichtsfuss& fuss, const Berichtsweise& weise,
                      const Schreibziel& schreiben) {
    std::vector<Teilausgabe> ausgaben(teile.size());
    for (std::size_t i = 0; i < teile.size(); ++i) {
        ausgaben[i].anker = fmt::format("teil{}", i + 1);
        // The section learns the id of its data block here, whether or not such a block was
        // written.
        ausgaben[i].zeilen = zeilenblockName(i);
        teilAusgeben(ausgaben[i], teile[i], zone, weise.metrisch);
    }
    std::string text;
    if (!weise.zeitraum.empty()) {
        text += fmt::format("<p class=\"hinweis\">{}</p>\n", htmlMaskieren(weise.zeitraum));
    }
    inhaltAnhaengen(text, ausgaben);
    // The first write carries the note on the period and the navigation.
    if (!schreiben(text)) return false;
    for (const Teilausgabe& t : ausgaben) {
        if (!einsetzen(t, schreiben)) return false;
    }
    text.clear();
    fussAnhaengen(text, fuss, zone);
    // Script and tags are joined without anything in between, as the checksum in the head
    // requires. It stands at the end, after the tables and data blocks it may need.
    text += "<script>";
    text += fahrtenSkript();
    text += "</script>\n</body>\n</html>\n";
    return schreiben(text);
}

bool htmlBerichtAusgeben(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone,
                         const Berichtsfuss& fuss, const Berichtsweise& weise,
                         const Schreibziel& schreiben) {
    if (!schreiben(htmlAnfang())) return false;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        // A logbook without data gets no block, but the index still counts on, so the ids of the
        // later ones stay tied to their sections.
        if (teile[i].daten == nullptr) continue;
        // Evaluated from left to right, so the block is closed only after its rows went out; the
        // first failure ends the report and leaves the output incomplete.
        if (!schreiben(zeilenblockAnfang(i)) || !teile[i].daten->zeilenAusgeben(schreiben) ||
            !schreiben(zeilenblockEnde()))
            return false;
    }
    return htmlRestAusgeben(teile, zone, fuss, weise, schreiben);
}

std::string htmlBericht(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone,
                        const Berichtsfuss& fuss, const Berichtsweise& weise) {
    // Only an estimate to avoid repeated copying while the string grows: 64 KiB for the page plus
    // the size of the data. A larger report still fits.
    std::size_t groesse = 65536;
    for (const BerichtsTeil& teil : teile) {
        if (teil.daten != nullptr) groesse += teil.daten->groesse();
    }
    std::string html;
    html.reserve(groesse);
    // Appending to the string reports success each time, so the result is not needed here.
    htmlBerichtAusgeben(teile, zone, fuss, weise, [&html](std::string_view stueck) {
        html += stueck;
        return true;
    });
    return html;
}

}  // namespace fuhrlog
