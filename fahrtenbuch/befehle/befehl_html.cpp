/*
 * Writes the HTML report as a stream. The heads of all logbooks are read first, then the output
 * path is checked, and only then does the page begin. For each logbook teilLesen sends its data
 * block straight to the file and keeps the statistics and latest trips in HtmlSeite. restSchreiben
 * builds the remainder of the page from these, so it has to come after the last logbook. Read and
 * write failures both stop the writing with false; the lesefehler flag tells them apart for the
 * return code.
 */
#include <cstdlib>
#include <ctime>
#include <deque>
#include <sstream>
#include <utility>

#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/beiarbeiten.h"
#include "fahrtenbuch/befehle/datenwerk.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/darstellung/html.h"
#include "fahrtenbuch/darstellung/zahlen.h"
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
        // The value counts only if the number reaches the end of the string: "1700000000" is used,
        // while "17x" falls back to the clock.
        if (ende != nullptr && *ende == '\0') return wert;
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

namespace {

// Was der HTML-Bericht aus den Fahrtenbuechern braucht, bis er geschrieben ist. deques: ein Werk
// haelt seine Daten, waehrend das naechste Fahrtenbuch hinzukommt.
struct HtmlSeite {
    // letzte, daten and listen share one index with the sources and evaluations: entry i belongs
    // to logbook i.
    std::deque<Letztearbeit> letzte;
    std::deque<FahrtenDaten> daten;
    std::vector<std::vector<Fahrt>> listen;
    std::vector<BerichtsTeil> teile;
    Berichtsfuss fuss;
    Berichtsweise weise;
};

// Die Fahrten eines Fahrtenbuchs: Statistik, letzte Fahrten und Datenblock, dessen Zeilen gleich
// an schreiben gehen. false: die Datei liess sich nicht mehr lesen (lesefehler) oder schreiben
// scheiterte.
bool teilLesen(std::size_t index, const Quelle& quelle, Auswertung& auswertung,
               const Einstellungen& einstellungen, HtmlSeite& seite, const Schreibziel& schreiben,
               bool& lesefehler) {
    const Zeitzone& zone = einstellungen.zone();
    Statistikarbeit statistik(zone);
    // The reference stays valid when later logbooks are appended, because a deque does not move
    // its elements on emplace_back. A vector could.
    Letztearbeit& letzte = seite.letzte.emplace_back(kFahrtenImBericht);
    Datenwerk werk(seite.daten.emplace_back(zone), zone, &schreiben);
    Arbeitsgruppe gruppe;
    // One pass over the file feeds all three workers, so the trips need not be held in memory for
    // each of them.
    gruppe.arbeiten() = {&statistik, &letzte, &werk};
    // A failed write returns false with lesefehler untouched; the caller relies on this to choose
    // its message.
    if (!schreiben(zeilenblockAnfang(index) + "[")) return false;
    std::string grund;
    if (quelle.fahrtenLesen(einstellungen.zeitraum, gruppe, grund) != Lesestand::gelesen) {
        lesefehler = true;
        return false;
    }
    // The latest trips are completed by reading the source again after the pass, so this step can
    // also fail as a read error.
    if (!letzte.nachlesen(quelle.lesen(), quelle.abschnitte(), einstellungen.zeitraum)) {
        lesefehler = true;
        return false;
    }
    // The summary is filled in only now; restSchreiben passes its address on to the page.
    auswertung.zusammenfassung = statistik.ergebnis();
    return werk.heil() && schreiben("]") && schreiben(zeilenblockEnde());
}

// Der Rest der Seite aus den fertigen Teilen.
bool restSchreiben(const std::vector<Auswertung>& auswertungen, const Einstellungen& einstellungen,
                   HtmlSeite& seite, const Schreibziel& schreiben) {
    // All lists are added before the next loop takes their addresses. Merging the two loops would
    // let push_back move the vector and leave earlier pointers dangling. The function appends to
    // seite and is therefore meant to run once per page.
    for (const Letztearbeit& l : seite.letzte) seite.listen.push_back(l.neuesteZuerst());
    for (std::size_t i = 0; i < auswertungen.size(); ++i) {
        const Auswertung& a = auswertungen[i];
        seite.teile.push_back({a.pfad, &a.lesung, &a.zusammenfassung, &seite.listen[i],
                               seite.letzte[i].gesamt(), &seite.daten[i]});
    }
    seite.fuss = {erstellungszeit(), FUHRLOG_FASSUNG};
    seite.weise = {einstellungen.metrisch, zeitraumSatz(einstellungen)};
    return htmlRestAusgeben(seite.teile, einstellungen.zone(), seite.fuss, seite.weise, schreiben);
}

}  // namespace

int htmlBerichtSchreiben(const std::vector<std::string>& pfade, const Einstellungen& einstellungen,
                         const std::string& ausgabe, std::vector<Auswertung>& auswertungen,
                         std::ostream& fehler) {
    std::deque<Quelle> quellen;
    // If a head cannot be read, the call ends before the output file is touched.
    if (!alleKoepfeLesen(pfade, quellen, auswertungen, fehler)) return kNichtLesbar;
    if (!ausgabeErlaubt(ausgabe, pfade, fehler)) return kNichtLesbar;
    HtmlSeite seite;
    bool lesefehler = false;
    // ausgabeSchreiben reports every false as an unwritable file, which would be wrong after a
    // read error. Its message is held here and passed on only if reading was not the cause.
    std::ostringstream schreibfehler;
    const bool geschrieben = ausgabeSchreiben(
        ausgabe,
        [&](const Schreibziel& schreiben) {
            // The order is fixed: start of the page, one data block per logbook, then the rest.
            // The first false ends the writing, and what was already written stays in the file.
            if (!schreiben(htmlAnfang())) return false;
            for (std::size_t i = 0; i < quellen.size(); ++i) {
                if (!teilLesen(i, quellen[i], auswertungen[i], einstellungen, seite, schreiben,
                               lesefehler))
                    return false;
            }
            return restSchreiben(auswertungen, einstellungen, seite, schreiben);
        },
        schreibfehler);
    if (geschrieben) return kBrauchbar;
    if (lesefehler) {
        fehler
            << "fahrtenbuch: Ein Fahrtenbuch liess sich beim zweiten Lesen nicht mehr lesen; der "
               "Bericht \""
            << konsolenSicher(ausgabe) << "\" ist unvollstaendig.\n";
        return kNichtLesbar;
    }
    fehler << schreibfehler.str();
    return kNichtGeschrieben;
}

int htmlBefehl(const std::optional<std::string>& datei, const std::string& ausgabe,
               const Einstellungen& einstellungen, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    if (!quellenBestimmen(datei, pfade, fehler)) return kNichtLesbar;
    const int stand = htmlBerichtSchreiben(pfade, einstellungen, ausgabe, auswertungen, fehler);
    if (stand != kBrauchbar) return stand;
    // Unlike the CSV, the page is written even when a logbook was rejected; the rejection is
    // reported afterwards and decides the return code.
    return ablehnungenMelden(auswertungen, fehler);
}

}  // namespace fuhrlog
