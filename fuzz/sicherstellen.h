// Eine verletzte Zusage bricht hart ab: libFuzzer haelt die Eingabe fest, der Wiederholer
// meldet den Test als gescheitert, auch ohne Sanitizer.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuhrlog::fuzz {

[[noreturn]] inline void verletzt(const char* was, const char* datei, int zeile) {
    std::fprintf(stderr, "%s:%d: Zusage verletzt: %s\n", datei, zeile, was);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuhrlog::fuzz

#define FUHRLOG_SICHER(bedingung) \
    ((bedingung) ? static_cast<void>(0) : ::fuhrlog::fuzz::verletzt(#bedingung, __FILE__, __LINE__))
