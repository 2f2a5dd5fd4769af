// Die Zeilen einer CSV fuer das Fahrtenband: ein Thread allein kaeme mit dem Lesen nicht mit, also
// entstehen die Zeilen der Stapel reihum auf mehreren. In die Ablage kommen sie in der Reihenfolge
// der Stapel; wer einen Stapel fertig hat, wartet nicht auf die Reihe, sondern legt ihn ab, und
// wer gerade schreibt, nimmt alles mit, was der Reihe nach bereitliegt.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/fahrtenband.h"
#include "fahrtenbuch/befehle/zwischenablage.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/tageszone.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class Zeilenwerk {
  public:
    // zone und ablage muessen das Werk ueberleben; tabelle: die Form fuer Tabellenkalkulationen.
    Zeilenwerk(const Zeitzone& zone, bool tabelle, Zwischenablage& ablage);
    Zeilenwerk(const Zeilenwerk&) = delete;
    Zeilenwerk& operator=(const Zeilenwerk&) = delete;

    // Fuer das Fahrtenband; helfer Arbeiten, die sich die Stapel teilen.
    std::vector<Stapelarbeit> arbeiten(std::size_t helfer);
    // So viele Helfer, wie der Rechner hergibt, hoechstens einige.
    static std::size_t helferZahl();

  private:
    void zeilenSchreiben(const Fahrtenstapel& stapel, const TagesweiseZone& zone);
    void ablegen(std::size_t nummer, std::string text);

    const Zeitzone& zone_;
    bool tabelle_;
    Zwischenablage& ablage_;
    // Je Helfer eine Zone: TagesweiseZone merkt sich ihr Fenster und ist nicht fuer mehrere
    // Threads.
    std::vector<TagesweiseZone> zonen_;
    std::mutex schloss_;
    // Fertige Stapel, die noch nicht an der Reihe sind, und leere Texte mit Speicher.
    std::map<std::size_t, std::string> fertig_;
    std::vector<std::string> frei_;
    std::size_t naechster_ = 0;
    bool schreibt_ = false;
};

}  // namespace fuhrlog
