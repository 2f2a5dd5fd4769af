// Eine Zeitzone, die sich die Wechsel einer anderen merkt, fuer alle Threads zugleich. Die Zone
// des Systems ist teuer (localtime_r um 0,5 us, hinter 2037 liest glibc die Regel jedes Mal neu)
// und haelt dabei eine Sperre fuer den ganzen Prozess: zwoelf Threads, die Monate und Tage
// umrechnen, warteten aufeinander. Hier fragt jedes Stueck von 2^24 Sekunden (gut ein halbes
// Jahr), nach dem die Threads mehr als ein paarmal fragen, die Zone einmal ab: an seinen Enden,
// einmal je Woche und beim Halbieren bis zur Sekunde eines Wechsels, rund 50 Fragen. Danach
// rechnet jeder ohne sie.
#pragma once

#include <atomic>
#include <cstddef>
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
    static constexpr int kStueckBits = 24;
    // Die ersten Fragen je Stueck beantwortet die Zone selbst: Zeiten weit auseinander (eine
    // falsche Uhr, die Proben ueber den Zeitraum einer Seite) fragen ein Stueck nur ein- oder
    // zweimal, und es zu merken kostete mehr. Mehr direkte Fragen bremsen die dichten Stuecke:
    // dort fragen zwoelf Threads zugleich.
    static constexpr std::uint64_t kDirekteFragen = 2;
    // Mehr Stuecke (gut 8.000 Jahre dicht an dicht, rund 3 MiB) merkt sie sich nicht; dahinter
    // rechnet die Zone selbst, so bleibt ein Fahrtenbuch mit Zeiten ueber Jahrtausende klein.
    static constexpr std::size_t kHoechstensStuecke = std::size_t{1} << 14;
    // Zeiten weiter von 1970 (gut 8.700 Jahre) rechnet die Zone ohnehin selbst.
    static constexpr std::int64_t kReichweite = std::int64_t{1} << 38;

    // zone muss diese Zone ueberleben und von mehreren Threads zugleich fragbar sein.
    explicit GemerkteZone(const Zeitzone& zone, std::uint64_t direkteFragen = kDirekteFragen,
                          std::size_t hoechstensStuecke = kHoechstensStuecke)
        : zone_(zone), direkteFragen_(direkteFragen), hoechstensStuecke_(hoechstensStuecke) {}
    GemerkteZone(const GemerkteZone&) = delete;
    GemerkteZone& operator=(const GemerkteZone&) = delete;

    Ortszeit zerlegen(std::int64_t sekunden) const override;

  private:
    // Ab der Sekunde ab gilt der Versatz, bis zur naechsten Spanne.
    struct Spanne {
        std::int64_t ab;
        std::int64_t versatzSekunden;
        int versatzMinuten;
    };
    // Die Spannen eines Stuecks, aufsteigend; leer: dort rechnet die Zone selbst.
    using Stueck = std::vector<Spanne>;
    // Gelesen von dem Thread, der es nach den direkten Fragen zuerst braucht; wer es zugleich
    // braucht, wartet. Scheitert das Lesen (kein Speicher), versucht es die naechste Frage neu.
    struct Eintrag {
        std::atomic<std::uint64_t> fragen{0};
        std::atomic<bool> gelesen{false};
        std::mutex schloss;
        Stueck stueck;
    };

    // nullptr: diese Frage beantwortet die Zone selbst.
    const Stueck* gemerkt(std::int64_t nummer) const;
    Stueck stueckLesen(std::int64_t nummer) const;

    const Zeitzone& zone_;
    const std::uint64_t direkteFragen_;
    const std::size_t hoechstensStuecke_;
    mutable std::shared_mutex schloss_;
    // unique_ptr: ein Eintrag bleibt, wo er ist, waehrend andere dazukommen.
    mutable std::unordered_map<std::int64_t, std::unique_ptr<Eintrag>> stuecke_;
};

}  // namespace fuhrlog
