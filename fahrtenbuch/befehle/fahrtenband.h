// Fahrten auf weiteren Threads verarbeiten, waehrend der erste weiterliest: Statistik, Datenblock
// und CSV-Zeilen kosten zusammen mehr als das Lesen, nebeneinander dauert alles kaum laenger als
// das Lesen allein. Die Fahrten gehen in Stapeln hinueber, hoechstens einige unterwegs, damit der
// Speicher begrenzt bleibt. Jede Arbeit hat ihren Thread und sieht jeden Stapel in der
// Reihenfolge des Lesens. Laesst sich ein Thread nicht starten, erledigt der erste alle Arbeiten
// selbst, Stapel fuer Stapel in derselben Reihenfolge.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

struct Fahrtenstapel {
    const Fahrt* fahrten = nullptr;
    std::size_t anzahl = 0;
    // Zaehlt ab 0 in der Reihenfolge des Lesens.
    std::size_t nummer = 0;
};

// Was ein Thread des Bands tut: tun fuer jeden Stapel, oder geteilt mit anderen fuer jeden
// jeder-ten ab dem ab-ten. Ein Thread wacht nur fuer seine Stapel auf.
struct Stapelarbeit {
    std::function<void(const Fahrtenstapel&)> tun;
    std::size_t jeder = 1;
    std::size_t ab = 0;

    bool nimmt(std::size_t nummer) const { return nummer % jeder == ab; }
};

// Eine Arbeit, die jede Fahrt einzeln nimmt.
Stapelarbeit jedeFahrt(std::function<void(const Fahrt&)> verarbeiten);

class Fahrtenband {
  public:
    // Jede Arbeit laeuft auf ihrem Thread, bis beenden() zurueckkehrt; jeder Stapel muss von
    // mindestens einer genommen werden.
    explicit Fahrtenband(std::vector<Stapelarbeit> arbeiten);
    explicit Fahrtenband(std::function<void(const Fahrt&)> verarbeiten);
    ~Fahrtenband();
    Fahrtenband(const Fahrtenband&) = delete;
    Fahrtenband& operator=(const Fahrtenband&) = delete;

    void aufnehmen(const Fahrt& fahrt) {
        // Zuweisen statt neu anlegen: die Texte behalten ihren Speicher ueber alle Stapel.
        Platz& platz = plaetze_[gefuellt_ % kPlaetze];
        platz.fahrten[platz.anzahl++] = fahrt;
        if (platz.anzahl == kStapelgroesse) abgeben();
    }
    // Danach ist jede aufgenommene Fahrt von jeder Arbeit verarbeitet.
    void beenden();

    static constexpr std::size_t kStapelgroesse = 1024;

  private:
    struct Platz {
        std::vector<Fahrt> fahrten;
        std::size_t anzahl = 0;
        // Arbeiten, die diesen Stapel noch nicht fertig haben; 0: frei zum Fuellen.
        std::size_t ausstehend = 0;
    };
    void starten();
    void anhalten();
    void abgeben();
    void arbeiten(std::size_t welche);

    static constexpr std::size_t kPlaetze = 6;

    std::vector<Stapelarbeit> arbeiten_;
    std::vector<Platz> plaetze_;
    // Stapel, die schon abgegeben sind; der naechste fuellt plaetze_[gefuellt_ % kPlaetze].
    std::size_t gefuellt_ = 0;
    std::mutex schloss_;
    // Je Arbeit: ein Stapel fuer sie ist da.
    std::vector<std::condition_variable> neu_;
    std::condition_variable frei_;
    bool ende_ = false;
    bool beendet_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace fuhrlog
