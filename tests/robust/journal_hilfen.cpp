/*
 * Test lines are joined from text pieces without any escaping, and reading back hands the content
 * to durchsehen, keeping three header fields of each line its callback receives.
 */
#include "tests/robust/journal_hilfen.h"

#include "protokoll/durchsicht.h"
#include "protokoll/jsontext.h"

namespace fuhrlog::test {

std::string datensatz(std::uint64_t seq, std::string_view art, std::string_view nutzdaten,
                      std::string_view sid) {
    std::string zeile = "{\"v\":1,\"sid\":\"" + std::string(sid) +
                        "\",\"seq\":" + ganzzahlText(seq) +
                        ",\"zeit\":\"2026-03-14T08:15:30Z\",\"art\":\"" + std::string(art) + "\"";
    // The comma belongs to the payload: "\"von\":\"Kiel\"" gives ,"von":"Kiel"} while an empty
    // payload must leave none before the brace.
    if (!nutzdaten.empty()) zeile.append(",").append(nutzdaten);
    zeile += "}\n";
    return zeile;
}

bool datensaetzeLesen(std::string_view inhalt, std::vector<GelesenerDatensatz>& saetze,
                      std::string& fehler) {
    // Drops entries from an earlier call, so a reused vector never mixes two contents.
    saetze.clear();
    Durchsicht durchsicht;
    return durchsehen(inhalt, durchsicht, fehler, [&saetze](const GeleseneZeile& zeile) {
        saetze.push_back({zeile.kopf.seq, zeile.kopf.art, zeile.kopf.sid});
    });
}

}  // namespace fuhrlog::test
