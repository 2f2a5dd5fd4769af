// Fahrten auf einem zweiten Thread verarbeiten, waehrend der erste weiterliest: fuer die CSV
// kostet das Schreiben der Zeilen fast so viel wie das Lesen, nebeneinander dauert beides kaum
// laenger als das Lesen allein. Die Fahrten gehen in Stapeln hinueber, hoechstens einige
// unterwegs, damit der Speicher begrenzt bleibt; die Reihenfolge bleibt. Laesst sich kein Thread
// starten, verarbeitet aufnehmen() jede Fahrt sofort selbst.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

class Fahrtenband {
  public:
    // verarbeiten laeuft auf dem zweiten Thread, bis beenden() zurueckkehrt.
    explicit Fahrtenband(std::function<void(const Fahrt&)> verarbeiten);
    ~Fahrtenband();
    Fahrtenband(const Fahrtenband&) = delete;
    Fahrtenband& operator=(const Fahrtenband&) = delete;

    void aufnehmen(const Fahrt& fahrt);
    // Danach ist jede aufgenommene Fahrt verarbeitet.
    void beenden();

  private:
    struct Stapel {
        std::vector<Fahrt> fahrten;
        std::size_t anzahl = 0;
    };
    void abgeben();
    void arbeiten();

    static constexpr std::size_t kStapelgroesse = 1024;
    static constexpr std::size_t kUnterwegs = 4;

    std::function<void(const Fahrt&)> verarbeiten_;
    Stapel fuellend_;
    std::mutex schloss_;
    std::condition_variable signal_;
    std::deque<Stapel> voll_;
    std::vector<std::vector<Fahrt>> frei_;
    bool ende_ = false;
    bool beendet_ = false;
    std::thread arbeiter_;
};

}  // namespace fuhrlog
