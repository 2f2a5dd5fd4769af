// Der Datenblock des HTML-Berichts, Abschnitt fuer Abschnitt auf den Threads des Lesens: jeder
// sammelt die Fahrten seines Abschnitts und sucht ihre Namen; nur das Vergeben der Namensnummern
// geschieht einer nach dem anderen, in der Reihenfolge der Abschnitte.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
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

  private:
    struct Helfer {
        explicit Helfer(const Zeitzone& ortszeit) : fenster(ortszeit) {}
        FahrtenDaten::Zeitfenster fenster;
        FahrtenDaten::Stapel stapel;
        // Zuweisen statt neu anlegen: die Texte behalten ihren Speicher ueber alle Abschnitte.
        std::vector<Fahrt> fahrten;
        std::size_t anzahl = 0;
    };

    FahrtenDaten& daten_;
    const Zeitzone& zone_;
    std::deque<Helfer> helfer_;
    std::mutex schloss_;
    std::condition_variable dran_;
    std::size_t naechster_ = 0;
};

}  // namespace fuhrlog
