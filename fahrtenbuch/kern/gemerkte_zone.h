// Eine Zeitzone, die sich die Wechsel einer anderen merkt, fuer alle Threads zugleich. Die Zone
// des Systems ist teuer (localtime_r um 0,5 us, hinter 2037 liest glibc die Regel jedes Mal neu)
// und haelt dabei eine Sperre fuer den ganzen Prozess: zwoelf Threads, die Monate und Tage
// umrechnen, warteten aufeinander. Hier fragt jedes Stueck von 2^24 Sekunden (gut ein halbes
// Jahr) die Zone einmal ab, danach rechnet jeder Thread ohne sie.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class GemerkteZone final : public Zeitzone {
  public:
    // zone muss diese Zone ueberleben und von mehreren Threads zugleich fragbar sein.
    explicit GemerkteZone(const Zeitzone& zone) : zone_(zone) {}
    GemerkteZone(const GemerkteZone&) = delete;
    GemerkteZone& operator=(const GemerkteZone&) = delete;

    Ortszeit zerlegen(std::int64_t sekunden) const override;

    // Nur Zeiten bis so weit um 1970 (gut 8.700 Jahre) merkt sie sich, also hoechstens 2^15
    // Stuecke; dahinter rechnet die Zone selbst.
    static constexpr std::int64_t kReichweite = std::int64_t{1} << 38;

  private:
    // Ab der Sekunde ab gilt der Versatz, bis zur naechsten Spanne.
    struct Spanne {
        std::int64_t ab;
        std::int64_t versatzSekunden;
        int versatzMinuten;
    };
    // Die Spannen eines Stuecks, aufsteigend; leer: dort rechnet die Zone selbst.
    using Stueck = std::vector<Spanne>;
    // Einmal gelesen, von dem Thread, der es zuerst braucht; wer es zugleich braucht, wartet.
    struct Eintrag {
        std::once_flag einmal;
        Stueck stueck;
    };

    const Stueck& gemerkt(std::int64_t nummer) const;
    Stueck stueckLesen(std::int64_t nummer) const;

    const Zeitzone& zone_;
    mutable std::shared_mutex schloss_;
    // unique_ptr: ein Eintrag bleibt, wo er ist, waehrend andere dazukommen.
    mutable std::unordered_map<std::int64_t, std::unique_ptr<Eintrag>> stuecke_;
};

}  // namespace fuhrlog
