// Was am Betriebssystem haengt: Pfadtrenner und Einrichtung der Konsole.
// umgebung_posix.cpp und umgebung_windows.cpp setzen es um, CMake waehlt eine davon.
#pragma once

namespace fuhrlog {

// Trenner zwischen Benutzerordner, ".fuhrlog", "spiel" und Dateiname, wie das Plug-in ihn setzt.
char pfadTrenner();

// Ausgaben als UTF-8 und ohne Umwandlung der Zeilenenden.
void konsoleEinrichten();

}  // namespace fuhrlog
