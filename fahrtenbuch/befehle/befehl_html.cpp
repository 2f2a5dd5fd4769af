#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/darstellung/html.h"

namespace fuhrlog {

bool htmlErstellen(const std::vector<std::string>& pfade, const Zeitzone& zone,
                   std::vector<Auswertung>& auswertungen, std::string& html, std::ostream& fehler,
                   const Zeitraum& zeitraum) {
    std::vector<LetzteFahrten> letzte;
    const auto merken = [&letzte](std::size_t index, const Fahrt& fahrt) {
        while (letzte.size() <= index) letzte.emplace_back(kFahrtenImBericht);
        letzte[index].aufnehmen(fahrt);
    };
    if (!auswerten(pfade, zone, auswertungen, merken, fehler, zeitraum)) return false;
    letzte.resize(auswertungen.size(), LetzteFahrten(kFahrtenImBericht));
    std::vector<std::vector<Fahrt>> listen;
    for (const LetzteFahrten& l : letzte) listen.push_back(l.neuesteZuerst());
    std::vector<BerichtsTeil> teile;
    for (std::size_t i = 0; i < auswertungen.size(); ++i) {
        const Auswertung& a = auswertungen[i];
        teile.push_back({a.pfad, &a.lesung, &a.zusammenfassung, &listen[i], letzte[i].gesamt()});
    }
    html = htmlBericht(teile, zone);
    return true;
}

int htmlBefehl(const std::optional<std::string>& datei, const std::string& ausgabe,
               const Einstellungen& einstellungen, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    std::string html;
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !htmlErstellen(pfade, einstellungen.zone(), auswertungen, html, fehler,
                       einstellungen.zeitraum)) {
        return kNichtLesbar;
    }
    if (!ausgabeErlaubt(ausgabe, pfade, fehler)) return kNichtLesbar;
    if (!ausgabeSchreiben(ausgabe, html, fehler)) return kNichtGeschrieben;
    return ablehnungenMelden(auswertungen, fehler);
}

}  // namespace fuhrlog
