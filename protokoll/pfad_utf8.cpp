// Eigene Datei: so bindet nur ein, wer die Umwandlung braucht, und das Plug-in zieht
// std::filesystem nicht mit.
#include <filesystem>
#include <string>

#include "protokoll/pfad.h"

namespace fuhrlog {

std::filesystem::path pfadAusUtf8(std::string_view pfad) {
    return std::filesystem::path(std::u8string(pfad.begin(), pfad.end()));
}

std::string utf8AusPfad(const std::filesystem::path& pfad) {
    const std::u8string text = pfad.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace fuhrlog
