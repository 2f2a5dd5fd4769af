// Die Ausgabedatei von csv und html und der Bericht ohne Befehl.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fuhrlog {

// true, wenn a und b dieselbe Datei meinen; fehlt eine, nach der Schreibweise ohne . und ..
bool gleicherOrt(const std::string& a, const std::string& b);

// fahrtenbuch liest Fahrtenbuecher nur: false mit Meldung in fehler, wenn pfad eines der
// gelesenen (eingaben) ist, eines der beiden des Plug-ins, im Ordner der Fahrtenbuecher liegt
// oder eine Datei ist, deren erste Zeile ein Datensatz eines Fahrtenbuchs ist.
bool ausgabeErlaubt(const std::string& pfad, const std::vector<std::string>& eingaben,
                    std::ostream& fehler);

// Schreibt inhalt nach pfad; false mit Meldung in fehler, auch wenn nur das Schliessen scheitert.
bool ausgabeSchreiben(const std::string& pfad, std::string_view inhalt, std::ostream& fehler);
// Dasselbe fuer einen Inhalt, den erzeugen Stueck fuer Stueck an sein Ziel gibt; erzeugen gibt
// false zurueck, sobald das Ziel es tut.
using Stueckziel = std::function<bool(std::string_view)>;
bool ausgabeSchreiben(const std::string& pfad,
                      const std::function<bool(const Stueckziel&)>& erzeugen, std::ostream& fehler);

}  // namespace fuhrlog
