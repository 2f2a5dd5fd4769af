// Eine Zone mit festem Abstand zu UTC, unabhaengig von TZ und vom System: so haengen die Tests
// der Ortszeit nicht an der Zonendatenbank der Maschine.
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

}  // namespace fuhrlog::test
