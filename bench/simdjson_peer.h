// Der Vergleich mit einem allgemeinen SIMD-Parser: simdjson aus Debian parst jede vollstaendige
// Zeile in sein DOM und liest "sid", "seq" und "art". Nur fuer die Messungen; das Plug-in bindet
// es nie.
#pragma once

#include <cstdint>
#include <string>

namespace fuhrlog::bench {

// zeilen erhaelt die Zahl der Zeilen, in denen alle drei Mitglieder den erwarteten Typ haben.
bool simdjsonJeZeile(const std::string& pfad, std::uint64_t& zeilen);

}  // namespace fuhrlog::bench
