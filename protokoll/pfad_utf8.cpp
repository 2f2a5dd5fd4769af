// Eigene Datei mit eigenem Kopf: das Plug-in braucht nur ordnerTeil und zieht std::filesystem
// so nicht mit.
#include "protokoll/pfad_utf8.h"

#include <filesystem>
#include <string>

namespace fuhrlog {

std::filesystem::path pfadAusUtf8(std::string_view pfad) {
    return std::filesystem::path(std::u8string(pfad.begin(), pfad.end()));
}

std::string utf8AusPfad(const std::filesystem::path& pfad) {
    const std::u8string text = pfad.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace fuhrlog
