// Wie die Befehle ein Fahrtenbuch auf mehreren Threads lesen, hier nacheinander: Koepfe je Block,
// zusammengefuehrt oder am Stueck, dann die Fahrten Abschnitt fuer Abschnitt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fahrtenbuch/kern/abschnitte.h"

namespace fuhrlog::test {

inline Lesefunktion ausDemSpeicher(const std::string& inhalt) {
    return
        [&inhalt](std::uint64_t versatz, char* puffer, std::size_t laenge, std::size_t& gelesen) {
            gelesen = versatz < inhalt.size() ? inhalt.copy(puffer, laenge, versatz) : 0;
            return true;
        };
}

struct Abschnittslesung {
    Lesung lesung;
    std::vector<Fahrt> fahrten;
    // Die Bloecke ergaben die Lesung, ohne das Lesen am Stueck.
    bool inBloecken = false;
    // Jeder Abschnitt liess sich ganz lesen.
    bool ganz = true;
};

inline Abschnittslesung abschnittsweise(const std::string& inhalt, std::uint64_t blockgroesse) {
    const Lesefunktion lesen = ausDemSpeicher(inhalt);
    const std::vector<std::uint64_t> anfaenge = blockAnfaenge(lesen, inhalt.size(), blockgroesse);
    std::vector<Blockkoepfe> bloecke;
    for (std::size_t i = 0; i < anfaenge.size(); ++i) {
        const std::optional<std::uint64_t> ende =
            i + 1 < anfaenge.size() ? std::optional(anfaenge[i + 1]) : std::nullopt;
        bloecke.push_back(blockkoepfeLesen(lesen, anfaenge[i], ende));
    }
    Abschnittslesung ergebnis;
    std::vector<Abschnitt> abschnitte;
    ergebnis.inBloecken = blockkoepfeZusammenfuehren(bloecke, ergebnis.lesung, abschnitte);
    if (!ergebnis.inBloecken)
        ergebnis.lesung = koepfeInAbschnitten(lesen, blockgroesse, abschnitte);
    for (std::size_t i = 0; i < abschnitte.size(); ++i) {
        ergebnis.ganz = abschnittLesen(lesen, abschnitte[i], i + 1 == abschnitte.size(),
                                       [&](const Fahrt& f) { ergebnis.fahrten.push_back(f); }) &&
                        ergebnis.ganz;
    }
    return ergebnis;
}

}  // namespace fuhrlog::test
