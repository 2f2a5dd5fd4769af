// Die beiden Einstiegspunkte, die der Wirt sucht. Keine Ausnahme verlaesst sie.
#include <new>
#include <string>

#include "plugin/hostlog.h"
#include "plugin/tor.h"
#include "plugin/verdrahtung.h"
#include "plugin/zustand.h"
#include "schnittstelle/scs.h"

namespace fuhrlog {

namespace {

bool apiFassungBekannt(std::uint32_t fassung) {
    return fassung == scs::kTelemetrie100 || fassung == scs::kTelemetrie101;
}

std::string fassungsMeldung(std::uint32_t fassung, std::uint32_t mindestFassung) {
    return "Die Telemetriefassung dieses Spiels ist " + versionsText(fassung) +
           ", noetig ist mindestens " + versionsText(mindestFassung) +
           ". Erst ab dort meldet das Spiel Ablieferung und Abbruch.";
}

scs::Ergebnis starten(std::uint32_t apiFassung, const scs::InitSatz* satz) {
    if (!apiFassungBekannt(apiFassung)) return scs::kNichtUnterstuetzt;
    // Ohne Init-Satz gibt es nicht einmal eine Log-Funktion fuer den Grund.
    if (satz == nullptr) return scs::kAllgemeinerFehler;
    logRueckruf = satz->log;

    const std::string_view spielId = satz->spielId != nullptr ? satz->spielId : "";
    const BekanntesSpiel* spiel = spielSuchen(spielId);
    if (spiel == nullptr) {
        melden(scs::kLogFehler, "unbekanntes Spiel \"" + std::string(spielId) + "\".");
        return scs::kNichtUnterstuetzt;
    }
    if (!fassungReicht(satz->spielFassung, spiel->mindestFassung)) {
        melden(scs::kLogFehler, fassungsMeldung(satz->spielFassung, spiel->mindestFassung));
        return scs::kNichtUnterstuetzt;
    }
    spielKennung = std::string(spiel->spielId) + "/" + versionsText(satz->spielFassung);

    const std::string pfad = protokollPfad(spiel->dateiName);
    if (pfad.empty()) {
        melden(scs::kLogFehler, "Das Benutzerverzeichnis liess sich nicht bestimmen.");
        return scs::kAllgemeinerFehler;
    }
    // Vorher gebaut: nach dem Verbinden darf nichts mehr scheitern, sonst liefe das Plug-in
    // angemeldet weiter, obwohl Init einen Fehler meldet.
    const std::string startMeldung = "laeuft. Schreibt nach " + pfad;
    if (!verbinden(pfad, *satz)) return scs::kAllgemeinerFehler;

    laeuft = true;
    melden(scs::kLogNachricht, startMeldung);
    return scs::kErfolg;
}

}  // namespace

}  // namespace fuhrlog

extern "C" FUHRLOG_AUSFUHR fuhrlog::scs::Ergebnis scs_telemetry_init(
    std::uint32_t fassung, const void* initSatz) noexcept {
    try {
        return fuhrlog::starten(fassung, static_cast<const fuhrlog::scs::InitSatz*>(initSatz));
    } catch (const std::bad_alloc&) {
        // Fest und ohne Anforderung: fuer eine zusammengesetzte Zeile fehlt gerade der Speicher.
        if (fuhrlog::logRueckruf != nullptr) {
            fuhrlog::logRueckruf(fuhrlog::scs::kLogFehler,
                                 "fuhrlog: Beim Start ging der Speicher aus; es wird nichts "
                                 "geschrieben.");
        }
        return fuhrlog::scs::kAllgemeinerFehler;
    } catch (...) {
        return fuhrlog::scs::kAllgemeinerFehler;
    }
}

extern "C" FUHRLOG_AUSFUHR void scs_telemetry_shutdown() noexcept {
    using namespace fuhrlog;
    if (laeuft && logRueckruf != nullptr) {
        try {
            logRueckruf(scs::kLogNachricht, "fuhrlog: beendet.");
        } catch (...) {
            // Die Abschiedszeile ist es nicht wert, das Beenden abzubrechen.
        }
    }
    trennen();
    laeuft = false;
    logRueckruf = nullptr;
}
