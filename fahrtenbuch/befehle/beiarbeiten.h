// Was beim Lesen auf mehreren Threads neben den Zeilen einer CSV entsteht: die Statistik, die
// letzten Fahrten, und mehrere Arbeiten zugleich. Jede haelt je Thread ihr eigenes Teil und fuegt
// die Teile erst am Ende zusammen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "fahrtenbuch/befehle/abschnittswerk.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"
#include "fahrtenbuch/kern/zeitraum.h"

namespace fuhrlog {

// Gibt jede Fahrt an jede ihrer Arbeiten, in der Reihenfolge der Liste.
class Arbeitsgruppe : public Abschnittsarbeit {
  public:
    // Die Arbeiten muessen die Gruppe ueberleben.
    std::vector<Abschnittsarbeit*>& arbeiten() { return arbeiten_; }

    void vorbereiten(std::size_t threads) override;
    void abschnittBeginnt(std::size_t helfer, std::size_t nummer) override;
    void fahrt(std::size_t helfer, const Fahrt& fahrt) override;
    void abschnittFertig(std::size_t helfer, std::size_t nummer) override;
    void helferFertig(std::size_t helfer) override;

  private:
    std::vector<Abschnittsarbeit*> arbeiten_;
};

class Statistikarbeit : public Abschnittsarbeit {
  public:
    // zone muss die Arbeit ueberleben.
    explicit Statistikarbeit(const Zeitzone& zone) : zone_(zone) {}

    void vorbereiten(std::size_t threads) override;
    void fahrt(std::size_t helfer, const Fahrt& fahrt) override {
        teile_[helfer].statistik.aufnehmen(fahrt);
    }
    // Nach dem Lesen: dieselbe Zusammenfassung wie eine Statistik aller Fahrten.
    Zusammenfassung ergebnis() const;

  private:
    // Auf eigenen Cache-Zeilen, wie alles, was ein Thread je Fahrt schreibt.
    struct alignas(64) Teil {
        explicit Teil(const Zeitzone& zone) : statistik(zone) {}
        Statistik statistik;
    };

    const Zeitzone& zone_;
    // deque: eine Statistik bleibt, wo sie ist.
    std::deque<Teil> teile_;
};

// Die letzten hoechstens plaetze Fahrten wie LetzteFahrten. Beim Lesen zaehlt sie nur, wie viele
// Fahrten jeder Abschnitt hat; danach liest sie die letzten Abschnitte noch einmal, bis es genug
// sind. So kopiert keine der vielen Fahrten davor.
class Letztearbeit : public Abschnittsarbeit {
  public:
    explicit Letztearbeit(std::size_t plaetze) : plaetze_(plaetze) {}

    void vorbereiten(std::size_t threads) override;
    void abschnittBeginnt(std::size_t helfer, std::size_t nummer) override;
    void fahrt(std::size_t helfer, const Fahrt&) override { ++zaehler_[helfer].anzahl; }
    void abschnittFertig(std::size_t helfer, std::size_t nummer) override;

    // Nach dem Lesen, mit denselben Abschnitten und demselben zeitraum; false, wenn ein
    // Abschnitt sich nicht mehr lesen liess.
    bool nachlesen(const Lesefunktion& lesen, const std::vector<Abschnitt>& abschnitte,
                   const Zeitraum& zeitraum);
    // Die zuletzt gelesene zuerst.
    std::vector<Fahrt> neuesteZuerst() const { return letzte_.neuesteZuerst(); }
    std::size_t gesamt() const { return gesamt_; }

  private:
    // Je Thread eine eigene Cache-Zeile: Zaehler nebeneinander kosteten bei jeder Fahrt ein
    // Hin und Her zwischen den Kernen.
    struct alignas(64) Zaehler {
        std::size_t anzahl = 0;
    };

    std::size_t plaetze_;
    std::vector<Zaehler> zaehler_;
    std::mutex schloss_;
    // Je Abschnitt die Zahl seiner Fahrten im Zeitraum.
    std::map<std::size_t, std::size_t> jeAbschnitt_;
    LetzteFahrten letzte_{0};
    std::size_t gesamt_ = 0;
};

}  // namespace fuhrlog
