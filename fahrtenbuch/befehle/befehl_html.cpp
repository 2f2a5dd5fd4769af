#include <cstdlib>
#include <ctime>
#include <deque>

#include "fahrtenbuch/befehle/ausgabeschutz.h"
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
                   std::vector<Auswertung>& auswertungen, std::string& html, std::ostream& fehler) {
    const Zeitzone& zone = einstellungen.zone();
    std::vector<LetzteFahrten> letzte;
    // Eine deque: FahrtenDaten halten die Zone und wandern nicht.
    std::deque<FahrtenDaten> daten;
    const auto merken = [&](std::size_t index, const Fahrt& fahrt) {
        while (letzte.size() <= index) letzte.emplace_back(kFahrtenImBericht);
        while (daten.size() <= index) daten.emplace_back(zone);
        letzte[index].aufnehmen(fahrt);
        daten[index].aufnehmen(fahrt);
    };
    if (!auswerten(pfade, zone, auswertungen, merken, fehler, einstellungen.zeitraum)) {
        return false;
    }
    letzte.resize(auswertungen.size(), LetzteFahrten(kFahrtenImBericht));
    while (daten.size() < auswertungen.size()) daten.emplace_back(zone);
    std::vector<std::vector<Fahrt>> listen;
    for (const LetzteFahrten& l : letzte) listen.push_back(l.neuesteZuerst());
    std::vector<BerichtsTeil> teile;
    for (std::size_t i = 0; i < auswertungen.size(); ++i) {
        const Auswertung& a = auswertungen[i];
        teile.push_back(
            {a.pfad, &a.lesung, &a.zusammenfassung, &listen[i], letzte[i].gesamt(), &daten[i]});
    }
    html = htmlBericht(teile, zone, {erstellungszeit(), FUHRLOG_FASSUNG},
                       {einstellungen.metrisch, zeitraumSatz(einstellungen)});
    return true;
}

int htmlBefehl(const std::optional<std::string>& datei, const std::string& ausgabe,
               const Einstellungen& einstellungen, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    std::string html;
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !htmlErstellen(pfade, einstellungen, auswertungen, html, fehler)) {
        return kNichtLesbar;
    }
    if (!ausgabeErlaubt(ausgabe, pfade, fehler)) return kNichtLesbar;
    if (!ausgabeSchreiben(ausgabe, html, fehler)) return kNichtGeschrieben;
    return ablehnungenMelden(auswertungen, fehler);
}

}  // namespace fuhrlog
