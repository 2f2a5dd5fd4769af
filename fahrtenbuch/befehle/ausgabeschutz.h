// Die Ausgabedatei von csv und html.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fuhrlog {

// Die Ausgabe darf nie eines der gelesenen Fahrtenbuecher (eingaben) ueberschreiben. false mit
// Meldung in fehler, auch wenn sie sich nicht schreiben laesst.
bool ausgabeSchreiben(const std::string& pfad, std::string_view inhalt,
                      const std::vector<std::string>& eingaben, std::ostream& fehler);

}  // namespace fuhrlog
