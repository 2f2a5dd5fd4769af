// Der Datenblock des HTML-Berichts, Abschnitt fuer Abschnitt auf den Threads des Lesens: jeder
// sammelt die Fahrten seines Abschnitts und sucht ihre Namen. Die Namensnummern vergibt einer nach
// dem anderen in der Reihenfolge der Abschnitte, und zwar wer gerade einen Abschnitt ablegt, fuer
// alle, die der Reihe nach bereitliegen: niemand wartet auf einen frueheren, solange er noch
// einen freien Platz hat. Die Zeilen eines Abschnitts schreibt sein Thread, sobald die Nummern da
// sind.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "fahrtenbuch/befehle/abschnittswerk.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class Datenwerk : public Abschnittsarbeit {
  public:
    // daten und zone muessen das Werk ueberleben.
    Datenwerk(FahrtenDaten& daten, const Zeitzone& zone) : daten_(daten), zone_(zone) {}
    Datenwerk(const Datenwerk&) = delete;
    Datenwerk& operator=(const Datenwerk&) = delete;

    void vorbereiten(std::size_t threads) override;
    void abschnittBeginnt(std::size_t helfer, std::size_t nummer) override;
    void fahrt(std::size_t helfer, const Fahrt& fahrt) override;
    void abschnittFertig(std::size_t helfer, std::size_t nummer) override;
    void helferFertig(std::size_t helfer) override;

  private:
    // Die Fahrten eines Abschnitts, bis seine Zeilen geschrieben sind.
    struct Platz {
        FahrtenDaten::Stapel stapel;
        // Zuweisen statt neu anlegen: die Texte behalten ihren Speicher ueber alle Abschnitte.
        std::vector<Fahrt> fahrten;
        std::size_t anzahl = 0;
        enum class Stand { frei, fuellen, wartet, nummeriert } stand = Stand::frei;
    };
    struct Helfer {
        explicit Helfer(const Zeitzone& ortszeit) : fenster(ortszeit) {}
        FahrtenDaten::Zeitfenster fenster;
        std::array<Platz, 3> plaetze;
        Platz* aktuell = nullptr;
    };

    // Unter der Sperre: Nummern fuer alle, die der Reihe nach bereitliegen.
    void nummerieren();
    // Schreibt die Zeilen aller nummerierten Plaetze von h; mit warten auch die, die noch auf
    // ihre Nummern warten.
    void zeilenSchreiben(Helfer& h, bool warten);

    FahrtenDaten& daten_;
    const Zeitzone& zone_;
    std::deque<Helfer> helfer_;
    std::mutex schloss_;
    std::condition_variable nummeriert_;
    std::map<std::size_t, Platz*> bereit_;
    std::size_t naechster_ = 0;
};

}  // namespace fuhrlog
