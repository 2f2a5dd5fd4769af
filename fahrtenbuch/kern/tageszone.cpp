#include "fahrtenbuch/kern/tageszone.h"

namespace fuhrlog {

namespace {

constexpr std::int64_t kTag = 86400;
constexpr std::int64_t kWoche = 7 * kTag;

std::int64_t tagesnummer(std::int64_t sekunden) {
    return sekunden / kTag - (sekunden % kTag < 0 ? 1 : 0);
}

bool gleicheUhrzeit(const Ortszeit& a, const Ortszeit& b) {
    return a.jahr == b.jahr && a.monat == b.monat && a.tag == b.tag && a.stunde == b.stunde &&
           a.minute == b.minute && a.sekunde == b.sekunde;
}

}  // namespace

// Gleicher Versatz am Anfang und am Ende heisst: kein Wechsel an diesem Tag, denn keine Zone
// wechselt zweimal am Tag (dieselbe Annahme wie versaetzeImZeitraum). Ein Versatz mit Sekunden
// (Ortszeiten vor 1900) passt nicht in Minuten; dann rechnet das System jede Zeit selbst.
bool TagesweiseZone::tagSetzen(std::int64_t tag) const {
    if (wechselBekannt_ && wechselTag_ == tag) return false;
    const std::int64_t anfang = tag * kTag;
    const Ortszeit erste = zone_.zerlegen(anfang);
    const Ortszeit letzte = zone_.zerlegen(anfang + kTag - 1);
    if (erste.versatzMinuten != letzte.versatzMinuten ||
        !gleicheUhrzeit(erste, utcZerlegen(anfang + std::int64_t{erste.versatzMinuten} * 60))) {
        wechselTag_ = tag;
        wechselBekannt_ = true;
        return false;
    }
    von_ = anfang;
    bis_ = anfang + kTag;
    versatzMinuten_ = erste.versatzMinuten;
    return true;
}

// Gleich hinter dem Fenster genuegt eine Probe je Woche: Wechsel liegen Monate auseinander,
// gleicher Versatz an beiden Enden heisst also keiner dazwischen (wie im Datenblock des
// HTML-Berichts).
bool TagesweiseZone::fensterSetzen(std::int64_t sekunden) const {
    if (bis_ > von_ && sekunden >= bis_ && sekunden - bis_ < kWoche) {
        const std::int64_t ende = bis_ + kWoche - 1;
        if (zone_.zerlegen(ende).versatzMinuten == versatzMinuten_) {
            bis_ = ende + 1;
            return true;
        }
    }
    return tagSetzen(tagesnummer(sekunden));
}

Ortszeit TagesweiseZone::zerlegen(std::int64_t sekunden) const {
    // Am Rand von std::int64_t rechnet die Zone selbst.
    constexpr std::int64_t kRand = std::int64_t{1} << 62;
    if (sekunden < -kRand || sekunden > kRand) return zone_.zerlegen(sekunden);
    if ((sekunden < von_ || sekunden >= bis_) && !fensterSetzen(sekunden)) {
        return zone_.zerlegen(sekunden);
    }
    Ortszeit ort = utcZerlegen(sekunden + std::int64_t{versatzMinuten_} * 60);
    ort.versatzMinuten = versatzMinuten_;
    return ort;
}

}  // namespace fuhrlog
