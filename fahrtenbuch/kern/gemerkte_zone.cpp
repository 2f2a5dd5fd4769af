#include "fahrtenbuch/kern/gemerkte_zone.h"

#include <algorithm>

namespace fuhrlog {

namespace {

constexpr std::int64_t kStueck = std::int64_t{1} << GemerkteZone::kStueckBits;
constexpr std::int64_t kWoche = 7 * 86400;

// Was die Zone zu einer Sekunde sagt, als Versatz. genau: die Ortszeit ist UTC plus dieser
// Versatz; eine Schaltsekunde (23:59:60) ist es nicht, dann merkt sich das Stueck nichts.
struct Zustand {
    std::int64_t versatzSekunden = 0;
    int versatzMinuten = 0;
    bool genau = false;

    bool gleich(const Zustand& anderer) const {
        return versatzSekunden == anderer.versatzSekunden &&
               versatzMinuten == anderer.versatzMinuten;
    }
};

Zustand zustand(const Zeitzone& zone, std::int64_t sekunden) {
    const Ortszeit ort = zone.zerlegen(sekunden);
    Zustand z;
    z.versatzSekunden = kalenderSekunden(ort) - sekunden;
    z.versatzMinuten = ort.versatzMinuten;
    const Ortszeit nachgerechnet = utcZerlegen(sekunden + z.versatzSekunden);
    z.genau = ort.jahr == nachgerechnet.jahr && ort.monat == nachgerechnet.monat &&
              ort.tag == nachgerechnet.tag && ort.stunde == nachgerechnet.stunde &&
              ort.minute == nachgerechnet.minute && ort.sekunde == nachgerechnet.sekunde;
    return z;
}

}  // namespace

// Eine Probe je Woche und dazwischen halbieren, wo sich der Versatz aendert: Wechsel liegen
// Monate auseinander (dieselbe Annahme wie die Tagesfenster). Wechsel, die sich binnen einer
// Woche aufheben, sieht keine Probe; mehrere zwischen zwei Proben findet das Halbieren nur, wenn
// keiner zu einem Versatz davor zurueckkehrt.
GemerkteZone::Stueck GemerkteZone::stueckLesen(std::int64_t nummer) const {
    const std::int64_t anfang = nummer * kStueck;
    const std::int64_t letzte = anfang + kStueck - 1;
    Zustand vorher = zustand(zone_, anfang);
    if (!vorher.genau) return {};
    Stueck stueck{{anfang, vorher.versatzSekunden, vorher.versatzMinuten}};
    for (std::int64_t probe = anfang; probe < letzte;) {
        const std::int64_t weiter = std::min(probe + kWoche, letzte);
        const Zustand dort = zustand(zone_, weiter);
        if (!dort.genau) return {};
        std::int64_t bekannt = probe;
        while (!dort.gleich(vorher)) {
            // Bei bekannt gilt vorher, bei neu nicht mehr: der erste Wechsel liegt in (bekannt,
            // neu].
            std::int64_t neu = weiter;
            Zustand danach = dort;
            while (neu - bekannt > 1) {
                const std::int64_t mitte = bekannt + (neu - bekannt) / 2;
                const Zustand z = zustand(zone_, mitte);
                if (!z.genau) return {};
                if (z.gleich(vorher)) {
                    bekannt = mitte;
                } else {
                    neu = mitte;
                    danach = z;
                }
            }
            stueck.push_back({neu, danach.versatzSekunden, danach.versatzMinuten});
            vorher = danach;
            bekannt = neu;
        }
        probe = weiter;
    }
    return stueck;
}

const GemerkteZone::Stueck* GemerkteZone::gemerkt(std::int64_t nummer) const {
    Eintrag* eintrag = nullptr;
    {
        std::shared_lock<std::shared_mutex> lesen(schloss_);
        const auto stelle = stuecke_.find(nummer);
        if (stelle != stuecke_.end()) eintrag = stelle->second.get();
    }
    if (eintrag == nullptr) {
        std::unique_lock<std::shared_mutex> schreiben(schloss_);
        const auto stelle = stuecke_.find(nummer);
        if (stelle != stuecke_.end()) {
            eintrag = stelle->second.get();
        } else {
            if (stuecke_.size() >= hoechstensStuecke_) return nullptr;
            eintrag = stuecke_.emplace(nummer, std::make_unique<Eintrag>()).first->second.get();
        }
    }
    if (eintrag->gelesen.load(std::memory_order_acquire)) return &eintrag->stueck;
    if (eintrag->fragen.fetch_add(1, std::memory_order_relaxed) < direkteFragen_) return nullptr;
    // Ausserhalb der Sperre der Tabelle: die Zone ist langsam, und wer andere Stuecke braucht,
    // liest weiter. Kein call_once: mit den Threads von mingw haengt es nach einer Ausnahme.
    std::lock_guard<std::mutex> sperre(eintrag->schloss);
    if (!eintrag->gelesen.load(std::memory_order_relaxed)) {
        eintrag->stueck = stueckLesen(nummer);
        eintrag->gelesen.store(true, std::memory_order_release);
    }
    return &eintrag->stueck;
}

Ortszeit GemerkteZone::zerlegen(std::int64_t sekunden) const {
    if (sekunden < -kReichweite || sekunden >= kReichweite) return zone_.zerlegen(sekunden);
    const Stueck* gemerktes = gemerkt(sekunden >> kStueckBits);
    if (gemerktes == nullptr || gemerktes->empty()) return zone_.zerlegen(sekunden);
    const Stueck& stueck = *gemerktes;
    // Die letzte Spanne, die bei oder vor sekunden beginnt; die erste beginnt am Anfang.
    const auto danach =
        std::upper_bound(stueck.begin() + 1, stueck.end(), sekunden,
                         [](std::int64_t zeit, const Spanne& spanne) { return zeit < spanne.ab; });
    const Spanne& spanne = *(danach - 1);
    Ortszeit ort = utcZerlegen(sekunden + spanne.versatzSekunden);
    ort.versatzMinuten = spanne.versatzMinuten;
    return ort;
}

}  // namespace fuhrlog
