// Stromausfall an jeder Stelle einer Sitzung: das Dateisystem im Speicher verliert alles, was
// nicht festgeschrieben war, oder behaelt einen beliebigen Anfang davon. Der naechste Start muss
// jeden bis dahin bestaetigten Datensatz genau einmal finden und weiterzaehlen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "protokoll/protokoll.h"
#include "tests/hilfen/stoerplattform.h"
#include "tests/hilfen/stromausfallplattform.h"
#include "tests/robust/journal_hilfen.h"

namespace fuhrlog::test {
namespace {

const std::string kHeim = "/home/fahrer";
const std::string kPfad = kHeim + "/.fuhrlog/spiel/ets2.jsonl";

std::int64_t festeUhr() {
    return 1700000000;
}

struct Bestaetigung {
    std::uint64_t seq;
    // Aufrufe der Naht bis zur Bestaetigung; ein Absturz danach darf ihn nicht verlieren.
    std::size_t nachAufrufen;
};

// Zwei Sitzungen mit je einigen Datensaetzen; gibt die Bestaetigungen zurueck.
std::vector<Bestaetigung> sitzungen(Plattform& plattform, const StromausfallPlattform& zaehler) {
    std::vector<Bestaetigung> bestaetigt;
    Protokoll protokoll(festeUhr);
    std::string fehler;
    const auto merken = [&](bool erfolg) {
        if (erfolg) bestaetigt.push_back({protokoll.letzteNummer(), zaehler.aufrufe()});
    };
    for (int sitzung = 0; sitzung < 2; ++sitzung) {
        if (protokoll.oeffnen(kPfad, fehler, plattform)) {
            merken(protokoll.schreibeAuftrag("Kiel", "Graz", "Holz", 18250, "eut2/1.50", fehler));
            merken(protokoll.schreibeAblieferung(612.4, 431, 1854000, 2.5, fehler));
            merken(protokoll.schreibeAbbruch(fehler));
        }
        protokoll.schliessen();
    }
    return bestaetigt;
}

// Der Start nach dem Absturz: oeffnet, findet jeden bestaetigten Datensatz genau einmal mit
// lueckenlosen Nummern, und der naechste Datensatz ist auch nach einem weiteren Start da.
void nachAbsturzPruefen(const Dateisystem& system, const std::vector<Bestaetigung>& bestaetigt,
                        std::size_t nachAufrufen) {
    StromausfallPlattform plattform(system);
    Protokoll protokoll;
    std::string fehler;
    ASSERT_TRUE(protokoll.oeffnen(kPfad, fehler, plattform)) << fehler;
    const std::string inhalt = plattform.inhalt(kPfad);
    std::vector<GelesenerDatensatz> saetze;
    ASSERT_TRUE(datensaetzeLesen(inhalt, saetze, fehler)) << fehler;
    for (std::size_t i = 0; i < saetze.size(); ++i) {
        ASSERT_EQ(saetze[i].seq, saetze.front().seq + i) << "Nummern mit Luecke";
    }
    for (const auto& bestaetigung : bestaetigt) {
        if (bestaetigung.nachAufrufen > nachAufrufen) continue;
        const auto anzahl = std::count_if(
            saetze.begin(), saetze.end(),
            [&](const GelesenerDatensatz& satz) { return satz.seq == bestaetigung.seq; });
        ASSERT_EQ(anzahl, 1) << "bestaetigter Datensatz " << bestaetigung.seq;
    }
    const std::uint64_t letzte = saetze.empty() ? 0 : saetze.back().seq;
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    protokoll.schliessen();
    Protokoll wieder;
    ASSERT_TRUE(wieder.oeffnen(kPfad, fehler, plattform)) << fehler;
    EXPECT_EQ(wieder.letzteNummer(), letzte + 1);
}

class Stromausfall : public ::testing::TestWithParam<bool> {
  protected:
    // Ohne Datei, oder mit zwei Datensaetzen und einem abgerissenen Rest.
    StromausfallPlattform anfang() {
        StromausfallPlattform plattform;
        plattform.ordnerVorhanden(kHeim);
        if (GetParam()) {
            Dateisystem system = plattform.system();
            system.eintraege[kHeim + "/.fuhrlog"] = {true, {}, 0, true};
            system.eintraege[kHeim + "/.fuhrlog/spiel"] = {true, {}, 0, true};
            const std::string inhalt = datensatz(1) + datensatz(2) + "{\"v\":1,\"si";
            system.eintraege[kPfad] = {false, inhalt, inhalt.size(), true};
            return StromausfallPlattform(system);
        }
        return plattform;
    }
};

TEST_P(Stromausfall, AnJederStelleMitJedemAnfangDerUnbestaetigtenBytes) {
    StromausfallPlattform plattform = anfang();
    plattform.mitschneiden();
    const auto bestaetigt = sitzungen(plattform, plattform);
    ASSERT_EQ(bestaetigt.size(), 6u);
    const auto& schnitte = plattform.schnitte();
    std::size_t abstuerze = 0;
    for (std::size_t nach = 0; nach < schnitte.size(); ++nach) {
        for (const bool verlieren : {true, false}) {
            for (std::size_t bytes = 0; bytes <= unbestaetigteBytes(schnitte[nach]); ++bytes) {
                SCOPED_TRACE("Absturz nach Aufruf " + std::to_string(nach) + ", " +
                             std::to_string(bytes) + " Bytes behalten" +
                             (verlieren ? ", Eintraege verloren" : ""));
                nachAbsturzPruefen(nachAbsturz(schnitte[nach], {bytes, verlieren}), bestaetigt,
                                   nach);
                if (HasFatalFailure()) return;
                ++abstuerze;
            }
        }
    }
    // Jede Zeile war einmal unbestaetigt: fuer jede gab es Abstuerze mittendrin.
    EXPECT_GT(abstuerze, 6 * 100u);
    std::printf("%zu Aufrufe, %zu Zustaende nach einem Absturz geoeffnet\n", schnitte.size() - 1,
                abstuerze);
}

// Zuerst scheitert ein Aufruf (die Sitzung stoppt oder oeffnet nicht), dann faellt der Strom.
TEST_P(Stromausfall, NachEinemFehlerAnJedemAufruf) {
    std::size_t gesamt = 0;
    {
        StromausfallPlattform echt = anfang();
        StoerPlattform stoer(echt);
        sitzungen(stoer, echt);
        gesamt = stoer.gesamt();
    }
    for (std::size_t k = 1; k <= gesamt; ++k) {
        for (const std::size_t teil : {std::size_t{0}, std::size_t{31}}) {
            StromausfallPlattform echt = anfang();
            StoerPlattform stoer(echt);
            stoer.scheiternGesamt(k);
            stoer.teilweiseSchreiben(teil);
            const auto bestaetigt = sitzungen(stoer, echt);
            for (const std::size_t bytes : {std::size_t{0}, std::size_t{1} << 20}) {
                SCOPED_TRACE("Aufruf " + std::to_string(k) + " (" +
                             aufrufName(stoer.verlauf()[k - 1]) + ") gestoert, " +
                             std::to_string(teil) + " Teilbytes, " + std::to_string(bytes) +
                             " Bytes behalten");
                nachAbsturzPruefen(nachAbsturz(echt.system(), {bytes, true}), bestaetigt,
                                   echt.aufrufe());
                if (HasFatalFailure()) return;
            }
        }
    }
    std::printf("%zu Aufrufe, je zweimal gestoert und zweimal abgestuerzt\n", gesamt);
}

INSTANTIATE_TEST_SUITE_P(MitUndOhneDatei, Stromausfall, ::testing::Bool());

}  // namespace
}  // namespace fuhrlog::test
