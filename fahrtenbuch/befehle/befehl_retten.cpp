/*
 * Repairs a Fahrtenbuch in a fixed order: open for appending, lock, read all bytes, plan, show the
 * plan, ask, carry it out. rettenBefehl collects the paths and runs eineDateiRetten for each, with
 * the surroundings bundled in a Lauf. The lock comes before the read so that the plan is made from
 * bytes the game can no longer extend. When opening for writing fails, nurLesend takes over with a
 * second, read-only opening.
 */
#include "fahrtenbuch/befehle/befehl_retten.h"

#include <algorithm>
#include <vector>

#include "fahrtenbuch/befehle/einlesen.h"
#include "fahrtenbuch/befehle/rettung_dateien.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"
#include "fahrtenbuch/darstellung/rettungsplan.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

std::string zitiert(const std::string& pfad) {
    // Angehaengt statt "..." + text: g++ 12 warnt sonst faelschlich (-Wrestrict).
    std::string text(1, '"');
    text += konsolenSicher(pfad);
    text += '"';
    return text;
}

// The order of the checks is the rule: probe wins over ja, and ja wins over the terminal question.
// With both flags set nothing is changed.
bool bestaetigt(const Rettungswahl& wahl, const std::string& pfad, std::ostream& aus,
                std::istream& ein, bool terminal) {
    if (wahl.probe) {
        aus << "Nur der Plan (--probe); nichts geaendert.\n";
        return false;
    }
    if (wahl.ja) return true;
    if (!terminal) {
        aus << "Nichts geaendert. Ausfuehren mit: fahrtenbuch retten --ja " << zitiert(pfad)
            << "\n";
        return false;
    }
    // Without the flush the question could stay in the buffer while getline already waits for the
    // answer.
    aus << "Ausfuehren? [j/N] " << std::flush;
    std::string antwort;
    std::getline(ein, antwort);
    // Blanks, tabs and a carriage return vanish anywhere in the line, so " j\r" becomes "j" and
    // counts as yes. An empty line or the end of input leaves an empty text, which means no.
    antwort.erase(std::remove_if(antwort.begin(), antwort.end(),
                                 [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
                  antwort.end());
    if (antwort == "j" || antwort == "J" || antwort == "ja" || antwort == "Ja") return true;
    aus << "Nichts geaendert.\n";
    return false;
}

// Holds references except for terminal and jetzt, so a Lauf must not outlive the variables in
// rettenBefehl it was built from.
struct Lauf {
    const std::string& pfad;
    const Rettungswahl& wahl;
    std::ostream& aus;
    std::ostream& fehler;
    std::istream& ein;
    bool terminal;
    Plattform& plattform;
    std::int64_t jetzt;
};

// Returns the code along with the message, so that callers can report and leave in one statement.
int melden(const Lauf& lauf, const std::string& text) {
    lauf.fehler << "fahrtenbuch: " << text << "\n";
    return kNichtLesbar;
}

// Der Plan; brauchbar und nicht zu retten enden hier.
std::optional<int> planZeigen(const Lauf& lauf, const Rettungsplan& plan,
                              const Rettungsorte& orte) {
    lauf.aus << rettungsplanText(lauf.pfad, plan, orte);
    switch (plan.ergebnis) {
        case Rettungsplan::Ergebnis::brauchbar:
            return kBrauchbar;
        case Rettungsplan::Ergebnis::nichtRettbar:
            return kAbgelehnt;
        case Rettungsplan::Ergebnis::rettbar:
            break;
    }
    return std::nullopt;
}

// Laesst sich die Datei nicht beschreiben, zeigt es wenigstens, was zu tun waere.
int nurLesend(const Lauf& lauf, const std::error_code& schreibfehler) {
    Plattform& p = lauf.plattform;
    const std::string warum = p.systemText(schreibfehler);
    std::FILE* datei = nullptr;
    std::error_code code;
    std::string original;
    if (p.journalOeffnen(lauf.pfad, Zugriff::lesen, datei, code) != Oeffnung::geoeffnet) {
        return melden(lauf, "Datei " + zitiert(lauf.pfad) +
                                " laesst sich nicht lesen: " + p.systemText(code) + ".");
    }
    {
        // The inner block ends the life of the handle before planning starts; from then on only
        // the bytes in original are needed.
        const Dateigriff griff(p, datei);
        if (!alleBytesLesen(p, datei, original)) {
            return melden(lauf, "Datei " + zitiert(lauf.pfad) + " laesst sich nicht lesen.");
        }
    }
    const Rettungsplan plan = rettungPlanen(original);
    if (const std::optional<int> ende =
            planZeigen(lauf, plan, rettungsorteBestimmen(lauf.pfad, plan, lauf.jetzt))) {
        // Only a usable file ends here with success. A file that cannot be rescued also yields a
        // value, but it falls through like a rescuable one, because the failed write access
        // decides the return code.
        if (*ende == kBrauchbar) return *ende;
    }
    return melden(lauf, "Datei " + zitiert(lauf.pfad) + " laesst sich nicht beschreiben (" + warum +
                            "), etwa weil sie schreibgeschuetzt ist. Nichts geaendert.");
}

int eineDateiRetten(const Lauf& lauf) {
    Plattform& p = lauf.plattform;
    // Has to come before the opening: journalOeffnen can report angelegt in append mode, so a
    // mistyped path could otherwise leave a new file behind.
    if (!p.gibtEs(lauf.pfad)) {
        lesefehlerMelden(Lesestand::fehlt, lauf.pfad, {}, lauf.fehler);
        return kNichtLesbar;
    }
    std::FILE* datei = nullptr;
    std::error_code code;
    switch (p.journalOeffnen(lauf.pfad, Zugriff::lesenUndAnhaengen, datei, code)) {
        case Oeffnung::geoeffnet:
        case Oeffnung::angelegt:
            break;
        case Oeffnung::keineDatei:
            return melden(lauf, "Datei " + zitiert(lauf.pfad) + " ist keine gewoehnliche Datei.");
        case Oeffnung::gescheitert:
            return nurLesend(lauf, code);
    }
    // Lives to the end of the function and is handed on to rettungAusfuehren, so the question to
    // the user is also asked while the lock is held.
    Dateigriff sperre(p, datei);
    // Dieselbe Sperre wie die des Plug-ins: solange sie gehalten wird, schreibt kein Spiel.
    switch (p.sperren(datei, code)) {
        case Sperre::gesperrt:
            break;
        case Sperre::belegt:
            return melden(lauf, "Das Spiel laeuft noch: fuhrlog schreibt in " + zitiert(lauf.pfad) +
                                    ". Erst das Spiel beenden, dann noch einmal fahrtenbuch "
                                    "retten. Nichts geaendert.");
        case Sperre::gescheitert:
            return melden(lauf, "Datei " + zitiert(lauf.pfad) + " laesst sich nicht sperren: " +
                                    p.systemText(code) + ". Nichts geaendert.");
    }
    std::string original;
    if (!alleBytesLesen(p, datei, original)) {
        return melden(lauf, "Datei " + zitiert(lauf.pfad) + " laesst sich nicht lesen.");
    }
    const Rettungsplan plan = rettungPlanen(original);
    const Rettungsorte orte = rettungsorteBestimmen(lauf.pfad, plan, lauf.jetzt);
    // A value means there is nothing to carry out: kBrauchbar for an intact file, kAbgelehnt for
    // one beyond rescue. Only a rescuable plan reaches the question.
    if (const std::optional<int> ende = planZeigen(lauf, plan, orte)) return *ende;
    if (!bestaetigt(lauf.wahl, lauf.pfad, lauf.aus, lauf.ein, lauf.terminal)) return kAbgelehnt;
    std::string fehler;
    if (!rettungAusfuehren(p, sperre, lauf.pfad, original, plan, orte, fehler)) {
        return melden(lauf, konsolenSicher(fehler));
    }
    // The number named is the one after the last in the rescued file: with letzteNummer 41 the
    // text says 42.
    lauf.aus << "Gerettet: " << zitiert(lauf.pfad)
             << " besteht die Pruefung des Plug-ins; der naechste Start setzt es mit Nummer "
             << plan.amPfad.letzteNummer + 1 << " fort. Das Original liegt in "
             << zitiert(orte.kopie) << ".\n";
    return kBrauchbar;
}

}  // namespace

int rettenBefehl(const std::optional<std::string>& datei, const Rettungswahl& wahl,
                 std::ostream& aus, std::ostream& fehler, std::istream& ein, bool terminal,
                 Plattform& plattform, std::int64_t jetzt) {
    std::vector<std::string> pfade;
    if (datei) {
        pfade.push_back(*datei);
    } else {
        const std::vector<std::string> ueblich = ueblicheFahrtenbuecher();
        if (ueblich.empty()) {
            fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
            return kNichtLesbar;
        }
        for (const std::string& pfad : ueblich) {
            // Missing usual files are dropped silently here, so one game without a Fahrtenbuch
            // does not spoil the result of the other.
            if (plattform.gibtEs(pfad)) pfade.push_back(pfad);
        }
        if (pfade.empty()) {
            // Reads two entries by index, so a list that is not empty must hold at least two
            // paths.
            fehler << "fahrtenbuch: Kein Fahrtenbuch gefunden (gesucht: " << zitiert(ueblich[0])
                   << " und " << zitiert(ueblich[1]) << ").\n";
            return kNichtLesbar;
        }
    }
    int ergebnis = kBrauchbar;
    for (std::size_t i = 0; i < pfade.size(); ++i) {
        if (i > 0) aus << "\n";
        const Lauf lauf{pfade[i], wahl, aus, fehler, ein, terminal, plattform, jetzt};
        // The worst code wins and the loop goes on after a failure: 2 for the first file and 0 for
        // the second return 2.
        ergebnis = std::max(ergebnis, eineDateiRetten(lauf));
    }
    return ergebnis;
}

}  // namespace fuhrlog
