// Senken fuer Messungen: eine, die nur sammelt, und eine, die ohne Festschreiben in eine
// Datei schreibt.
#pragma once

#include <cstdio>
#include <string>

#include "protokoll/senke.h"

namespace fuhrlog::bench {

class SammelSenke final : public Senke {
  public:
    explicit SammelSenke(std::string& ziel) : ziel_(ziel) {}
    bool schreiben(const char* daten, std::size_t laenge) override {
        ziel_.append(daten, laenge);
        return true;
    }

  private:
    std::string& ziel_;
};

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
