// Ein Fahrtenbuch in Abschnitten, die mehrere Threads unabhaengig voneinander lesen: zuerst die
// Koepfe je Block, zusammengefuehrt zu derselben Lesung, die das Lesen am Stueck ergaebe; dann
// die Fahrten je Abschnitt. Jeder Abschnitt kennt den Auftrag, der an seinem Anfang offen ist,
// und die Zeilen davor: die Fahrten aller Abschnitte nacheinander sind genau die Fahrten des
// Lesens am Stueck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/koepfe.h"

namespace fuhrlog {

struct Auftragsstelle {
    std::uint64_t versatz = 0;
    // Ab 1 in der ganzen Datei.
    std::size_t zeile = 0;
};

struct Abschnitt {
    // Bytes [anfang, ende), nur ganze Zeilen.
    std::uint64_t anfang = 0;
    std::uint64_t ende = 0;
    std::size_t zeilenDavor = 0;
    // Der Auftrag, der an seinem Anfang offen ist.
    std::optional<Auftragsstelle> offen;
};

// Die Koepfe eines Blocks, gelesen, als begaenne die Datei an ihm.
struct Blockkoepfe {
    std::uint64_t anfang = 0;
    Lesung lesung;
    Kopfstand stand;
};

// Wo die Bloecke beginnen: 0 und je ungefaehr blockgroesse Bytes weiter der Anfang einer Zeile.
// Laesst sich nichts lesen, ist es ein Block.
std::vector<std::uint64_t> blockAnfaenge(const Lesefunktion& lesen, std::uint64_t groesse,
                                         std::uint64_t blockgroesse);

// ende: leer fuer den letzten Block, der bis zum Ende der Datei reicht.
Blockkoepfe blockkoepfeLesen(const Lesefunktion& lesen, std::uint64_t anfang,
                             std::optional<std::uint64_t> ende);

// true: die Bloecke ergeben zusammen eine angenommene Datei; lesung ist die des Lesens am Stueck,
// abschnitte sind die Bloecke. false: was die Bloecke nicht verbuergen (eine Ablehnung, ein
// Lesefehler, Kennung oder Nummer an einer Grenze), klaert nur das Lesen am Stueck.
bool blockkoepfeZusammenfuehren(const std::vector<Blockkoepfe>& bloecke, Lesung& lesung,
                                std::vector<Abschnitt>& abschnitte);

// Am Stueck, wie koepfeLesen, und dabei Abschnitte von etwa abstand Bytes bis zum Ende der
// angenommenen Zeilen.
Lesung koepfeInAbschnitten(const Lesefunktion& lesen, std::uint64_t abstand,
                           std::vector<Abschnitt>& abschnitte);

// Die Fahrten eines Abschnitts an ziel; der letzte meldet auch den offenen Auftrag am Ende.
// false: der Abschnitt liess sich nicht ganz lesen.
bool abschnittLesen(const Lesefunktion& lesen, const Abschnitt& abschnitt, bool letzter,
                    const FahrtenZiel& ziel);

}  // namespace fuhrlog
