// Eine verletzte Zusage bricht hart ab: libFuzzer haelt die Eingabe fest, der Wiederholer
// meldet den Test als gescheitert, auch ohne Sanitizer.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "protokoll/senke.h"

namespace fuhrlog::fuzz {

[[noreturn]] inline void verletzt(const char* was, const char* datei, int zeile) {
    std::fprintf(stderr, "%s:%d: Zusage verletzt: %s\n", datei, zeile, was);
    std::fflush(stderr);
    std::abort();
}

// Sammelt, was der Schreiber bestaetigt haben will, ohne Datei.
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

}  // namespace fuhrlog::fuzz

#define FUHRLOG_SICHER(bedingung) \
    ((bedingung) ? static_cast<void>(0) : ::fuhrlog::fuzz::verletzt(#bedingung, __FILE__, __LINE__))
