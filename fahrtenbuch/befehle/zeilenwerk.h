// Die Zeilen einer CSV, Abschnitt fuer Abschnitt auf den Threads des Lesens: jeder schreibt die
// Zeilen seines Abschnitts in einen eigenen Text. Ausgegeben wird in der Reihenfolge der
// Abschnitte; wer einen fertig hat, legt ihn ab, und wer gerade ausgibt, nimmt alles mit, was der
// Reihe nach bereitliegt. Ein Thread beginnt einen Abschnitt erst, wenn nur wenige vor ihm noch
// auf die Ausgabe warten: so bleibt der Speicher klein.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/abschnittswerk.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/kern/tageszone.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class Zeilenwerk : public Abschnittsarbeit {
  public:
    // zone und schreiben muessen das Werk ueberleben; tabelle: die Form fuer
    // Tabellenkalkulationen. schreiben wird nie von zwei Threads zugleich gerufen.
    Zeilenwerk(const Zeitzone& zone, bool tabelle, const Schreibziel& schreiben);
    Zeilenwerk(const Zeilenwerk&) = delete;
    Zeilenwerk& operator=(const Zeilenwerk&) = delete;

    void vorbereiten(std::size_t threads) override;
    void abschnittBeginnt(std::size_t helfer, std::size_t nummer) override;
    void fahrt(std::size_t helfer, const Fahrt& fahrt) override;
    void abschnittFertig(std::size_t helfer, std::size_t nummer) override;

    // false, sobald schreiben einmal scheiterte; danach wird nichts mehr geschrieben.
    bool heil() const { return heil_; }

  private:
    // Auf eigenen Cache-Zeilen: jede Zeile schreibt in text.
    struct alignas(64) Helfer {
        explicit Helfer(const Zeitzone& ortszeit) : zone(ortszeit) {}
        // Merkt sich sein Fenster und ist nicht fuer mehrere Threads.
        TagesweiseZone zone;
        std::string text;
    };

    const Zeitzone& zone_;
    bool tabelle_;
    const Schreibziel& schreiben_;
    std::vector<Helfer> helfer_;
    std::mutex schloss_;
    std::condition_variable geschrieben_;
    // Fertige Abschnitte, die noch nicht an der Reihe sind, und leere Texte mit Speicher.
    std::map<std::size_t, std::string> fertig_;
    std::vector<std::string> frei_;
    std::size_t naechster_ = 0;
    std::size_t voraus_ = 1;
    bool schreibt_ = false;
    bool heil_ = true;
};

}  // namespace fuhrlog
