/*
 * Turns the host's configuration event into calls on the Protokoll. konfigurationErfassen ignores
 * everything but "job", ends the current order when the attribute list is empty and otherwise lets
 * auftragErfassen read the fields and record them. A failed write goes to ziel.melden and is not
 * passed back to the caller.
 */
#include <cstring>
#include <string>

#include "erfassung/attribute.h"
#include "erfassung/erfassung.h"

namespace fuhrlog {

namespace {

bool istAuftragsKonfiguration(const scs::EreignisInfo& info) {
    return info.id != nullptr && std::strcmp(info.id, "job") == 0;
}

// A list is empty when it is null or when its first entry is already the terminator.
bool listeLeer(const scs::BenannterWert* liste) {
    return liste == nullptr || liste->name == nullptr;
}

void auftragErfassen(const scs::BenannterWert* liste, const Erfassungsziel& ziel) {
    // A missing mass reads as 0.0 and is recorded as 0 kg.
    const std::int64_t masseKg = rundeKaufmaennisch(zahlAttribut(liste, "cargo.mass"));
    std::string fehler;
    if (!ziel.protokoll.auftragErfassen(
            textAttribut(liste, "source.city"), textAttribut(liste, "destination.city"),
            textAttribut(liste, "cargo"), masseKg, ziel.spielKennung, fehler)) {
        ziel.melden(scs::kLogFehler, "Auftrag nicht geschrieben: " + fehler);
    }
}

}  // namespace

void konfigurationErfassen(const scs::EreignisInfo* info, const Erfassungsziel& ziel) {
    if (info == nullptr || !istAuftragsKonfiguration(*info)) return;
    // Eine leere "job"-Konfiguration heisst: kein Auftrag aktiv. Derselbe Auftrag danach ist
    // ein neuer.
    if (listeLeer(info->attribute)) {
        ziel.protokoll.auftragBeenden();
        return;
    }
    auftragErfassen(info->attribute, ziel);
}

}  // namespace fuhrlog
