// Die schmale Naht zum Betriebssystem. Die Logik des Fahrtenbuchs kennt nur diese Aufrufe;
// plattform_posix.cpp und plattform_windows.cpp setzen sie um, CMake waehlt eine davon.
// Tests schieben eigene Umsetzungen dazwischen, um Fehler an jeder Stelle auszuloesen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

namespace fuhrlog {

class Plattform {
  public:
    virtual ~Plattform() = default;

    // Binaer zum Anhaengen, anlegen wenn noetig, ohne Sperre fuer andere Prozesse.
    // nullptr bei Fehler.
    virtual std::FILE* anhaengenOeffnen(const std::string& pfad) noexcept = 0;
    // Anzahl der geschriebenen Bytes, wie fwrite.
    virtual std::size_t schreiben(std::FILE* datei, const char* daten,
                                  std::size_t laenge) noexcept = 0;
    // Puffer der C-Laufzeit an das Betriebssystem.
    virtual bool leeren(std::FILE* datei) noexcept = 0;
    // Daten der Datei auf das Geraet (_commit bzw. fsync).
    virtual bool festschreiben(std::FILE* datei) noexcept = 0;
    virtual void schliessen(std::FILE* datei) noexcept = 0;

    // false auch dann, wenn der Zustand sich nicht lesen laesst.
    virtual bool gibtEs(const std::string& pfad) noexcept = 0;
    virtual bool istOrdner(const std::string& pfad) noexcept = 0;
    // Genau eine Ebene; der Elternordner muss bestehen.
    virtual bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept = 0;
    // Macht die Eintraege eines Ordners dauerhaft. Wo das Dateisystem das selbst tut, true.
    virtual bool ordnerFestschreiben(const std::string& pfad) noexcept = 0;
    // Ganze Datei binaer; wirft nur std::bad_alloc.
    virtual bool ganzLesen(const std::string& pfad, std::string& inhalt) = 0;
    // Kuerzt auf laenge Bytes, ohne andere Prozesse auszusperren.
    virtual bool kuerzen(const std::string& pfad, std::uint64_t laenge,
                         std::error_code& fehler) noexcept = 0;

    // Eine gleichverteilte Zahl aus dem kryptografischen Zufall des Betriebssystems.
    virtual bool zufallsZahl(std::uint32_t& wert) noexcept = 0;

    // Meldungstext des Betriebssystems zu einem Fehlercode dieser Plattform.
    virtual std::string systemText(const std::error_code& fehler) = 0;
};

// Die echte Plattform; ohne eigenen Zustand.
Plattform& systemPlattform() noexcept;

}  // namespace fuhrlog
