// Was der Wirt vom Betriebssystem braucht: die Befehlszeile und das Skript lesen, eine
// Bibliothek laden und entladen, Einstiegspunkte finden, Umgebungsvariablen fuer das Plug-in
// setzen. Texte und Pfade sind innen UTF-8. bibliothek_posix.cpp und bibliothek_windows.cpp
// setzen es um, CMake waehlt eine davon.
#pragma once

#include <string>
#include <vector>

namespace fuhrlog::wirt {

class Bibliothek {
  public:
    Bibliothek() = default;
    ~Bibliothek();
    Bibliothek(const Bibliothek&) = delete;
    Bibliothek& operator=(const Bibliothek&) = delete;

    // Laedt durch den Lader des Systems (dlopen bzw. LoadLibraryW); der Pfad geht sonst
    // unveraendert durch. Eine schon geladene Bibliothek wird vorher entladen.
    bool laden(const std::string& pfad, std::string& fehler);
    // true, wenn die Bibliothek danach nicht mehr im Prozess liegt. Bleibt sie (etwa weil das
    // System sie nicht mehr entladen will), beginnt ein neues Laden nicht von vorn.
    bool entladen() noexcept;
    bool geladen() const { return griff_ != nullptr; }
    // nullptr, wenn es das Symbol nicht gibt.
    void* symbol(const char* name) const noexcept;

  private:
    void* griff_ = nullptr;
    std::string pfad_;
};

// Die Argumente als UTF-8; unter Windows aus der breiten Befehlszeile, denn argv in der
// ANSI-Codepage machte aus einem kyrillischen Benutzerordner "C:\Users\????". false mit Grund
// in fehler, wenn sich eines nicht genau wiedergeben laesst.
bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente,
                    std::string& fehler);

// Die ganze Datei; false mit Grund in fehler (etwa ein Ordner).
bool dateiLesen(const std::string& pfad, std::string& inhalt, std::string& fehler);

// Fuer das Plug-in im selben Prozess. Unter wine der einzige Weg, USERPROFILE zu bestimmen:
// wine setzt es selbst aus seinem Praefix und reicht HOME nicht durch.
bool umgebungSetzen(const std::string& name, const std::string& wert);
bool umgebungEntfernen(const std::string& name);

// Die Ausgabe soll Byte fuer Byte vergleichbar sein: keine Zeilenendenumwandlung.
void ausgabeBinaer() noexcept;

// Wartet ungefaehr so lange; fuer langsames Abspielen beim Absturztest.
void warten(unsigned millisekunden) noexcept;

}  // namespace fuhrlog::wirt
