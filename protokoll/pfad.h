// Zerlegen von Pfaden, rein auf dem Text: beide Plattformen, ohne das Dateisystem zu fragen.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuhrlog {

// Ordner eines Pfades: ohne letzten Bestandteil und die Trenner davor; "/" und "\" gelten
// beide, ein Laufwerks- oder Wurzelanfang bleibt. Leer bei einem blossen Dateinamen.
std::string ordnerTeil(std::string_view pfad);

// Pfade als UTF-8, wie Plug-in und Fahrtenbuch sie innen fuehren; unter Windows wuerde ein
// schmaler Text sonst in der ANSI-Codepage gedeutet. Nur Umwandlung, kein Zugriff.
std::filesystem::path pfadAusUtf8(std::string_view pfad);
std::string utf8AusPfad(const std::filesystem::path& pfad);

}  // namespace fuhrlog
