// Senke fuer Messungen, die ohne Festschreiben in eine Datei schreibt; die sammelnde ist
// tests/hilfen/speichersenke.h.
#pragma once

#include <cstdio>

#include "protokoll/senke.h"

namespace fuhrlog::bench {

// Zum Erzeugen grosser Fahrtenbuecher: ein fsync je Zeile wuerde eine Million Zeilen Stunden
// kosten, und die Bytes sind dieselben.
class PufferSenke final : public Senke {
  public:
    explicit PufferSenke(std::FILE* datei) : datei_(datei) {}
    bool schreiben(const char* daten, std::size_t laenge) override {
        return std::fwrite(daten, 1, laenge, datei_) == laenge;
    }

  private:
    std::FILE* datei_;
};

}  // namespace fuhrlog::bench
