// Ein- und Ausgabe am Betriebssystem: Konsole, Befehlszeile und Ausgabedateien. Texte und Pfade
// sind innen UTF-8.
// ein_ausgabe_posix.cpp und ein_ausgabe_windows.cpp setzen es um, CMake waehlt eine davon.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace fuhrlog {

// Ausgaben als UTF-8 und ohne Umwandlung der Zeilenenden; unter Windows schreiben std::cout und
// std::cerr, die an einer Konsole haengen, ganze Zeilen breit, sonst erschienen Umlaute falsch.
void konsoleEinrichten();

// Die Argumente als UTF-8; unter Windows aus der breiten Befehlszeile, nicht aus argv in der
// ANSI-Codepage, die ein polnisches L mit Strich als "?" hergaebe. false mit Grund in fehler,
// wenn sich eines nicht genau wiedergeben laesst: es meinte sonst eine andere Datei.
bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente,
                    std::string& fehler);

// Binaer zum Schreiben ab dem Anfang; eine vorhandene Datei wird ueberschrieben, nicht erst
// geleert: ihre Seiten freizugeben kostete bei einem grossen Bericht mehr als das Schreiben.
// Danach kuerzt ausgabeAbschliessen sie auf das Geschriebene. nullptr bei Fehler.
std::FILE* zumSchreibenOeffnen(const std::string& pfad);
// Kuerzt eine gewoehnliche Datei auf das bis jetzt Geschriebene und schliesst sie; false, wenn
// eins davon scheitert.
bool ausgabeAbschliessen(std::FILE* datei);

// true, wenn beide Pfade bestehen und dieselbe Datei oder denselben Ordner meinen, gleich wie
// geschrieben (Verweise, Gross- und Kleinschreibung, 8.3-Namen): das System vergleicht.
bool dieselbeDatei(const std::string& a, const std::string& b);

}  // namespace fuhrlog
