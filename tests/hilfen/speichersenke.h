// Eine Senke, die nur sammelt, was der Schreiber bestaetigt haben will: fuer Tests, Fuzz-Ziele,
// Messungen und das Beispiel-Fahrtenbuch, ohne Datei.
#pragma once

#include <cstddef>
#include <string>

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

}  // namespace fuhrlog::test
