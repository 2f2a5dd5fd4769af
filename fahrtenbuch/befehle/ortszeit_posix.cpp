/*
 * Splits UTC seconds into local calendar fields with localtime_r and falls back to UTC where that
 * fails; callers share one constant zone object.
 */
#include <ctime>

#include "fahrtenbuch/befehle/ortszeit.h"

namespace fuhrlog {

namespace {

class RechnerZone final : public Zeitzone {
  public:
    // POSIX does not require localtime_r to read TZ itself, so the zone is loaded once here.
    RechnerZone() { ::tzset(); }

    Ortszeit zerlegen(std::int64_t sekunden) const override {
        const auto zeit = static_cast<std::time_t>(sekunden);
        std::tm teile{};
        // The cast back detects a time_t too narrow for the value.
        if (static_cast<std::int64_t>(zeit) != sekunden ||
            ::localtime_r(&zeit, &teile) == nullptr) {
            return utcZerlegen(sekunden);
        }
        Ortszeit ort;
        // tm_year counts from 1900 and tm_mon from 0: 126 and 2 become March 2026.
        ort.jahr = teile.tm_year + 1900;
        ort.monat = teile.tm_mon + 1;
        ort.tag = teile.tm_mday;
        ort.stunde = teile.tm_hour;
        ort.minute = teile.tm_min;
        ort.sekunde = teile.tm_sec;
        // tm_gmtoff is in seconds east of UTC, so 7200 gives 120.
        ort.versatzMinuten = static_cast<int>(teile.tm_gmtoff / 60);
        return ort;
    }
};

}  // namespace

const Zeitzone& rechnerZeitzone() {
    static const RechnerZone zone;
    return zone;
}

}  // namespace fuhrlog
