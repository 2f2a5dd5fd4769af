// Das gebaute Plug-in, geladen durch den Lader des Systems wie im Spiel, und ein Wirt, der nur
// kann, was ein Start braucht: Log und Anmeldung der Ereignisse. Gemessen wird das Init, also
// alles, was das Spiel beim Start des Plug-ins wartet; unter Linux und unter wine derselbe Code.
#pragma once

#include <cstdint>
#include <string>

#include "schnittstelle/scs.h"
#include "wirt/bibliothek.h"

namespace fuhrlog::bench {

class PluginStart {
  public:
    bool laden(const std::string& plugin, std::string& fehler);
    // Ein Init mit diesem Benutzerordner (USERPROFILE), dann Shutdown; sekunden umfasst nur
    // das Init. false: das Init lief nicht an (fehler nennt die Meldung des Plug-ins).
    bool starten(const std::string& benutzer, double& sekunden, std::string& fehler);

  private:
    using InitFunktion = scs::Ergebnis (*)(std::uint32_t, const void*);
    using ShutdownFunktion = void (*)();

    wirt::Bibliothek bibliothek_;
    InitFunktion init_ = nullptr;
    ShutdownFunktion shutdown_ = nullptr;
};

}  // namespace fuhrlog::bench
