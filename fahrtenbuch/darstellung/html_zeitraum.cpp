// Verlauf und Monate im HTML-Bericht: was ueber einen Monat wie ueber fuenfzehn Jahre lesbar
// bleiben muss.
#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "fahrtenbuch/darstellung/html_teile.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog::html {

namespace {

// Ab so vielen Monaten zeigen die Diagramme Jahre: sonst werden die Balken Striche.
constexpr int kMonateHoechstens = 25;
// Luecken werden nur bis zu dieser Zahl von Balken mit leeren Balken gefuellt; eine Zeit weit
// daneben (etwa das Jahr 1) gaebe sonst Tausende.
constexpr int kBalkenHoechstens = 400;

// "2026-03" wird "März 2026".
std::string monatsName(std::string_view monat) {
    static constexpr std::string_view kNamen[] = {"Jan.", "Feb.", "März", "Apr.", "Mai",  "Juni",
                                                  "Juli", "Aug.", "Sep.", "Okt.", "Nov.", "Dez."};
    // Any key that is not seven characters long with a dash in fifth place goes back unchanged, so
    // "unbekannt" and a bare year like "2026" appear in the output as they stand.
    if (monat.size() != 7 || monat[4] != '-') return std::string(monat);
    const int nummer = (monat[5] - '0') * 10 + (monat[6] - '0');
    // "2026-03" gives 0 * 10 + 3 = 3 and picks kNamen[2], "März". The range check must come before
    // the lookup, since a key like "2026-13" would index past the twelve names.
    if (nummer < 1 || nummer > 12) return std::string(monat);
    return fmt::format("{} {}", kNamen[nummer - 1], monat.substr(0, 4));
}

// Monate seit dem Jahr 0 aus "JJJJ-MM" oder "JJJJ"; -1 bei "unbekannt".
int monatsNummer(std::string_view schluessel) {
    // The result -1 marks a key with no place on the time axis; the callers test for it with < 0.
    if (schluessel.size() < 4) return -1;
    int jahr = 0;
    for (const char c : schluessel.substr(0, 4)) {
        if (c < '0' || c > '9') return -1;
        jahr = jahr * 10 + (c - '0');
    }
    // A bare year takes the number of its January: "2026" gives 2026 * 12 = 24312, so neighbouring
    // years lie 12 apart.
    if (schluessel.size() == 4) return jahr * 12;
    if (schluessel.size() != 7) return -1;
    // Months count from zero within the year: "2026-03" gives 24312 + 3 - 1 = 24314. December and
    // the January after it therefore differ by one, and spans are plain subtraction.
    return jahr * 12 + (schluessel[5] - '0') * 10 + (schluessel[6] - '0') - 1;
}

// Inverse of monatsNummer: 24314 / 12 = 2026 and 24314 % 12 + 1 = 3 give "2026-03". The padding to
// four digits keeps early years at the key length that monatsNummer reads.
std::string schluesselAus(int nummer, bool jahre) {
    return jahre ? fmt::format("{:04}", nummer / 12)
                 : fmt::format("{:04}-{:02}", nummer / 12, nummer % 12 + 1);
}

// Die Zeilen lueckenlos vom ersten bis zum letzten Zeitraum, "unbekannt" bleibt zuletzt.
std::vector<Monatszeile> lueckenlos(const std::vector<Monatszeile>& zeilen, bool jahre) {
    std::vector<Monatszeile> bekannt;
    std::vector<Monatszeile> rest;
    for (const Monatszeile& z : zeilen) (monatsNummer(z.monat) < 0 ? rest : bekannt).push_back(z);
    // front() and back() below need at least one known row; without one there is no gap to fill
    // either.
    if (bekannt.empty()) return zeilen;
    const int schritt = jahre ? 12 : 1;
    const int erster = monatsNummer(bekannt.front().monat);
    const int letzter = monatsNummer(bekannt.back().monat);
    // The quotient counts steps, one fewer than bars: 399 steps are 400 bars and still get filled,
    // 400 steps return the rows with their gaps.
    if ((letzter - erster) / schritt >= kBalkenHoechstens) return zeilen;
    std::vector<Monatszeile> voll;
    std::size_t naechster = 0;
    for (int n = erster; n <= letzter; n += schritt) {
        // This needs bekannt in ascending order with one row per period. A row whose number n has
        // already passed would never match, and it would hold back the rows behind it.
        if (naechster < bekannt.size() && monatsNummer(bekannt[naechster].monat) == n) {
            voll.push_back(bekannt[naechster++]);
        } else {
            // A period without a row gets the key made from its number and empty sums, so the time
            // axis stays even.
            voll.push_back({schluesselAus(n, jahre), {}});
        }
    }
    voll.insert(voll.end(), rest.begin(), rest.end());
    return voll;
}

// Wie viele Monate zwischen dem ersten und dem letzten bekannten liegen, beide mitgezaehlt.
int monatsSpanne(const std::vector<Monatszeile>& monate) {
    int erster = -1, letzter = -1;
    for (const Monatszeile& m : monate) {
        const int n = monatsNummer(m.monat);
        if (n < 0) continue;
        if (erster < 0) erster = n;
        letzter = n;
    }
    // Both ends count: "2024-01" to "2026-01" is 24 + 1 = 25, which just reaches
    // kMonateHoechstens. With no known month the span is 0.
    return erster < 0 ? 0 : letzter - erster + 1;
}

// With fett the cells become th, which sets the sum row apart from the months. The rate carries no
// unit here because the table head that jahrAnhaengen writes already names it.
void summenZeile(std::string& html, std::string_view name, const Summen& s, const Rahmen& r,
                 bool fett) {
    const std::string_view zelle = fett ? "th" : "td";
    html += fmt::format(
        "<tr><{0}>{1}</{0}><{0}>{2}</{0}><{0}>{3}</{0}><{0}>{4}</{0}><{0}>{5}</{0}><{0}>{6}</{0}>"
        "<{0}>{7}</{0}><{0}>{8}</{0}><{0}>{9}</{0}></tr>\n",
        zelle, htmlMaskieren(name), anzahl(s.angenommen), anzahl(s.abgeliefert),
        anzahl(s.abgebrochen), streckeZahl(s.streckeKm, r.einheiten),
        gesamtdauerDeutsch(s.fahrzeitMinuten), htmlMaskieren(betrag(s.erloesCents, r)),
        htmlMaskieren(satz(s.satz, r, false)), schadenText(s));
}

// summe may be null when no yearly row exists for the group; then both the short figures in the
// summary line and the sum row are left out.
void jahrAnhaengen(std::string& html, std::string_view jahr,
                   const std::vector<const Monatszeile*>& monate, const Summen* summe,
                   const Rahmen& r, bool offen) {
    std::string kurz;
    if (summe != nullptr) {
        kurz = fmt::format(" <span class=\"klein\">{} abgeliefert, {}, {}, {}</span>",
                           anzahl(summe->abgeliefert), streckeText(summe->streckeKm, r.einheiten),
                           htmlMaskieren(betrag(summe->erloesCents, r)),
                           htmlMaskieren(satz(summe->satz, r, true)));
    }
    html += fmt::format(
        "<details{}><summary><b>{}</b>{}</summary>\n<div "
        "class=\"rollen\"><table>\n<thead><tr><th>Monat</th><th>Angenommen</th>"
        "<th>Abgeliefert</th><th>Abgebrochen</th><th>Strecke {}</th><th>Fahrzeit</th>"
        "<th>Erlös</th><th>{}</th><th>Schaden</th></tr></thead>\n",
        offen ? " open" : "", htmlMaskieren(jahr), kurz, streckenEinheit(r.einheiten),
        htmlMaskieren(satzEinheit(r.einheiten, r.waehrung)));
    for (const Monatszeile* m : monate)
        summenZeile(html, monatsName(m->monat), m->summen, r, false);
    // Under a single month the sum would only repeat the row above it.
    if (summe != nullptr && monate.size() > 1) {
        summenZeile(html, fmt::format("Summe {}", jahr), *summe, r, true);
    }
    html += "</table></div>\n</details>\n";
}

}  // namespace

void verlaufAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r) {
    // The yearly view also needs rows in z.jahre; without them the charts would be empty, so a
    // long span then stays with months.
    const bool jeJahr = monatsSpanne(z.monate) >= kMonateHoechstens && !z.jahre.empty();
    std::vector<Balken> erloes;
    std::vector<Balken> strecke;
    for (const Monatszeile& m : lueckenlos(jeJahr ? z.jahre : z.monate, jeJahr)) {
        const Summen& s = m.summen;
        const std::string name = jeJahr ? m.monat : monatsName(m.monat);
        // The bar height is in whole currency units, 12345 cents become 123.45, while the label
        // keeps the formatted amount.
        erloes.push_back(
            {name, static_cast<double>(s.erloesCents) / 100.0, betrag(s.erloesCents, r)});
        strecke.push_back({name, streckeUmgerechnet(s.streckeKm, r.einheiten),
                           streckeText(s.streckeKm, r.einheiten)});
    }
    const std::string_view zeitraum = jeJahr ? "Jahr" : "Monat";
    const std::string einheit = r.waehrung;
    const std::string erloesTitel = fmt::format("Erlös je {}", zeitraum);
    // abschnitt takes finished HTML. The title consists of fixed words and may go in as it is, but
    // the currency has to be masked first.
    abschnitt(teil, "verlauf", erloesTitel,
              einheit.empty() ? std::string() : " in " + htmlMaskieren(einheit));
    teil.html += balkenDiagramm(erloesTitel, erloes, einheit);
    const std::string_view mass = streckenEinheit(r.einheiten);
    const std::string streckeTitel = fmt::format("Strecke je {} in {}", zeitraum, mass);
    // Written directly and not through abschnitt, so both charts share the one entry "verlauf" in
    // the contents.
    teil.html += fmt::format("<h3>{}</h3>\n", streckeTitel);
    teil.html += balkenDiagramm(streckeTitel, strecke, mass);
}

void monateAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r) {
    abschnitt(teil, "monate", "Monate");
    teil.html += fmt::format(
        "<p class=\"klein\">Ein Auftrag zählt im Monat seiner Annahme, eine Ablieferung oder ein "
        "Abbruch mit Strecke, Fahrzeit, Erlös und Schaden im Monat des Abschlusses ({}).</p>\n",
        htmlMaskieren(r.zonenText));
    // Je Jahr die Monate in ihrer Reihenfolge; das neueste Jahr oben und offen, "unbekannt"
    // zuletzt.
    std::vector<std::pair<std::string, std::vector<const Monatszeile*>>> jahre;
    for (const Monatszeile& m : z.monate) {
        // An unreadable key is kept whole and forms a group of its own, instead of being cut to
        // its first four characters.
        const std::string jahr = monatsNummer(m.monat) >= 0 ? m.monat.substr(0, 4) : m.monat;
        // Only the last group is compared, so a year becomes one group as long as its months lie
        // together in z.monate. The groups hold pointers into z.monate, which must stay unchanged
        // until the tables are written.
        if (jahre.empty() || jahre.back().first != jahr) jahre.push_back({jahr, {}});
        jahre.back().second.push_back(&m);
    }
    // The known years move to the front in their old order, and only that part is reversed: 2024,
    // 2025, "unbekannt" becomes 2025, 2024, "unbekannt". Reversing the whole list would put
    // "unbekannt" on top.
    const auto bekannt = std::stable_partition(
        jahre.begin(), jahre.end(), [](const auto& j) { return monatsNummer(j.first) >= 0; });
    std::reverse(jahre.begin(), bekannt);
    for (std::size_t i = 0; i < jahre.size(); ++i) {
        const auto summe = std::find_if(z.jahre.begin(), z.jahre.end(), [&](const Monatszeile& j) {
            return j.monat == jahre[i].first;
        });
        // Only the first group starts open; if no year is known, that is the "unbekannt" group. A
        // year without a match in z.jahre passes null.
        jahrAnhaengen(teil.html, jahre[i].first, jahre[i].second,
                      summe == z.jahre.end() ? nullptr : &summe->summen, r, i == 0);
    }
}

}  // namespace fuhrlog::html
