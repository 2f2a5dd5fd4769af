#include "fahrtenbuch/darstellung/html.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

// Kein Skript, nichts von aussen: selbst ein Fehler beim Maskieren fuehrte nichts aus.
constexpr std::string_view kKopf = R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Fahrtenbuch – Bericht</title>
<style>
body{font-family:"DejaVu Sans",Arial,sans-serif;margin:24px auto;max-width:980px;color:#1d2630;background:#f5f6f8;padding:0 16px}
h1{font-size:26px;margin:0 0 12px}
h2{font-size:17px;margin:28px 0 8px;word-break:break-all}
h3{font-size:15px;margin:22px 0 8px}
section{background:#fff;border:1px solid #d8dde3;border-radius:8px;padding:4px 20px 20px;margin-bottom:24px}
.warnung{background:#fdecea;border:1px solid #e0a39a;color:#7a1f12;padding:10px 12px;border-radius:6px;margin:10px 0}
.hinweis{background:#fff6dc;border:1px solid #e6cf8a;padding:10px 12px;border-radius:6px;margin:10px 0}
.kacheln{display:grid;grid-template-columns:repeat(4,1fr);gap:10px}
.kachel{border:1px solid #d8dde3;border-radius:6px;padding:8px 10px}
.kachel b{display:block;font-size:19px}
.kachel span{font-size:12px;color:#5a6673}
table{border-collapse:collapse;width:100%;font-size:13px}
th,td{padding:4px 8px;border-bottom:1px solid #e3e7eb;text-align:right;white-space:nowrap}
th:first-child,td:first-child{text-align:left}
th{background:#eef1f4}
ol{margin:0;padding-left:22px;font-size:14px}
.spalten{display:grid;grid-template-columns:1fr 1fr;gap:20px}
.klein{font-size:12px;color:#5a6673}
svg{display:block;max-width:100%;height:auto}
</style>
</head>
<body>
<h1>Fahrtenbuch – Bericht</h1>
)";

std::string anzahl(std::size_t wert) {
    return ganzzahlDeutsch(static_cast<std::uint64_t>(wert));
}

void kachel(std::string& html, std::string_view name, std::string_view wert) {
    html += fmt::format("<div class=\"kachel\"><span>{}</span><b>{}</b></div>\n", name,
                        htmlMaskieren(wert));
}

void kachelnAnhaengen(std::string& html, const Summen& s) {
    html += "<div class=\"kacheln\">\n";
    kachel(html, "Angenommen", anzahl(s.angenommen));
    kachel(html, "Abgeliefert", anzahl(s.abgeliefert));
    kachel(html, "Abgebrochen", anzahl(s.abgebrochen));
    kachel(html, "Noch offen", anzahl(s.offen));
    kachel(html, "Strecke", kommazahlDeutsch(s.streckeKm, 1) + " km");
    kachel(html, "Fahrzeit", dauerDeutsch(s.fahrzeitMinuten));
    kachel(html, "Erlös", betragDeutsch(s.erloesCents));
    const auto schaden = s.mittlererSchaden();
    kachel(html, "Schaden im Mittel", schaden ? kommazahlDeutsch(*schaden, 1) + " %" : "–");
    html += "</div>\n";
    std::vector<std::string> saetze;
    if (s.ohneAbschluss > 0) {
        saetze.push_back(anzahl(s.ohneAbschluss) +
                         " Aufträge ohne Abschluss: ein späterer Auftrag kam vor Ablieferung "
                         "oder Abbruch.");
    }
    if (s.ablieferungenOhneAuftrag > 0 || s.abbruecheOhneAuftrag > 0) {
        saetze.push_back(
            fmt::format("Ohne Auftrag davor: {} Ablieferungen und {} Abbrüche, oben mitgezählt.",
                        anzahl(s.ablieferungenOhneAuftrag), anzahl(s.abbruecheOhneAuftrag)));
    }
    if (s.unvollstaendigeAngaben > 0) {
        saetze.push_back(anzahl(s.unvollstaendigeAngaben) +
                         " Ablieferungen nennen nicht alle Zahlen.");
    }
    for (const std::string& satz : saetze) {
        html += fmt::format("<p class=\"klein\">{}</p>\n", htmlMaskieren(satz));
    }
}

void diagrammeAnhaengen(std::string& html, const Zusammenfassung& z) {
    std::vector<Balken> erloes;
    std::vector<Balken> strecke;
    for (const Monatszeile& m : z.monate) {
        const Summen& s = m.summen;
        erloes.push_back(
            {m.monat, static_cast<double>(s.erloesCents) / 100.0, betragDeutsch(s.erloesCents)});
        strecke.push_back({m.monat, s.streckeKm, kommazahlDeutsch(s.streckeKm, 1) + " km"});
    }
    html += "<h3>Erlös je Monat (UTC)</h3>\n";
    html += balkenDiagramm("Erlös je Monat", erloes);
    html += "<h3>Strecke je Monat (UTC)</h3>\n";
    html += balkenDiagramm("Strecke je Monat in km", strecke);
}

void monatsTabelleAnhaengen(std::string& html, const Zusammenfassung& z) {
    html +=
        "<h3>Monate (UTC)</h3>\n<table>\n<tr><th>Monat</th><th>Angenommen</th>"
        "<th>Abgeliefert</th><th>Abgebrochen</th><th>Strecke km</th><th>Fahrzeit</th>"
        "<th>Erlös</th><th>Schaden</th></tr>\n";
    for (const Monatszeile& m : z.monate) {
        const Summen& s = m.summen;
        const auto schaden = s.mittlererSchaden();
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td></tr>\n",
            htmlMaskieren(m.monat), anzahl(s.angenommen), anzahl(s.abgeliefert),
            anzahl(s.abgebrochen), kommazahlDeutsch(s.streckeKm, 1),
            dauerDeutsch(s.fahrzeitMinuten), betragDeutsch(s.erloesCents),
            schaden ? kommazahlDeutsch(*schaden, 1) + " %" : "–");
    }
    html += "</table>\n";
}

void ranglisteAnhaengen(std::string& html, std::string_view titel,
                        const std::vector<Rangeintrag>& liste) {
    html += fmt::format("<div><h3>{}</h3>\n", titel);
    if (liste.empty()) {
        html += "<p class=\"klein\">Keine Aufträge.</p></div>\n";
        return;
    }
    html += "<ol>\n";
    for (const Rangeintrag& eintrag : liste) {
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
        if (!liste.empty()) liste += ", ";
        liste += "\u201e" + art + "\u201c " + anzahl(zahl);
    }
    html += fmt::format(
        "<p class=\"klein\">Datensätze anderer Art (das Plug-in nimmt sie an, ohne Wirkung): "
        "{}</p>\n",
        htmlMaskieren(liste));
}

void teilAnhaengen(std::string& html, const BerichtsTeil& teil) {
    const Lesung& lesung = *teil.lesung;
    const Zusammenfassung& z = *teil.zusammenfassung;
    html += fmt::format("<section>\n<h2>{}</h2>\n", htmlMaskieren(teil.pfad));
    if (!lesung.brauchbar) {
        html += fmt::format("<div class=\"warnung\"><b>Achtung:</b> {}</div>\n",
                            htmlMaskieren(ablehnungsHinweis(lesung)));
    }
    if (lesung.restBytes > 0) {
        html +=
            fmt::format("<div class=\"hinweis\">{}</div>\n", htmlMaskieren(restHinweis(lesung)));
    }
    std::string stand = anzahl(lesung.durchsicht.datensaetze) + " Datensätze";
    if (!lesung.ersteZeit.empty())
        stand += " von " + lesung.ersteZeit + " bis " + lesung.letzteZeit;
    html += fmt::format("<p class=\"klein\">{}</p>\n", htmlMaskieren(stand));
    kachelnAnhaengen(html, z.gesamt);
    if (lesung.offenerAuftrag) {
        html += fmt::format("<p>Offener Auftrag: {}</p>\n",
                            htmlMaskieren(auftragBeschreibung(*lesung.offenerAuftrag)));
    }
    if (z.monate.empty()) {
        html += "<p>Keine Datensätze.</p>\n</section>\n";
        return;
    }
    diagrammeAnhaengen(html, z);
    monatsTabelleAnhaengen(html, z);
    html += "<div class=\"spalten\">\n";
    ranglisteAnhaengen(html, "Häufigste Strecken", z.strecken);
    ranglisteAnhaengen(html, "Häufigste Ladungen", z.ladungen);
    html += "</div>\n";
    andereArtenAnhaengen(html, lesung);
    html += "</section>\n";
}

}  // namespace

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
                if (static_cast<unsigned char>(zeichen) < 0x20 || zeichen == 0x7f) {
                    ergebnis += "\xef\xbf\xbd";
                } else {
                    ergebnis += zeichen;
                }
        }
    }
    return ergebnis;
}

std::string balkenDiagramm(std::string_view titel, const std::vector<Balken>& balken) {
    if (balken.empty()) return {};
    constexpr double breite = 900, hoehe = 240, links = 100, rechts = 10, oben = 12, unten = 34;
    const double flaecheB = breite - links - rechts;
    const double flaecheH = hoehe - oben - unten;
    double hoch = 0, tief = 0;
    for (const Balken& b : balken) {
        hoch = std::max(hoch, b.wert);
        tief = std::min(tief, b.wert);
    }
    if (hoch == tief) hoch = 1;
    const auto y = [&](double wert) { return oben + (hoch - wert) / (hoch - tief) * flaecheH; };
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {} {}\" role=\"img\" "
        "aria-label=\"{}\" font-size=\"12\" font-family=\"DejaVu Sans,Arial,sans-serif\">\n",
        breite, hoehe, htmlMaskieren(titel));
    // Hilfslinien bei 0 und an den Enden, beschriftet mit deutscher Schreibweise.
    std::vector<double> marken{0.0, hoch};
    if (tief < 0) marken.push_back(tief);
    for (const double marke : marken) {
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\"/>"
            "<text x=\"{4}\" y=\"{5:.1f}\" text-anchor=\"end\" fill=\"#5a6673\">{6}</text>\n",
            links, breite - rechts, y(marke), marke == 0.0 ? "#8a96a3" : "#e3e7eb", links - 6,
            y(marke) + 4, kommazahlDeutsch(marke, 0));
    }
    const double schritt = flaecheB / static_cast<double>(balken.size());
    const std::size_t jedeWievielte = (balken.size() + 11) / 12;
    for (std::size_t i = 0; i < balken.size(); ++i) {
        const Balken& b = balken[i];
        const double x = links + schritt * static_cast<double>(i);
        const double y1 = y(std::max(b.wert, 0.0));
        const double y2 = y(std::min(b.wert, 0.0));
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
            "<title>{}: {}</title></rect>\n",
            x + schritt * 0.15, y1, schritt * 0.7, std::max(y2 - y1, 0.5),
            b.wert < 0 ? "#c0523f" : "#2f6fb0", htmlMaskieren(b.name), htmlMaskieren(b.wertText));
        if (i % jedeWievielte == 0) {
            svg += fmt::format(
                "<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\" fill=\"#1d2630\">{}</text>\n",
                x + schritt / 2, hoehe - unten + 18, htmlMaskieren(b.name));
        }
    }
    svg += "</svg>\n";
    return svg;
}

std::string htmlBericht(const std::vector<BerichtsTeil>& teile) {
    std::string html(kKopf);
    for (const BerichtsTeil& teil : teile) teilAnhaengen(html, teil);
    html +=
        "<p class=\"klein\">Erstellt von fahrtenbuch aus dem Fahrtenbuch von fuhrlog. "
        "Monate nach UTC.</p>\n</body>\n</html>\n";
    return html;
}

}  // namespace fuhrlog
