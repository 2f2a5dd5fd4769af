/*
 * Turns the host's gameplay events into records. spielereignisErfassen picks the handler by event
 * id and ignores other ids; the handler reads the attributes it needs, converts them and calls the
 * Protokoll. A failed write is reported through ziel.melden and goes no further.
 */
#include <cstring>
#include <limits>
#include <string>

#include "erfassung/attribute.h"
#include "erfassung/erfassung.h"

namespace fuhrlog {

namespace {

bool idIst(const scs::EreignisInfo& info, const char* id) {
    return info.id != nullptr && std::strcmp(info.id, id) == 0;
}

// Ganzer Betrag mal 100; jenseits von int64 bleibt er am Rand stehen.
std::int64_t inCents(std::int64_t betrag) {
    // The limit is 92233720368547758; times 100 that is 9223372036854775800, which still fits,
    // while one more would overflow. Checking before the multiplication matters because signed
    // overflow is undefined.
    constexpr std::int64_t grenze = std::numeric_limits<std::int64_t>::max() / 100;
    if (betrag > grenze) return std::numeric_limits<std::int64_t>::max();
    if (betrag < -grenze) return std::numeric_limits<std::int64_t>::min();
    return betrag * 100;
}

void ablieferungErfassen(const scs::BenannterWert* liste, const Erfassungsziel& ziel) {
    const double streckeKm = zahlAttribut(liste, "distance.km");
    const std::int64_t fahrzeitMinuten = rundeKaufmaennisch(zahlAttribut(liste, "delivery.time"));
    // Erst auf den ganzen Betrag runden, dann skalieren: Cents sind immer Vielfache von 100.
    const std::int64_t erloesCents = inCents(rundeKaufmaennisch(zahlAttribut(liste, "revenue")));
    // The attribute is treated as a fraction: 0.025 is recorded as 2.5 percent.
    const double schadenProzent = zahlAttribut(liste, "cargo.damage") * 100.0;

    std::string fehler;
    if (!ziel.protokoll.schreibeAblieferung(streckeKm, fahrzeitMinuten, erloesCents, schadenProzent,
                                            fehler)) {
        ziel.melden(scs::kLogFehler, "Ablieferung nicht geschrieben: " + fehler);
    }
}

// Takes no attribute list, because nothing from the event goes into this record.
void abbruchErfassen(const Erfassungsziel& ziel) {
    std::string fehler;
    if (!ziel.protokoll.schreibeAbbruch(fehler)) {
        ziel.melden(scs::kLogFehler, "Abbruch nicht geschrieben: " + fehler);
    }
}

}  // namespace

void spielereignisErfassen(const scs::EreignisInfo* info, const Erfassungsziel& ziel) {
    if (info == nullptr) return;
    if (idIst(*info, "job.delivered")) {
        ablieferungErfassen(info->attribute, ziel);
    } else if (idIst(*info, "job.cancelled")) {
        abbruchErfassen(ziel);
    }
}

}  // namespace fuhrlog
