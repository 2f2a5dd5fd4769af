#include "plugin/rueckrufe.h"

#include "erfassung/erfassung.h"
#include "plugin/hostlog.h"
#include "plugin/zustand.h"

namespace fuhrlog {

namespace {

Erfassungsziel prozessZiel() noexcept {
    return {protokoll, spielKennung, &melden};
}

}  // namespace

void aufKonfiguration(scs::EreignisId, const void* info, void*) noexcept {
    try {
        konfigurationErfassen(static_cast<const scs::EreignisInfo*>(info), prozessZiel());
    } catch (...) {
        // Ohne Speicher geht dieses Ereignis verloren; der naechste gleiche Auftrag versucht es
        // erneut, weil letzterAuftrag unveraendert ist.
    }
}

void aufSpielereignis(scs::EreignisId, const void* info, void*) noexcept {
    try {
        spielereignisErfassen(static_cast<const scs::EreignisInfo*>(info), prozessZiel());
    } catch (...) {
        // Ohne Speicher geht dieses Ereignis verloren.
    }
}

}  // namespace fuhrlog
