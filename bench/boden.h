// Der Boden des Zuruecklesens, ohne Abhaengigkeit von einem System: die Datei in Stuecken von
// 1 MiB in einen immer selben Puffer an einer Seitengrenze lesen und jedes Zeilenende finden,
// sonst nichts. Unter Linux und unter wine derselbe Code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuhrlog::bench {

inline constexpr std::size_t kBodenStueck = std::size_t{1} << 20;

// Der Puffer fuer alle Laeufe, einmal angelegt und beruehrt; hinter ihm stehen noch
// kBodenPolster lesbare Bytes (fuer Parser, die ueber das Ende hinaus lesen).
inline constexpr std::size_t kBodenPolster = 64;
char* bodenPuffer();

// zeilen erhaelt die Zahl der Zeilenenden.
bool lesenUndZeilenenden(const std::string& pfad, std::uint64_t& zeilen);

}  // namespace fuhrlog::bench
