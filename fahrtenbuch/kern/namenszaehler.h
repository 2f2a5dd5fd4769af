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

namespace fuhrlog {

class Namenszaehler {
  public:
    void zaehlen(std::string_view erster, std::string_view zweiter = {});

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
    };

    static std::uint64_t streuwert(const Kurzschluessel& schluessel);
    // Selten und ausserhalb des heissen Wegs.
    void langZaehlen(std::string_view erster, std::string_view zweiter);
    void neuerEintrag(std::size_t platz, const Kurzschluessel& schluessel);
    void platzSchaffen();

    std::vector<Eintrag> eintraege_;
    // Offene Adressierung: 0 ist frei, sonst der Index in eintraege_ plus 1. Die Groesse ist eine
    // Zweierpotenz und immer weniger als zur Haelfte belegt, also nie leer.
    std::vector<std::uint32_t> plaetze_ = std::vector<std::uint32_t>(64, 0);
    // Die seltenen Namen mit einem laengeren Teil, unter "Laenge des ersten:erster zweiter".
    std::unordered_map<std::string, std::size_t> lange_;
    std::string langerSchluessel_;
};

}  // namespace fuhrlog
