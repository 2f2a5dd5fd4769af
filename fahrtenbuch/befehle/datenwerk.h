// Der Datenblock des HTML-Berichts, Abschnitt fuer Abschnitt auf den Threads des Lesens: jeder
// merkt die Zeilen seines Abschnitts vor, ohne die Nummern ihrer Namen. Die Namensnummern vergibt
// einer nach dem anderen in der Reihenfolge der Abschnitte, und zwar wer gerade einen Abschnitt
// ablegt, fuer alle, die der Reihe nach bereitliegen: niemand wartet auf einen frueheren, solange
// er noch einen freien Platz hat. Die Zeilen eines Abschnitts schreibt sein Thread, sobald die
// Nummern da sind. Mit einem Ziel gehen die Zeilen der Reihe nach gleich dorthin, statt im Speicher
// zu bleiben.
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
    // daten, zone und ziel muessen das Werk ueberleben; ziel wird nie von zwei Threads zugleich
    // gerufen.
    Datenwerk(FahrtenDaten& daten, const Zeitzone& zone, const Schreibziel* ziel = nullptr)
        : daten_(daten), zone_(zone), ziel_(ziel) {}
    Datenwerk(const Datenwerk&) = delete;
    Datenwerk& operator=(const Datenwerk&) = delete;

    void vorbereiten(std::size_t threads) override;
    void abschnittBeginnt(std::size_t helfer, std::size_t nummer) override;
    void fahrt(std::size_t helfer, const Fahrt& fahrt) override;
    void abschnittFertig(std::size_t helfer, std::size_t nummer) override;
    void helferFertig(std::size_t helfer) override;

    // false, sobald das Ziel einmal scheiterte; danach geht nichts mehr hin.
    bool heil() const { return heil_; }

  private:
    // Die vorgemerkten Zeilen eines Abschnitts, bis sie geschrieben sind.
    struct Platz {
        FahrtenDaten::Stapel stapel;
        std::size_t nummer = 0;
        enum class Stand { frei, fuellen, wartet, nummeriert } stand = Stand::frei;
    };
    // Auf eigenen Cache-Zeilen: jede Fahrt schreibt in ihren Platz.
    struct alignas(64) Helfer {
        explicit Helfer(const Zeitzone& ortszeit) : fenster(ortszeit) {}
        FahrtenDaten::Zeitfenster fenster;
        std::array<Platz, 4> plaetze;
        Platz* aktuell = nullptr;
    };

    // Unter der Sperre: Nummern fuer alle, die der Reihe nach bereitliegen.
    void nummerieren();
    // Schreibt die Zeilen aller nummerierten Plaetze von h; mit warten auch die, die noch auf
    // ihre Nummern warten.
    void zeilenSchreiben(Helfer& h, bool warten);
    // Die Zeilen des Abschnitts nummer sind fertig; mit einem Ziel gehen alle, die der Reihe
    // nach fertig sind, dorthin.
    void zeilenFertig(std::size_t nummer, FahrtenDaten::Stapel& stapel);

    FahrtenDaten& daten_;
    const Zeitzone& zone_;
    std::deque<Helfer> helfer_;
    std::mutex schloss_;
    std::condition_variable nummeriert_;
    const Schreibziel* ziel_;
    std::map<std::size_t, Platz*> bereit_;
    std::size_t naechster_ = 0;
    // Abschnitte mit fertigen Zeilen, die noch nicht an der Reihe sind.
    std::map<std::size_t, std::string*> geschrieben_;
    std::size_t ausgegeben_ = 0;
    bool gibtAus_ = false;
    bool heil_ = true;
};

}  // namespace fuhrlog
