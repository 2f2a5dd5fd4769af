// Gemeinsames der Zuverlaessigkeitstests: Zeilen von Hand bauen und ein Fahrtenbuch so
// zuruecklesen, wie der naechste Start es saehe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuhrlog::test {

inline constexpr std::string_view kKennung = "5c0e9a17b2d43f68";

// Eine gueltige Zeile samt Zeilenvorschub; nutzdaten ohne fuehrendes Komma.
std::string datensatz(std::uint64_t seq, std::string_view art = "abgebrochen",
                      std::string_view nutzdaten = {}, std::string_view sid = kKennung);

struct GelesenerDatensatz {
    std::uint64_t seq = 0;
    std::string art;
    std::string sid;
};

// Alle angenommenen Datensaetze eines Inhalts; false und fehler, wenn er abgelehnt wird.
bool datensaetzeLesen(std::string_view inhalt, std::vector<GelesenerDatensatz>& saetze,
                      std::string& fehler);

}  // namespace fuhrlog::test
