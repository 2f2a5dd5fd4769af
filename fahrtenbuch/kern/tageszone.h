// Eine Zeitzone, die sich merkt, wie lange ihr Versatz gilt: fuer Millionen von Zeiten, die das
// System sonst jede einzeln umrechnen muesste (localtime_r kostet ein Vielfaches des Kalenders,
// hinter 2037 liest glibc bei jedem Aufruf die Regel der Zone neu).
#pragma once

#include <cstdint>

#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class TagesweiseZone final : public Zeitzone {
  public:
    // zone muss diese Zone ueberleben.
    explicit TagesweiseZone(const Zeitzone& zone) : zone_(zone) {}
    Ortszeit zerlegen(std::int64_t sekunden) const override;

  private:
    // false: um sekunden wechselt der Versatz oder hat Sekunden; das System rechnet selbst.
    bool fensterSetzen(std::int64_t sekunden) const;
    bool tagSetzen(std::int64_t tag) const;

    const Zeitzone& zone_;
    // Zwischen von_ und bis_ (UTC) gilt versatzMinuten_; leer, solange bis_ <= von_.
    mutable std::int64_t von_ = 0;
    mutable std::int64_t bis_ = 0;
    mutable int versatzMinuten_ = 0;
    // Der zuletzt gepruefte UTC-Tag mit einem Wechsel, damit er nicht je Zeit neu geprueft wird.
    mutable std::int64_t wechselTag_ = 0;
    mutable bool wechselBekannt_ = false;
};

}  // namespace fuhrlog
