#include "fahrtenbuch/kern/tageszone.h"

namespace fuhrlog {

namespace {

constexpr std::int64_t kTag = 86400;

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
const TagesweiseZone::Tag& TagesweiseZone::tag(std::int64_t nummer) const {
    Tag& platz = tage_[static_cast<std::size_t>(nummer & 1)];
    if (platz.bekannt && platz.nummer == nummer) return platz;
    const std::int64_t anfang = nummer * kTag;
    const Ortszeit erste = zone_.zerlegen(anfang);
    const Ortszeit letzte = zone_.zerlegen(anfang + kTag - 1);
    platz.nummer = nummer;
    platz.bekannt = true;
    platz.versatzMinuten = erste.versatzMinuten;
    platz.gleichbleibend =
        erste.versatzMinuten == letzte.versatzMinuten &&
        gleicheUhrzeit(erste, utcZerlegen(anfang + std::int64_t{erste.versatzMinuten} * 60));
    return platz;
}

Ortszeit TagesweiseZone::zerlegen(std::int64_t sekunden) const {
    // Am Rand von std::int64_t rechnet die Zone selbst.
    constexpr std::int64_t kRand = std::int64_t{1} << 62;
    if (sekunden < -kRand || sekunden > kRand) return zone_.zerlegen(sekunden);
    const Tag& t = tag(tagesnummer(sekunden));
    if (!t.gleichbleibend) return zone_.zerlegen(sekunden);
    Ortszeit ort = utcZerlegen(sekunden + std::int64_t{t.versatzMinuten} * 60);
    ort.versatzMinuten = t.versatzMinuten;
    return ort;
}

}  // namespace fuhrlog
