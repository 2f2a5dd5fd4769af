// Zonen mit festen Regeln, unabhaengig von TZ und vom System: so haengen die Tests der Ortszeit
// nicht an der Zonendatenbank der Maschine.
#pragma once

#include <cstdint>

#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog::test {

class FesterVersatz final : public Zeitzone {
  public:
    explicit FesterVersatz(int minuten) : minuten_(minuten) {}
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        Ortszeit ort = utcZerlegen(sekunden + minuten_ * 60);
        ort.versatzMinuten = minuten_;
        return ort;
    }

  private:
    int minuten_;
};

// Wie Europe/Berlin im Jahr 2026: Sommerzeit vom 29.03. 01:00 UTC bis zum 25.10. 01:00 UTC.
class BerlinZone final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        const bool sommer = sekunden >= *zeitLesen("2026-03-29T01:00:00Z") &&
                            sekunden < *zeitLesen("2026-10-25T01:00:00Z");
        const int minuten = sommer ? 120 : 60;
        Ortszeit ort = utcZerlegen(sekunden + minuten * 60);
        ort.versatzMinuten = minuten;
        return ort;
    }
};

}  // namespace fuhrlog::test
