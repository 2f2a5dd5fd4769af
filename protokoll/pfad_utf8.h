// Pfade als UTF-8, wie Plug-in und Fahrtenbuch sie innen fuehren; unter Windows wuerde ein
// schmaler Text sonst in der ANSI-Codepage gedeutet. Nur Umwandlung, kein Zugriff. Getrennt von
// pfad.h, damit nur <filesystem> einbindet, wer die Umwandlung braucht.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuhrlog {

std::filesystem::path pfadAusUtf8(std::string_view pfad);
std::string utf8AusPfad(const std::filesystem::path& pfad);

}  // namespace fuhrlog
