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
h2{font-size:20px;margin:22px 0 2px}
.pfad{font-size:12px;color:#5a6673;margin:0 0 10px;word-break:break-all}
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
.fahrten td:nth-child(2),.fahrten td:nth-child(3){text-align:left;white-space:normal}
.fahrten th:nth-child(2),.fahrten th:nth-child(3){text-align:left}
td.abgebrochen{color:#a33b2a}
td.offen{color:#6b5b00}
svg{display:block;max-width:100%;height:auto}
</style>
</head>
<body>
<h1>Fahrtenbuch – Bericht</h1>
)";

std::string anzahl(std::size_t wert) {
    return ganzzahlDeutsch(static_cast<std::uint64_t>(wert));
}

std::string datensaetze(std::size_t wert) {
    return mitZahl(wert, "Datensatz", "Datensätze");
}

// Was fuer einen Teil gleich bleibt: die Einheit des Erloeses und die Zone der Zeiten.
struct Rahmen {
    const Zeitzone& zone;
    std::string waehrung;
    std::string zonenText;
};

std::string betrag(std::int64_t cents, const Rahmen& r) {
    return betragMitEinheit(cents, r.waehrung);
}

std::string schadenText(const Summen& s) {
    const auto schaden = s.mittlererSchaden();
    return schaden ? kommazahlDeutsch(*schaden, 1) + " %" : "–";
}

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
    kachel(html, "Strecke", kommazahlDeutsch(s.streckeKm, 1) + " km");
    kachel(html, "Fahrzeit", dauerDeutsch(s.fahrzeitMinuten));
    kachel(html, "Erlös", betrag(s.erloesCents, r));
    kachel(html, "Schaden im Mittel", schadenText(s));
    html += "</div>\n";
    std::vector<std::string> saetze;
    if (s.ohneAbschluss > 0) {
        saetze.push_back(mitZahl(s.ohneAbschluss, "Auftrag", "Aufträge") +
                         " ohne Abschluss: ein späterer Auftrag kam vor Ablieferung oder Abbruch.");
    }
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

// "2026-03" wird "März 2026".
std::string monatsName(std::string_view monat) {
    static constexpr std::string_view kNamen[] = {"Jan.", "Feb.", "März", "Apr.", "Mai",  "Juni",
                                                  "Juli", "Aug.", "Sep.", "Okt.", "Nov.", "Dez."};
    if (monat.size() != 7 || monat[4] != '-') return std::string(monat);
    const int nummer = (monat[5] - '0') * 10 + (monat[6] - '0');
    if (nummer < 1 || nummer > 12) return std::string(monat);
    return fmt::format("{} {}", kNamen[nummer - 1], monat.substr(0, 4));
}

void diagrammeAnhaengen(std::string& html, const Zusammenfassung& z, const Rahmen& r) {
    std::vector<Balken> erloes;
    std::vector<Balken> strecke;
    for (const Monatszeile& m : z.monate) {
        const Summen& s = m.summen;
        const std::string name = monatsName(m.monat);
        erloes.push_back(
            {name, static_cast<double>(s.erloesCents) / 100.0, betrag(s.erloesCents, r)});
        strecke.push_back({name, s.streckeKm, kommazahlDeutsch(s.streckeKm, 1) + " km"});
    }
    const std::string einheit = r.waehrung;
    html += fmt::format("<h3>Erlös je Monat{}</h3>\n",
                        einheit.empty() ? std::string() : " in " + htmlMaskieren(einheit));
    html += balkenDiagramm("Erlös je Monat", erloes, einheit);
    html += "<h3>Strecke je Monat in km</h3>\n";
    html += balkenDiagramm("Strecke je Monat in km", strecke, "km");
}

void monatsTabelleAnhaengen(std::string& html, const Zusammenfassung& z, const Rahmen& r) {
    html += fmt::format(
        "<h3>Monate</h3>\n<p class=\"klein\">Ein Auftrag zählt im Monat seiner Annahme, eine "
        "Ablieferung oder ein Abbruch mit Strecke, Fahrzeit, Erlös und Schaden im Monat des "
        "Abschlusses ({}).</p>\n<table>\n<tr><th>Monat</th><th>Angenommen</th>"
        "<th>Abgeliefert</th><th>Abgebrochen</th><th>Strecke km</th><th>Fahrzeit</th>"
        "<th>Erlös</th><th>Schaden</th></tr>\n",
        htmlMaskieren(r.zonenText));
    for (const Monatszeile& m : z.monate) {
        const Summen& s = m.summen;
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td></tr>\n",
            htmlMaskieren(monatsName(m.monat)), anzahl(s.angenommen), anzahl(s.abgeliefert),
            anzahl(s.abgebrochen), kommazahlDeutsch(s.streckeKm, 1),
            dauerDeutsch(s.fahrzeitMinuten), htmlMaskieren(betrag(s.erloesCents, r)),
            schadenText(s));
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

template <typename Zahl, typename Format>
std::string wennDa(const std::optional<Zahl>& wert, Format format) {
    return wert ? format(*wert) : std::string("–");
}

void fahrtAnhaengen(std::string& html, const Fahrt& f, const Rahmen& r) {
    const Ablieferung& w = f.werte;
    const std::string strecke =
        f.mitAuftrag ? fmt::format("{}{}{}", f.von, kStreckenTrenner, f.nach) : "–";
    std::string ergebnis(ausgangText(f.ausgang));
    if (!f.mitAuftrag) ergebnis += " (ohne Auftrag)";
    const std::string& zeit = f.mitAuftrag ? f.angenommen : f.beendet;
    html += fmt::format(
        "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
        "<td>{}</td><td class=\"{}\">{}</td></tr>\n",
        htmlMaskieren(zeitDeutsch(zeit, r.zone)), htmlMaskieren(strecke),
        f.mitAuftrag ? htmlMaskieren(f.ladung) : "–",
        f.mitAuftrag ? ganzzahlDeutsch(f.masseKg) + " kg" : "–",
        wennDa(w.streckeKm, [](double km) { return kommazahlDeutsch(km, 1) + " km"; }),
        wennDa(w.fahrzeitMinuten, [](std::int64_t m) { return dauerDeutsch(m); }),
        wennDa(w.erloesCents, [&r](std::int64_t c) { return htmlMaskieren(betrag(c, r)); }),
        wennDa(w.schadenProzent, [](double p) { return kommazahlDeutsch(p, 1) + " %"; }),
        ausgangKlasse(f.ausgang), htmlMaskieren(ergebnis));
}

void fahrtenAnhaengen(std::string& html, const BerichtsTeil& teil, const Rahmen& r) {
    if (teil.fahrten == nullptr || teil.fahrten->empty()) return;
    const std::vector<Fahrt>& fahrten = *teil.fahrten;
    html += "<h3>Fahrten, die neuesten zuerst</h3>\n";
    if (fahrten.size() < teil.fahrtenGesamt) {
        html += fmt::format(
            "<p class=\"hinweis\">Gezeigt sind die neuesten {} von {} Fahrten; alle stehen in "
            "der CSV (<code>fahrtenbuch csv --tabelle</code>).</p>\n",
            anzahl(fahrten.size()), anzahl(teil.fahrtenGesamt));
    }
    html +=
        "<table class=\"fahrten\">\n<tr><th>Angenommen</th><th>Von → Nach</th><th>Ladung</th>"
        "<th>Masse</th><th>Strecke</th><th>Fahrzeit</th><th>Erlös</th><th>Schaden</th>"
        "<th>Ergebnis</th></tr>\n";
    for (const Fahrt& f : fahrten) fahrtAnhaengen(html, f, r);
    html += "</table>\n";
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

void teilAnhaengen(std::string& html, const BerichtsTeil& teil, const Zeitzone& zone) {
    const Lesung& lesung = *teil.lesung;
    const Zusammenfassung& z = *teil.zusammenfassung;
    const Rahmen r{zone, std::string(waehrungsZeichen(waehrungDesSpiels(z.spiel))),
                   zonenBeschreibung(lesung.ersteZeit, lesung.letzteZeit, zone)};
    const std::string_view spiel = spielName(z.spiel);
    html += fmt::format("<section>\n<h2>{}</h2>\n<p class=\"pfad\">{}</p>\n",
                        spiel.empty() ? "Fahrtenbuch" : spiel, htmlMaskieren(teil.pfad));
    warnungenAnhaengen(html, lesung);
    std::string stand = datensaetze(lesung.durchsicht.datensaetze);
    if (!lesung.ersteZeit.empty()) {
        stand += fmt::format(" vom {} bis {} ({})", zeitDeutsch(lesung.ersteZeit, zone),
                             zeitDeutsch(lesung.letzteZeit, zone), r.zonenText);
    }
    html += fmt::format("<p class=\"klein\">{}</p>\n", htmlMaskieren(stand));
    kachelnAnhaengen(html, z.gesamt, r);
    if (lesung.offenerAuftrag) {
        const Fahrt& f = *lesung.offenerAuftrag;
        html += fmt::format("<p>Offener Auftrag: {}{}{}, {}, {} kg, angenommen {}</p>\n",
                            htmlMaskieren(f.von), kStreckenTrenner, htmlMaskieren(f.nach),
                            htmlMaskieren(f.ladung), ganzzahlDeutsch(f.masseKg),
                            htmlMaskieren(zeitDeutsch(f.angenommen, zone)));
    }
    if (z.monate.empty()) {
        html += "<p>Keine Datensätze.</p>\n</section>\n";
        return;
    }
    diagrammeAnhaengen(html, z, r);
    monatsTabelleAnhaengen(html, z, r);
    html += "<div class=\"spalten\">\n";
    ranglisteAnhaengen(html, "Häufigste Strecken", z.strecken);
    ranglisteAnhaengen(html, "Häufigste Ladungen", z.ladungen);
    html += "</div>\n";
    fahrtenAnhaengen(html, teil, r);
    andereArtenAnhaengen(html, lesung);
    html += "</section>\n";
}

int nachkommastellen(double schritt) {
    int stellen = 0;
    double skaliert = schritt;
    while (stellen < 6 &&
           std::fabs(skaliert - std::round(skaliert)) > 1e-9 * std::max(1.0, skaliert)) {
        skaliert *= 10;
        ++stellen;
    }
    return stellen;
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

std::vector<double> teilstriche(double tief, double hoch) {
    tief = std::min(tief, 0.0);
    hoch = std::max(hoch, 0.0);
    if (!(hoch > tief)) hoch = tief + 1;
    const double roh = (hoch - tief) / 4;
    const double potenz = std::pow(10.0, std::floor(std::log10(roh)));
    double schritt = 10 * potenz;
    for (const double faktor : {1.0, 2.0, 2.5, 5.0}) {
        if (faktor * potenz >= roh * (1 - 1e-9)) {
            schritt = faktor * potenz;
            break;
        }
    }
    std::vector<double> striche;
    const double unten = std::floor(tief / schritt + 1e-9);
    const double oben = std::ceil(hoch / schritt - 1e-9);
    for (double i = unten; i <= oben; ++i) striche.push_back(i * schritt);
    return striche;
}

std::string balkenDiagramm(std::string_view titel, const std::vector<Balken>& balken,
                           std::string_view einheit) {
    if (balken.empty()) return {};
    constexpr double breite = 900, hoehe = 240, links = 110, rechts = 10, oben = 12, unten = 34;
    const double flaecheB = breite - links - rechts;
    const double flaecheH = hoehe - oben - unten;
    double hoch = 0, tief = 0;
    for (const Balken& b : balken) {
        hoch = std::max(hoch, b.wert);
        tief = std::min(tief, b.wert);
    }
    const std::vector<double> striche = teilstriche(tief, hoch);
    hoch = striche.back();
    tief = striche.front();
    const auto y = [&](double wert) { return oben + (hoch - wert) / (hoch - tief) * flaecheH; };
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {} {}\" role=\"img\" "
        "aria-label=\"{}\" font-size=\"12\" font-family=\"DejaVu Sans,Arial,sans-serif\">\n",
        breite, hoehe, htmlMaskieren(titel));
    const int stellen = nachkommastellen(striche.size() > 1 ? striche[1] - striche[0] : 1);
    for (const double strich : striche) {
        std::string beschriftung = kommazahlDeutsch(strich, stellen);
        if (!einheit.empty()) beschriftung.append(" ").append(einheit);
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\"/>"
            "<text x=\"{4}\" y=\"{5:.1f}\" text-anchor=\"end\" fill=\"#5a6673\">{6}</text>\n",
            links, breite - rechts, y(strich), std::fabs(strich) < 1e-12 ? "#8a96a3" : "#e3e7eb",
            links - 6, y(strich) + 4, htmlMaskieren(beschriftung));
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

std::string htmlBericht(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone) {
    std::string html(kKopf);
    for (const BerichtsTeil& teil : teile) teilAnhaengen(html, teil, zone);
    html +=
        "<p class=\"klein\">Erstellt von fahrtenbuch aus dem Fahrtenbuch von fuhrlog.</p>\n"
        "</body>\n</html>\n";
    return html;
}

}  // namespace fuhrlog
