// Die Grundlinien, an denen das Fahrtenbuch gemessen wird: was Datei lesen und JSON parsen
// bzw. eine Zeile dauerhaft schreiben mindestens kosten, ohne jede eigene Logik.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/boden.h"

namespace fuhrlog::bench {

// Liest die Datei ganz, sucht jedes Zeilenende und parst jede vollstaendige Zeile einmal mit
// nlohmann::json in einen Wert. zeilen erhaelt die Zahl der geparsten Objekte.
bool lesenUndParsen(const std::string& pfad, std::uint64_t& zeilen);

// Die ganze Datei in den Speicher; leer, wenn sie sich nicht lesen laesst.
std::string dateiInhalt(const std::string& pfad);

// Derselbe Kern ohne Datei: Zeilenenden suchen und jede vollstaendige Zeile einmal parsen.
std::uint64_t zeilenParsen(std::string_view inhalt);

// fwrite, fflush und fsync derselben Bytes, wie sie jede Zeile des Fahrtenbuchs kostet.
class RohesSchreiben {
  public:
    explicit RohesSchreiben(const std::string& pfad);
    ~RohesSchreiben();
    RohesSchreiben(const RohesSchreiben&) = delete;
    RohesSchreiben& operator=(const RohesSchreiben&) = delete;

    bool offen() const { return datei_ != nullptr; }
    bool schreiben(std::string_view zeile);

  private:
    std::FILE* datei_;
};

}  // namespace fuhrlog::bench
