// Zerlegen von Pfaden, rein auf dem Text: beide Plattformen, ohne das Dateisystem zu fragen.
#pragma once

#include <string>
#include <string_view>

namespace fuhrlog {

// Ordner eines Pfades: ohne letzten Bestandteil und die Trenner davor; "/" und "\" gelten
// beide, ein Laufwerks- oder Wurzelanfang bleibt. Leer bei einem blossen Dateinamen.
std::string ordnerTeil(std::string_view pfad);

}  // namespace fuhrlog
