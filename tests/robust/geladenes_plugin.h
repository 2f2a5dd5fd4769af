// Die gebaute Bibliothek des Plug-ins, geladen wie vom Spiel aus seinem Ordner plugins: ueber den
// Lader des Systems, mit einem Wirt, der jede Anmeldung annimmt und die Log-Zeilen sammelt.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "schnittstelle/scs.h"
#include "wirt/bibliothek.h"

namespace fuhrlog::test {

class GeladenesPlugin {
  public:
    explicit GeladenesPlugin(const std::string& pfad) {
        std::string fehler;
        if (!bibliothek_.laden(pfad, fehler)) throw std::runtime_error(fehler);
        init_ = reinterpret_cast<Init>(bibliothek_.symbol("scs_telemetry_init"));
        shutdown_ = reinterpret_cast<Shutdown>(bibliothek_.symbol("scs_telemetry_shutdown"));
        if (init_ == nullptr || shutdown_ == nullptr) throw std::runtime_error("ohne Einstieg");
    }

    scs::Ergebnis starten() {
        const scs::InitSatz satz{"test", "eut2", 0x10012, &logMerken, &annehmen, &abmelden};
        return init_(scs::kTelemetrie101, &satz);
    }
    void beenden() { shutdown_(); }
    bool entladen() { return bibliothek_.entladen(); }

    // Was alle geladenen Kopien ins Log schrieben, in dieser Reihenfolge.
    static std::vector<std::string>& logZeilen() {
        static std::vector<std::string> zeilen;
        return zeilen;
    }
    static std::string letzteZeile() { return logZeilen().empty() ? "" : logZeilen().back(); }

  private:
    using Init = scs::Ergebnis (*)(std::uint32_t, const void*);
    using Shutdown = void (*)();

    static void logMerken(scs::LogTyp, const char* text) { logZeilen().emplace_back(text); }
    static scs::Ergebnis annehmen(scs::EreignisId, scs::EreignisRueckruf, void*) {
        return scs::kErfolg;
    }
    static scs::Ergebnis abmelden(scs::EreignisId) { return scs::kErfolg; }

    wirt::Bibliothek bibliothek_;
    Init init_ = nullptr;
    Shutdown shutdown_ = nullptr;
};

}  // namespace fuhrlog::test
