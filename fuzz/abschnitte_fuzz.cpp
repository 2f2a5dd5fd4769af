// Eine ganze Datei, zwei Wege des Lesens: am Stueck und in Bloecken, wie fahrtenbuch sie auf
// mehreren Threads liest. Urteil, Meldung, Zahlen, Stellen, offener Auftrag und jede Fahrt mit
// ihren Zeilen gleichen sich; jeder Abschnitt liest sich ganz. Die ersten beiden Bytes waehlen
// die Blockgroesse, so fallen Blockgrenzen an jede Stelle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/tests/abschnittsweise.h"
#include "fuzz/gleiche_durchsicht.h"
#include "fuzz/sicherstellen.h"

namespace {

using fuhrlog::Fahrt;
using fuhrlog::Lesung;

void gleich(const Fahrt& a, const Fahrt& b) {
    FUHRLOG_SICHER(a.mitAuftrag == b.mitAuftrag);
    FUHRLOG_SICHER(a.angenommen == b.angenommen);
    FUHRLOG_SICHER(a.von == b.von && a.nach == b.nach && a.ladung == b.ladung);
    FUHRLOG_SICHER(a.masseKg == b.masseKg && a.karte == b.karte);
    FUHRLOG_SICHER(a.auftragZeile == b.auftragZeile && a.abschlussZeile == b.abschlussZeile);
    FUHRLOG_SICHER(a.ausgang == b.ausgang && a.beendet == b.beendet);
    const auto gleicheZahl = [](const auto& x, const auto& y) {
        // NaN gibt es nicht: kommazahl nimmt nur endliche Werte.
        return x.has_value() == y.has_value() && (!x || *x == *y);
    };
    FUHRLOG_SICHER(gleicheZahl(a.werte.streckeKm, b.werte.streckeKm));
    FUHRLOG_SICHER(gleicheZahl(a.werte.fahrzeitMinuten, b.werte.fahrzeitMinuten));
    FUHRLOG_SICHER(gleicheZahl(a.werte.erloesCents, b.werte.erloesCents));
    FUHRLOG_SICHER(gleicheZahl(a.werte.schadenProzent, b.werte.schadenProzent));
}

void gleich(const Lesung& a, const Lesung& b) {
    FUHRLOG_SICHER(a.brauchbar == b.brauchbar);
    FUHRLOG_SICHER(a.fehler == b.fehler);
    fuhrlog::fuzz::gleicheDurchsicht(a.durchsicht, b.durchsicht);
    FUHRLOG_SICHER(a.restBytes == b.restBytes && a.groesse == b.groesse);
    FUHRLOG_SICHER(a.andereArten == b.andereArten);
    FUHRLOG_SICHER(a.ersteZeit == b.ersteZeit && a.letzteZeit == b.letzteZeit);
    FUHRLOG_SICHER(a.offenerAuftrag.has_value() == b.offenerAuftrag.has_value());
    if (a.offenerAuftrag) gleich(*a.offenerAuftrag, *b.offenerAuftrag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 2) return 0;
    const std::uint64_t blockgroesse = 1 + (daten[0] | (std::uint64_t{daten[1]} << 8));
    const std::string inhalt(reinterpret_cast<const char*>(daten) + 2, groesse - 2);
    std::vector<Fahrt> amStueck;
    const Lesung lesung =
        fuhrlog::fahrtenLesen(inhalt, [&amStueck](const Fahrt& f) { amStueck.push_back(f); });
    const fuhrlog::test::Abschnittslesung bloecke =
        fuhrlog::test::abschnittsweise(inhalt, blockgroesse);
    FUHRLOG_SICHER(bloecke.ganz);
    gleich(bloecke.lesung, lesung);
    FUHRLOG_SICHER(bloecke.fahrten.size() == amStueck.size());
    for (std::size_t i = 0; i < amStueck.size(); ++i) gleich(bloecke.fahrten[i], amStueck[i]);
    return 0;
}
