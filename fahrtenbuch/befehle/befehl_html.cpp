#include <cstdlib>
#include <ctime>
#include <deque>
#include <utility>

#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/beiarbeiten.h"
#include "fahrtenbuch/befehle/datenwerk.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/darstellung/html.h"
#include "fassung/fuhrlog_fassung.h"

namespace fuhrlog {

namespace {

// SOURCE_DATE_EPOCH ersetzt die Uhr, wie bei reproduzierbaren Bauten: so sind Berichte in
// Tests Byte fuer Byte vergleichbar.
std::int64_t erstellungszeit() {
    const char* fest = std::getenv("SOURCE_DATE_EPOCH");
    if (fest != nullptr && *fest != '\0') {
        char* ende = nullptr;
        const long long wert = std::strtoll(fest, &ende, 10);
        if (ende != nullptr && *ende == '\0') return wert;
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

bool htmlErstellen(const std::vector<std::string>& pfade, const Einstellungen& einstellungen,
                   std::vector<Auswertung>& auswertungen, HtmlSeite& seite, std::ostream& fehler) {
    const Zeitzone& zone = einstellungen.zone();
    // deques: FahrtenDaten halten die Zone, und die Arbeiten eines Bands schreiben in sie,
    // waehrend ein weiteres Fahrtenbuch hinzukommt: die Elemente bleiben, wo sie sind.
    std::deque<Datenwerk> werke;
    // Die letzten Fahrten und der Datenblock entstehen neben der Statistik.
    const auto weitere = [&](std::size_t, std::vector<Abschnittsarbeit*>& arbeiten) {
        arbeiten.push_back(&seite.letzte.emplace_back(kFahrtenImBericht));
        arbeiten.push_back(&werke.emplace_back(seite.daten.emplace_back(zone), zone));
    };
    if (!auswerten(pfade, zone, auswertungen, weitere, fehler, einstellungen.zeitraum)) {
        return false;
    }
    for (const Letztearbeit& l : seite.letzte) seite.listen.push_back(l.neuesteZuerst());
    for (std::size_t i = 0; i < auswertungen.size(); ++i) {
        const Auswertung& a = auswertungen[i];
        seite.teile.push_back({a.pfad, &a.lesung, &a.zusammenfassung, &seite.listen[i],
                               seite.letzte[i].gesamt(), &seite.daten[i]});
    }
    seite.fuss = {erstellungszeit(), FUHRLOG_FASSUNG};
    seite.weise = {einstellungen.metrisch, zeitraumSatz(einstellungen)};
    seite.zone = &zone;
    return true;
}

bool htmlSchreiben(const HtmlSeite& seite, const std::string& pfad, std::ostream& fehler) {
    return ausgabeSchreiben(
        pfad,
        [&seite](const Schreibziel& schreiben) {
            return htmlBerichtAusgeben(seite.teile, *seite.zone, seite.fuss, seite.weise,
                                       schreiben);
        },
        fehler);
}

int htmlBefehl(const std::optional<std::string>& datei, const std::string& ausgabe,
               const Einstellungen& einstellungen, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    HtmlSeite seite;
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !htmlErstellen(pfade, einstellungen, auswertungen, seite, fehler)) {
        return kNichtLesbar;
    }
    if (!ausgabeErlaubt(ausgabe, pfade, fehler)) return kNichtLesbar;
    if (!htmlSchreiben(seite, ausgabe, fehler)) return kNichtGeschrieben;
    return ablehnungenMelden(auswertungen, fehler);
}

}  // namespace fuhrlog
