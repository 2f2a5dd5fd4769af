// Zeiten des Fahrtenbuchs: das Plug-in schreibt UTC; gezeigt wird in einer Zeitzone, die der
// Aufrufer waehlt (die des Rechners oder UTC).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuhrlog {

struct Ortszeit {
    int jahr = 1970;
    int monat = 1;
    int tag = 1;
    int stunde = 0;
    int minute = 0;
    int sekunde = 0;
    // Abstand zu UTC in Minuten, oestlich positiv.
    int versatzMinuten = 0;
};

class Zeitzone {
  public:
    virtual ~Zeitzone() = default;
    virtual Ortszeit zerlegen(std::int64_t sekunden) const = 0;
};

class UtcZone final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override;
};

// Sekunden seit 1970 aus "JJJJ-MM-TTThh:mm:ssZ", wie das Plug-in sie schreibt; sonst leer.
std::optional<std::int64_t> zeitLesen(std::string_view text);

// Kalender von UTC, ohne Bibliothek und fuer jeden Wert von std::int64_t.
Ortszeit utcZerlegen(std::int64_t sekunden);
// Umkehrung: Sekunden seit 1970 der Kalenderangaben, ohne den Versatz anzusehen.
std::int64_t kalenderSekunden(const Ortszeit& zeit);

// "JJJJ-MM" der Zeit; "unbekannt" ausserhalb der Jahre 0 bis 9999.
std::string monatsSchluessel(const Ortszeit& zeit);

// "UTC", "UTC+1", "UTC-5", "UTC+5:30".
std::string versatzName(int versatzMinuten);

// Die Versaetze, die zwischen von und bis vorkommen, aufsteigend. Wechsel der Sommerzeit
// liegen Monate auseinander; eine Probe je Tag findet jeden.
std::vector<int> versaetzeImZeitraum(const Zeitzone& zone, std::int64_t von, std::int64_t bis);

// "UTC+1/UTC+2" aus den Versaetzen; "UTC" ohne.
std::string zonenName(const std::vector<int>& versaetze);

}  // namespace fuhrlog
