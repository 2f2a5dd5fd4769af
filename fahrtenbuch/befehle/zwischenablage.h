// Was ein Befehl erst ausgeben darf, wenn alles gelesen ist (eine CSV entsteht aus einem
// abgelehnten Fahrtenbuch nur mit --teilweise): bis zu einer Grenze im Speicher, darueber in einer
// namenlosen Zwischendatei, damit der Speicher auch bei Millionen von Zeilen klein bleibt.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace fuhrlog {

// Zum Schreiben und Lesen; verschwindet beim Schliessen. nullptr bei Fehler.
// zwischendatei_posix.cpp und zwischendatei_windows.cpp setzen es um, CMake waehlt eine davon.
std::FILE* zwischendateiOeffnen();

class Zwischenablage {
  public:
    explicit Zwischenablage(std::size_t grenze = std::size_t{1} << 20) : grenze_(grenze) {}
    ~Zwischenablage();
    Zwischenablage(const Zwischenablage&) = delete;
    Zwischenablage& operator=(const Zwischenablage&) = delete;

    // Hier anhaengen, danach ablegen() rufen.
    std::string& puffer() { return puffer_; }
    // Schreibt den Puffer in die Zwischendatei, sobald er die Grenze erreicht.
    void ablegen() {
        if (puffer_.size() >= grenze_) auslagern();
    }
    // false, wenn die Zwischendatei sich nicht anlegen oder schreiben liess.
    bool heil() const { return heil_; }
    // Gibt alles in der Reihenfolge des Anhaengens an schreiben, Stueck fuer Stueck; false, wenn
    // schreiben oder das Zuruecklesen scheitert.
    bool ausgeben(const std::function<bool(std::string_view)>& schreiben);

  private:
    void auslagern();

    std::size_t grenze_;
    std::string puffer_;
    std::FILE* datei_ = nullptr;
    bool heil_ = true;
};

}  // namespace fuhrlog
