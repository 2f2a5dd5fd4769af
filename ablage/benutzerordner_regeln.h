// Was am Benutzerordner von der Plattform abhaengt: die Umgebungsvariable, die ihn nennt, und die
// Regeln seines Pfades. benutzerordner_regeln_posix.cpp und benutzerordner_regeln_windows.cpp
// setzen es um, CMake waehlt eine davon.
#pragma once

#include <string>
#include <string_view>

namespace fuhrlog {

enum class Umgebungswert {
    fehlt,
    gesetzt,  // auch leer; wert haelt den Inhalt
    // Gesetzt, aber nicht genau als UTF-8 wiederzugeben: zaehlt als gesetzt, damit kein anderer
    // Wert an seine Stelle tritt.
    unlesbar,
};

Umgebungswert umgebungsWert(const char* name, std::string& wert);

// Ein Pfad, der nicht vom aktuellen Ordner oder Laufwerk abhaengt.
bool istAbsolut(std::string_view pfad) noexcept;

// Trenner zwischen Benutzerordner, ".fuhrlog", "spiel" und Dateiname.
char pfadTrenner() noexcept;

}  // namespace fuhrlog
