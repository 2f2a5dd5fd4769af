// Das eine Skript des HTML-Berichts: es zeigt die Fahrten aus den Datenbloecken seitenweise,
// sortierbar und durchsuchbar. Die Content-Security-Policy erlaubt es ueber seine Pruefsumme;
// jedes andere Skript, auch ein eingeschleustes, bleibt aus.
#pragma once

#include <string_view>

namespace fuhrlog {

// Genau die Bytes zwischen <script> und </script>.
std::string_view fahrtenSkript();

}  // namespace fuhrlog
