// Eine Zeitzone, die sich den Versatz je UTC-Tag merkt: fuer Millionen von Zeiten, die das System
// sonst jede einzeln umrechnen muesste (localtime_r kostet ein Vielfaches des Kalenders).
#pragma once

#include <array>
#include <cstdint>

#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class TagesweiseZone final : public Zeitzone {
  public:
    // zone muss diese Zone ueberleben.
    explicit TagesweiseZone(const Zeitzone& zone) : zone_(zone) {}
    Ortszeit zerlegen(std::int64_t sekunden) const override;

  private:
    struct Tag {
        std::int64_t nummer = 0;
        bool bekannt = false;
        // Der Versatz gilt vom Anfang bis zum Ende des Tages.
        bool gleichbleibend = false;
        int versatzMinuten = 0;
    };
    const Tag& tag(std::int64_t nummer) const;

    const Zeitzone& zone_;
    // Annahme und Abschluss liegen meist am selben oder am naechsten Tag: zwei Plaetze.
    mutable std::array<Tag, 2> tage_{};
};

}  // namespace fuhrlog
