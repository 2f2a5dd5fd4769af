// Was am Ort des Fahrtenbuchs von der Plattform abhaengt; umgebung_posix.cpp und
// umgebung_windows.cpp setzen es um, CMake waehlt eine davon.
#pragma once

#include <string>
#include <string_view>

namespace fuhrlog {

// true, wenn die Variable gesetzt ist (auch leer); wert erhaelt dann ihren Inhalt.
bool umgebungsWert(const char* name, std::string& wert);

// Ein Pfad, der nicht vom aktuellen Ordner oder Laufwerk abhaengt.
bool istAbsolut(std::string_view pfad) noexcept;

// Trenner zwischen Benutzerordner, ".fuhrlog", "spiel" und Dateiname.
char pfadTrenner() noexcept;

}  // namespace fuhrlog
