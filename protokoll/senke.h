// Wohin der Schreiber eine fertige Zeile gibt.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace fuhrlog {

class Plattform;

class Senke {
  public:
    virtual ~Senke() = default;
    // true genau dann, wenn alle laenge Bytes geschrieben und auf dem Geraet sind.
    // Nach false koennen Teile der Bytes am Dateiende stehen.
    virtual bool schreiben(const char* daten, std::size_t laenge) = 0;
};

// Die Dateisenke uebernimmt datei und schliesst sie beim Zerstoeren. ordnerZumFestschreiben
// sind Ordner, deren Eintraege sich beim Oeffnen geaendert haben; sie werden vor der ersten
// Bestaetigung festgeschrieben. ordnerNachMoeglichkeit ebenso, nur zaehlt dort ein Fehler nicht:
// Eintraege, die ein frueherer, gescheiterter Versuch angelegt haben kann.
std::unique_ptr<Senke> dateiSenkeErzeugen(std::FILE* datei, Plattform& plattform,
                                          std::vector<std::string> ordnerZumFestschreiben,
                                          std::vector<std::string> ordnerNachMoeglichkeit = {});

}  // namespace fuhrlog
