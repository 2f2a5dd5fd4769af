// Zaehlt Namen aus einem oder zwei Teilen: Ladungen, Strecken aus Start und Ziel. Gesucht wird
// mit den Teilen selbst; kurze Teile, wie fast alle Orte und Ladungen, liegen als feste Woerter in
// einer flachen Tabelle. So baut keine Fahrt einen Schluessel, und gleich ist gleich ohne memcmp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fahrtenbuch/kern/ertraege.h"

namespace fuhrlog {

class Namenszaehler {
  public:
    // Die Nummer des Paars (0, 1, 2 ... in der Reihenfolge des ersten Auftretens) und sein Ertrag,
    // der im selben Eintrag liegt: wer ihn gleich fortschreibt, sucht nicht noch einmal. Der
    // Zeiger gilt bis zum naechsten zaehlen.
    struct Treffer {
        std::size_t nummer;
        Ertrag* ertrag;
    };
    Treffer zaehlen(std::string_view erster, std::string_view zweiter = {});

    // Die Zahl verschiedener Paare; jede Nummer liegt darunter.
    std::size_t paare() const { return paare_; }
    // Je Nummer der Name, die Teile mit trenner verbunden, und wie oft das Paar gezaehlt wurde.
    std::vector<std::string> namen(std::string_view trenner) const;
    std::vector<std::size_t> anzahlen() const;
    std::vector<Ertrag> ertraege() const;

    // Jeder Name mit seiner Zahl, zwei Teile mit trenner verbunden. Ergeben zwei Paare denselben
    // Namen, zaehlen sie als einer, wie der Leser ihn sieht.
    std::unordered_map<std::string, std::size_t> nachNamen(std::string_view trenner) const;

    // Teile bis zu dieser Laenge liegen als feste Woerter in der Tabelle.
    static constexpr std::size_t kKurz = 16;

  private:
    // Zwei kurze Teile, je zwei Woerter mit Nullen dahinter, und ihre Laengen: Gleichheit ist ein
    // Vergleich von Zahlen, ohne Verzweigung nach der Laenge.
    struct Kurzschluessel {
        std::uint64_t woerter[4] = {};
        std::uint64_t laengen = 0;
        bool operator==(const Kurzschluessel&) const = default;
    };
    struct Eintrag {
        Kurzschluessel schluessel;
        std::size_t anzahl = 0;
        std::size_t nummer = 0;
        Ertrag ertrag;
    };
    struct LangerEintrag {
        std::size_t anzahl = 0;
        std::size_t nummer = 0;
        Ertrag ertrag;
    };

    static std::uint64_t streuwert(const Kurzschluessel& schluessel);
    // Selten und ausserhalb des heissen Wegs.
    Treffer langZaehlen(std::string_view erster, std::string_view zweiter);
    Treffer neuerEintrag(std::size_t platz, const Kurzschluessel& schluessel);
    void platzSchaffen();

    std::vector<Eintrag> eintraege_;
    // Offene Adressierung: 0 ist frei, sonst der Index in eintraege_ plus 1. Die Groesse ist eine
    // Zweierpotenz und immer weniger als zur Haelfte belegt, also nie leer.
    std::vector<std::uint32_t> plaetze_ = std::vector<std::uint32_t>(64, 0);
    // Die seltenen Namen mit einem laengeren Teil, unter "Laenge des ersten:erster zweiter".
    std::unordered_map<std::string, LangerEintrag> lange_;
    std::size_t paare_ = 0;
    std::string langerSchluessel_;
};

}  // namespace fuhrlog
