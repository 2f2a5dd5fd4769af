// Eine Senke, die nur sammelt, was der Schreiber bestaetigt haben will: fuer Tests, Fuzz-Ziele,
// Messungen und das Beispiel-Fahrtenbuch, ohne Datei.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "protokoll/protokoll.h"
#include "protokoll/senke.h"

namespace fuhrlog::test {

class SpeicherSenke final : public Senke {
  public:
    explicit SpeicherSenke(std::string& ziel) : ziel_(ziel) {}
    bool schreiben(const char* daten, std::size_t laenge) override {
        ziel_.append(daten, laenge);
        return true;
    }

  private:
    std::string& ziel_;
};

// Eine Senke, die nichts annimmt.
class ScheiterndeSenke final : public Senke {
  public:
    bool schreiben(const char*, std::size_t) override { return false; }
};

// Ein Fahrtenbuch im Zustand nach einem Schreibfehler: Strom sid hinter nummer, der Auftrag
// offen, gestoert, die Senke noch eingesetzt.
inline void gestoertFortsetzen(Protokoll& protokoll, std::string sid, std::uint64_t nummer,
                               std::optional<std::string> offenerAuftrag) {
    protokoll.fortsetzen(std::make_unique<ScheiterndeSenke>(), std::move(sid), nummer,
                         std::move(offenerAuftrag));
    std::string fehler;
    protokoll.schreibeAbbruch(fehler);
}

}  // namespace fuhrlog::test
