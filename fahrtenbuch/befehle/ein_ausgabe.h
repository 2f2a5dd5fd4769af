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

// Binaer zum Schreiben, eine vorhandene Datei wird ersetzt. nullptr bei Fehler.
std::FILE* zumSchreibenOeffnen(const std::string& pfad);

// true, wenn beide Pfade bestehen und dieselbe Datei oder denselben Ordner meinen, gleich wie
// geschrieben (Verweise, Gross- und Kleinschreibung, 8.3-Namen): das System vergleicht.
bool dieselbeDatei(const std::string& a, const std::string& b);

}  // namespace fuhrlog
