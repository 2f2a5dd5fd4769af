// Ein Dateisystem im Speicher, das auseinanderhaelt, was nur geschrieben und was festgeschrieben
// ist, und einen Stromausfall nachstellt: unbestaetigte Bytes fallen weg oder bleiben als
// beliebiger Anfang erhalten, nicht festgeschriebene Ordnereintraege fallen weg oder bleiben.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protokoll/plattform.h"

namespace fuhrlog::test {

struct Dateisystem {
    struct Eintrag {
        bool ordner = false;
        // Was ein Leser jetzt saehe: im Betriebssystem, nicht mehr im Puffer der C-Laufzeit.
        std::string inhalt;
        // So viele Bytes vom Anfang sind auf dem Geraet.
        std::size_t fest = 0;
        // Der Eintrag im Elternordner ist auf dem Geraet.
        bool eintragFest = false;
    };
    // Pfade genau so, wie das Fahrtenbuch sie uebergibt; "/" gibt es immer.
    std::map<std::string, Eintrag> eintraege;
};

struct Absturz {
    // Von den unbestaetigten Bytes jeder Datei bleibt dieser Anfang (hoechstens alle).
    std::size_t behalteneBytes = 0;
    // Nicht festgeschriebene Eintraege fallen weg, samt allem darunter.
    bool eintraegeVerlieren = true;
};

// Was nach dem Absturz wieder auftaucht; alles Uebrige gilt dann als auf dem Geraet.
Dateisystem nachAbsturz(const Dateisystem& vorher, const Absturz& absturz);

// Die groesste Zahl unbestaetigter Bytes einer Datei.
std::size_t unbestaetigteBytes(const Dateisystem& system);

class StromausfallPlattform final : public Plattform {
  public:
    explicit StromausfallPlattform(Dateisystem anfang = {});

    // Legt einen festgeschriebenen Ordner samt Eltern an (die Umgebung vor dem Test).
    void ordnerVorhanden(const std::string& pfad);
    const Dateisystem& system() const { return system_; }
    // Zustand nach jedem Aufruf der Naht, wenn mitschneiden eingeschaltet ist; Eintrag 0 ist
    // der Zustand beim Einschalten.
    void mitschneiden() {
        mitschnitt_ = true;
        schnitte_ = {system_};
    }
    const std::vector<Dateisystem>& schnitte() const { return schnitte_; }
    std::size_t aufrufe() const { return aufrufe_; }

    Oeffnung journalOeffnen(const std::string& pfad, Zugriff zugriff, std::FILE*& datei,
                            std::error_code& fehler) noexcept override;
    bool lesen(std::FILE* datei, std::uint64_t versatz, char* puffer, std::size_t laenge,
               std::size_t& gelesen) noexcept override;
    bool groesse(std::FILE* datei, std::uint64_t& bytes) noexcept override;
    // Nur ein Prozess sieht dieses Dateisystem: es gibt keinen zweiten Schreiber.
    Sperre sperren(std::FILE*, std::error_code&) noexcept override { return Sperre::gesperrt; }
    bool kuerzen(std::FILE* datei, std::uint64_t laenge, std::error_code& fehler) noexcept override;
    std::size_t schreiben(std::FILE* datei, const char* daten,
                          std::size_t laenge) noexcept override;
    bool leeren(std::FILE* datei) noexcept override;
    bool festschreiben(std::FILE* datei) noexcept override;
    void schliessen(std::FILE* datei) noexcept override;
    bool gibtEs(const std::string& pfad) noexcept override;
    bool istOrdner(const std::string& pfad) noexcept override;
    bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept override;
    bool ordnerFestschreiben(const std::string& pfad) noexcept override;
    // Was ein Leser jetzt in der Datei saehe; leer, wenn es sie nicht gibt.
    std::string inhalt(const std::string& pfad) const;
    bool zufallsZahl(std::uint32_t& wert) noexcept override;
    std::string systemText(const std::error_code& fehler) override;

  private:
    struct Offen {
        std::string pfad;
        // Puffer der C-Laufzeit: weg bei jedem Absturz des Prozesses.
        std::string puffer;
    };

    Offen* offen(std::FILE* datei);
    Dateisystem::Eintrag* datei(const std::string& pfad);
    void gezaehlt() noexcept;

    Dateisystem system_;
    std::map<std::uintptr_t, Offen> offene_;
    std::uintptr_t naechsteNummer_ = 1;
    std::uint32_t zufall_ = 0x2545f491u;
    std::size_t aufrufe_ = 0;
    std::vector<Dateisystem> schnitte_;
    bool mitschnitt_ = false;
};

}  // namespace fuhrlog::test
