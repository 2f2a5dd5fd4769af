// Woran ein Auftrag wiedererkannt wird: nur im Speicher, nie in der Datei.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fuhrlog {

// von, nach, ladung, masseKg und karte, getrennt durch das Byte 0x1F, roh und ungehasht.
std::string auftragsSchluesselBilden(std::string_view von, std::string_view nach,
                                     std::string_view ladung, std::int64_t masseKg,
                                     std::string_view karte);

}  // namespace fuhrlog
