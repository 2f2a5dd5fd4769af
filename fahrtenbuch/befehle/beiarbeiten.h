// Was beim Lesen auf mehreren Threads neben den Zeilen einer CSV entsteht: die Statistik, die
// letzten Fahrten, und mehrere Arbeiten zugleich. Jede haelt je Thread ihr eigenes Teil und fuegt
// die Teile erst am Ende zusammen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "fahrtenbuch/befehle/abschnittswerk.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"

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
    void fahrt(std::size_t helfer, const Fahrt& fahrt) override { teile_[helfer].aufnehmen(fahrt); }
    // Nach dem Lesen: dieselbe Zusammenfassung wie eine Statistik aller Fahrten.
    Zusammenfassung ergebnis() const;

  private:
    const Zeitzone& zone_;
    // deque: eine Statistik bleibt, wo sie ist.
    std::deque<Statistik> teile_;
};

// Die letzten hoechstens plaetze Fahrten wie LetzteFahrten, je Thread ein Ring; jede Fahrt merkt
// sich ihren Platz in der Reihenfolge des Lesens.
class Letztearbeit : public Abschnittsarbeit {
  public:
    explicit Letztearbeit(std::size_t plaetze) : plaetze_(plaetze) {}

    void vorbereiten(std::size_t threads) override;
    void abschnittBeginnt(std::size_t helfer, std::size_t nummer) override;
    void fahrt(std::size_t helfer, const Fahrt& fahrt) override;
    // Nach dem Lesen: die zuletzt gelesene zuerst.
    std::vector<Fahrt> neuesteZuerst() const;
    std::size_t gesamt() const;

  private:
    struct Ring {
        // Abschnitt und Zahl davor im Abschnitt, in einer Zahl.
        std::uint64_t platz = 0;
        std::vector<std::pair<std::uint64_t, Fahrt>> fahrten;
        std::size_t naechster = 0;
        std::size_t gesamt = 0;
    };

    std::size_t plaetze_;
    std::vector<Ring> ringe_;
};

}  // namespace fuhrlog
