// Was am Betriebssystem haengt: die Einrichtung der Konsole.
// umgebung_posix.cpp und umgebung_windows.cpp setzen es um, CMake waehlt eine davon.
#pragma once

namespace fuhrlog {

// Ausgaben als UTF-8 und ohne Umwandlung der Zeilenenden.
void konsoleEinrichten();

}  // namespace fuhrlog
