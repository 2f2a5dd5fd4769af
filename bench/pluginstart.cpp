/*
 * Loads the built plug-in as a library and times its init under a minimal host that collects log
 * messages and accepts every registration. laden() must have succeeded before starten(), which
 * calls both entry points without checking them. The messages lie in one variable shared by the
 * whole process, so starts must not overlap.
 */
#include "bench/pluginstart.h"

#include <chrono>

namespace fuhrlog::bench {

namespace {

// Die Meldungen des Plug-ins waehrend eines Starts; der Wirt ist einer je Prozess.
std::string meldungen;

void log(scs::LogTyp, const char* text) {
    meldungen.append(text).append("\n");
}

scs::Ergebnis anmelden(scs::EreignisId, scs::EreignisRueckruf, void*) {
    return scs::kErfolg;
}

scs::Ergebnis abmelden(scs::EreignisId) {
    return scs::kErfolg;
}

}  // namespace

bool PluginStart::laden(const std::string& plugin, std::string& fehler) {
    if (!bibliothek_.laden(plugin, fehler)) return false;
    init_ = reinterpret_cast<InitFunktion>(bibliothek_.symbol("scs_telemetry_init"));
    shutdown_ = reinterpret_cast<ShutdownFunktion>(bibliothek_.symbol("scs_telemetry_shutdown"));
    if (init_ != nullptr && shutdown_ != nullptr) return true;
    fehler = "Plug-in \"" + plugin + "\" hat keine Einstiegspunkte";
    return false;
}

bool PluginStart::starten(const std::string& benutzer, double& sekunden, std::string& fehler) {
    if (!wirt::umgebungSetzen("USERPROFILE", benutzer)) {
        fehler = "USERPROFILE laesst sich nicht setzen";
        return false;
    }
    // Otherwise the success message of an earlier start could vouch for a failed one.
    meldungen.clear();
    // Euro Truck Simulator 2 in Fassung 1.18, Telemetrie 1.01.
    const scs::InitSatz satz{"Spiel", "eut2", scs::fassung(1, 18), &log, &anmelden, &abmelden};
    const auto anfang = std::chrono::steady_clock::now();
    const scs::Ergebnis ergebnis = init_(scs::kTelemetrie101, &satz);
    // Taken before the shutdown, which therefore does not count.
    sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    shutdown_();
    // The return code alone is not enough; the plug-in must also have logged that it is running.
    if (ergebnis == scs::kErfolg && meldungen.find("fuhrlog: laeuft.") != std::string::npos)
        return true;
    fehler = "Init ergab " + std::to_string(ergebnis) + ": " + meldungen;
    return false;
}

}  // namespace fuhrlog::bench
