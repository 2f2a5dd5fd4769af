// Was fahrtenbuch ohne Befehl (nach einem Doppelklick) vom Betriebssystem braucht: den Bericht
// im Standardprogramm zeigen und das Konsolenfenster offen halten. arbeitsplatz_posix.cpp und
// arbeitsplatz_windows.cpp setzen es um, CMake waehlt eine davon; Tests setzen eine eigene ein.
#pragma once

#include <string>

namespace fuhrlog {

class Arbeitsplatz {
  public:
    virtual ~Arbeitsplatz() = default;

    // Oeffnet die Datei im Standardprogramm (HTML: im Browser). false mit leerem fehler: das
    // System kann das hier nicht; false mit Text: der Versuch scheiterte.
    virtual bool zeigen(const std::string& pfad, std::string& fehler) = 0;

    // true, wenn das Programm sein Konsolenfenster allein hat, also per Doppelklick gestartet
    // wurde und das Fenster mit seinem Ende verschwindet.
    virtual bool eigeneKonsole() = 0;

    // Wartet auf einen Tastendruck im Konsolenfenster.
    virtual void aufTasteWarten() = 0;
};

// Der Arbeitsplatz des laufenden Systems.
Arbeitsplatz& systemArbeitsplatz();

}  // namespace fuhrlog
