// Ein Zeitraum aus --von und --bis: ganze Jahre, Monate oder Tage in einer Zeitzone, beide
// Grenzen eingeschlossen. Eine Fahrt gehoert dazu nach der Zeit ihres Abschlusses (Ablieferung
// oder Abbruch), eine offene oder eine ohne Abschluss nach der Zeit ihrer Annahme.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// Ein Kalendertag ohne Zone.
struct Kalendertag {
    int jahr = 1970;
    int monat = 1;
    int tag = 1;
};

// "2026", "2026-03" oder "2026-03-15": der erste und der letzte Tag dieses Zeitraums.
bool zeitangabeLesen(std::string_view text, Kalendertag& erster, Kalendertag& letzter);

// Der erste Augenblick (UTC) des Tages in zone: der frueheste, dessen Ortsdatum nicht vor tag
// liegt. Beginnt ein Tag wegen der Sommerzeit erst um 01:00, ist es dieser Augenblick.
std::int64_t tagesbeginn(const Kalendertag& tag, const Zeitzone& zone);

class Zeitraum {
  public:
    // Ohne Grenzen: jede Fahrt gehoert dazu.
    Zeitraum() = default;

    // von und bis wie auf der Befehlszeile, leer fuer keine Grenze. false mit deutscher Meldung,
    // die den falschen Wert nennt.
    static bool lesen(std::string_view von, std::string_view bis, const Zeitzone& zone,
                      Zeitraum& zeitraum, std::string& fehler);

    bool begrenzt() const { return ab_.has_value() || vor_.has_value(); }
    // Sekunden seit 1970 (UTC).
    bool enthaelt(std::int64_t zeit) const;
    // Eine Fahrt, deren massgebliche Zeit unlesbar ist, gehoert zu keinem begrenzten Zeitraum.
    bool enthaelt(const Fahrt& fahrt) const;
    // "01.03.2026 bis 31.03.2026", "ab 01.03.2026", "bis 31.03.2026"; leer ohne Grenzen.
    std::string beschreibung() const;

  private:
    std::optional<Kalendertag> erster_;
    std::optional<Kalendertag> letzter_;
    // Erster Augenblick im Zeitraum und erster danach.
    std::optional<std::int64_t> ab_;
    std::optional<std::int64_t> vor_;
};

}  // namespace fuhrlog
