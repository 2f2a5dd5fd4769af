// Der Wiedergabe-Wirt: laedt ein Plug-in wie das Spiel, gibt ihm einen Init-Satz und spielt
// eine Sitzung ab. Alles, was geschieht, wird eine Zeile auf der Standardausgabe: die
// Log-Zeilen des Plug-ins als "[typ] text", die eigenen als "wirt: ...".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "schnittstelle/scs.h"
#include "wirt/bibliothek.h"
#include "wirt/skript.h"

namespace fuhrlog::wirt {

// Exit-Codes des Programms.
inline constexpr int kAusgangGut = 0;
inline constexpr int kAusgangAufruf = 1;
inline constexpr int kAusgangSkript = 2;
inline constexpr int kAusgangPlugin = 3;
inline constexpr int kAusgangUnbestaetigt = 4;

void zeileAusgeben(const std::string& zeile) noexcept;

class Wirt {
  public:
    explicit Wirt(std::string pluginPfad);
    ~Wirt();
    Wirt(const Wirt&) = delete;
    Wirt& operator=(const Wirt&) = delete;

    // Laedt das Plug-in und spielt alle Schritte; gibt den Exit-Code zurueck.
    int spielen(const std::vector<SkriptZeile>& schritte);

    // Die Rueckrufe, die das Plug-in im Init-Satz bekommt, landen hier.
    void log(scs::LogTyp typ, const char* text);
    scs::Ergebnis anmelden(scs::EreignisId ereignis, scs::EreignisRueckruf rueckruf, void* kontext);
    scs::Ergebnis abmelden(scs::EreignisId ereignis);

  private:
    using InitFunktion = scs::Ergebnis (*)(std::uint32_t, const void*);
    using ShutdownFunktion = void (*)();

    struct Anmeldung {
        scs::EreignisId ereignis;
        scs::EreignisRueckruf rueckruf;
        // Wie beim Spiel: geht bei jedem Aufruf an den Rueckruf zurueck.
        void* kontext;
    };

    bool laden();
    bool entladen() noexcept;
    void init(const Init& init);
    void shutdown();
    // true, wenn ein Rueckruf fuer das Ereignis angemeldet war und aufgerufen wurde.
    bool zustellen(scs::EreignisId ereignis, const std::string& id, const Attributliste& liste);
    void konfiguration(const Konfiguration& konfiguration);
    void spielereignis(const Spielereignis& ereignis);
    void ablehnen(const AnmeldungAblehnen& ablehnen);
    bool auftraege(const Auftraege& auftraege);
    const Anmeldung* anmeldungFuer(scs::EreignisId ereignis) const;

    std::string pluginPfad_;
    Bibliothek bibliothek_;
    InitFunktion initFunktion_ = nullptr;
    ShutdownFunktion shutdownFunktion_ = nullptr;
    std::vector<Anmeldung> anmeldungen_;
    std::uint64_t anmeldeVersuche_ = 0;
    // Nummer des Anmeldeversuchs und das Ergebnis, das er bekommt.
    std::vector<std::pair<std::uint64_t, scs::Ergebnis>> ablehnungen_;
    std::uint64_t fehlerMeldungen_ = 0;
};

}  // namespace fuhrlog::wirt
