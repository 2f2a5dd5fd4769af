// Die Dateisenke durch die Plattformnaht: jede Stufe kann scheitern, und erst nach allen Stufen
// gilt eine Zeile als dauerhaft.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"
#include "protokoll/senke.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/stoerplattform.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

using test::Aufruf;
using test::dateiLesen;
using test::dateiSchreiben;

constexpr std::string_view kZeile = "{\"v\":1,\"art\":\"abgebrochen\"}\n";

class DateiSenkeTest : public ::testing::Test {
  protected:
    test::TempOrdner ordner;
    std::string pfad = ordner.unter("ets2.jsonl");
    test::StoerPlattform plattform;

    // Eine Senke auf pfad, die schon "abc" enthaelt; geoeffnet an der Naht vorbei, damit nur
    // die Aufrufe der Senke gezaehlt werden.
    std::unique_ptr<Senke> senkeAufVorhandenerDatei(test::StoerPlattform& naht) {
        dateiSchreiben(pfad, "abc");
        std::FILE* datei = nullptr;
        std::error_code code;
        EXPECT_EQ(systemPlattform().journalOeffnen(pfad, Zugriff::lesenUndAnhaengen, datei, code),
                  Oeffnung::geoeffnet);
        return dateiSenkeErzeugen(datei, naht, {});
    }
};

// Ein Programm, das das Spiel startet, bekaeme sonst die offene Datei samt ihrer Sperre mit.
TEST_F(DateiSenkeTest, KindprozesseErbenDieDateiNicht) {
    dateiSchreiben(pfad, "abc");
    for (const Zugriff zugriff : {Zugriff::lesenUndAnhaengen, Zugriff::lesen}) {
        std::FILE* datei = nullptr;
        std::error_code code;
        ASSERT_EQ(systemPlattform().journalOeffnen(pfad, zugriff, datei, code),
                  Oeffnung::geoeffnet);
        EXPECT_FALSE(test::wirdVererbt(datei));
        systemPlattform().schliessen(datei);
    }
}

TEST_F(DateiSenkeTest, OhneStromScheitertSieOhneAnfassen) {
    auto senke = dateiSenkeErzeugen(nullptr, plattform, {ordner.pfad().string()});
    EXPECT_FALSE(senke->schreiben(kZeile.data(), kZeile.size()));
    senke.reset();
    EXPECT_EQ(plattform.gesamt(), 0u);
}

TEST_F(DateiSenkeTest, NullBytesLeertUndSchreibtFest) {
    auto senke = senkeAufVorhandenerDatei(plattform);
    EXPECT_TRUE(senke->schreiben(kZeile.data(), 0));
    EXPECT_EQ(plattform.anzahl(Aufruf::leeren), 1u);
    EXPECT_EQ(plattform.anzahl(Aufruf::festschreiben), 1u);
    senke.reset();
    EXPECT_EQ(dateiLesen(pfad), "abc");
}

TEST_F(DateiSenkeTest, ErfolgHeisstGeschriebenGeleertUndFestgeschrieben) {
    auto senke = senkeAufVorhandenerDatei(plattform);
    ASSERT_TRUE(senke->schreiben(kZeile.data(), kZeile.size()));
    EXPECT_EQ(plattform.verlauf(),
              (std::vector<Aufruf>{Aufruf::schreiben, Aufruf::leeren, Aufruf::festschreiben}));
    // Schon vor dem Schliessen fuer jeden Leser sichtbar.
    EXPECT_EQ(dateiLesen(pfad), "abc" + std::string(kZeile));
}

TEST_F(DateiSenkeTest, JedeScheiterndeStufeMeldetFalschUndDieDateiWirdTrotzdemGeschlossen) {
    struct Fall {
        Aufruf stufe;
        std::vector<Aufruf> verlauf;
        std::optional<std::string> inhalt;  // ohne Wert: haengt von der C-Laufzeit ab
    };
    const Fall faelle[] = {
        // Das Geraet laeuft mitten in der Zeile voll: der Anfang bleibt stehen.
        {Aufruf::schreiben, {Aufruf::schreiben}, "abc" + std::string(kZeile.substr(0, 7))},
        {Aufruf::leeren, {Aufruf::schreiben, Aufruf::leeren}, std::nullopt},
        {Aufruf::festschreiben,
         {Aufruf::schreiben, Aufruf::leeren, Aufruf::festschreiben},
         "abc" + std::string(kZeile)},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(test::aufrufName(fall.stufe));
        test::StoerPlattform stoer;
        stoer.teilweiseSchreiben(7);
        stoer.scheitern(fall.stufe, 1);
        auto senke = senkeAufVorhandenerDatei(stoer);
        EXPECT_FALSE(senke->schreiben(kZeile.data(), kZeile.size()));
        EXPECT_EQ(stoer.verlauf(), fall.verlauf);
        senke.reset();
        EXPECT_EQ(stoer.anzahl(Aufruf::schliessen), 1u);
        if (fall.inhalt) {
            EXPECT_EQ(dateiLesen(pfad), *fall.inhalt);
        }
    }
}

// Die Ordnereintraege, die das Oeffnen neu geschaffen hat, kommen mit der ersten Zeile auf das
// Geraet, und nur dann.
// Alle Ordner ueber der Datei bis zur Wurzel.
std::vector<std::string> ordnerKette(const std::string& datei) {
    std::vector<std::string> kette;
    for (std::filesystem::path stufe = std::filesystem::path(datei).parent_path();;
         stufe = stufe.parent_path()) {
        kette.push_back(stufe.string());
        if (stufe == stufe.parent_path()) break;
    }
    std::sort(kette.begin(), kette.end());
    return kette;
}

TEST_F(DateiSenkeTest, OrdnerWerdenVorDerErstenBestaetigungFestgeschrieben) {
    // Neue Eintraege muessen festgeschrieben sein. Die uebrigen Ordner werden es nach
    // Moeglichkeit auch: ein abgebrochener frueherer Start kann sie angelegt haben.
    struct Fall {
        const char* name;
        std::string datei;
        std::optional<std::string> vorher;
        bool neueEintraege;
    };
    const Fall faelle[] = {
        {"neue Ordner und neue Datei", "a/b/ets2.jsonl", std::nullopt, true},
        {"neue Datei im vorhandenen Ordner", "ets2.jsonl", std::nullopt, true},
        {"vorhandene leere Datei", "leer.jsonl", "", false},
        {"vorhandene Datei mit abgerissenem Rest", "rest.jsonl", "{\"v\":1", false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const std::string datei = ordner.unter(fall.datei);
        if (fall.vorher) dateiSchreiben(datei, *fall.vorher);
        const std::vector<std::string> erwartet = ordnerKette(datei);

        test::StoerPlattform stoer;
        Protokoll protokoll;
        std::string fehler;
        ASSERT_TRUE(protokoll.oeffnen(datei, fehler, stoer)) << fehler;
        EXPECT_EQ(stoer.anzahl(Aufruf::ordnerFestschreiben), 0u);
        ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
        std::vector<std::string> festgeschrieben = stoer.festgeschriebeneOrdner();
        std::sort(festgeschrieben.begin(), festgeschrieben.end());
        EXPECT_EQ(festgeschrieben, erwartet);
        ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
        EXPECT_EQ(stoer.anzahl(Aufruf::ordnerFestschreiben), erwartet.size());

        // Nur wo dieser Start Eintraege angelegt hat, haelt ein Fehler die erste Zeile auf.
        test::StoerPlattform scheiternd;
        scheiternd.scheitern(Aufruf::ordnerFestschreiben, 1, true);
        Protokoll zweites;
        const std::string neu =
            ordner.unter(std::string("zwei-") + std::to_string(&fall - faelle) + ".jsonl");
        if (!fall.neueEintraege) dateiSchreiben(neu, "");
        ASSERT_TRUE(zweites.oeffnen(neu, fehler, scheiternd)) << fehler;
        EXPECT_EQ(zweites.schreibeAbbruch(fehler), !fall.neueEintraege);
    }
}

TEST_F(DateiSenkeTest, ScheiterndesOrdnerFestschreibenLaesstDieErsteZeileScheitern) {
    plattform.scheitern(Aufruf::ordnerFestschreiben, 1);
    Protokoll protokoll;
    std::string fehler;
    ASSERT_TRUE(protokoll.oeffnen(ordner.unter("neu/ets2.jsonl"), fehler, plattform)) << fehler;
    EXPECT_FALSE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(fehler, test::kSchreibfehler);
    EXPECT_TRUE(protokoll.gestoert());
    EXPECT_EQ(protokoll.letzteNummer(), 0u);
}

}  // namespace
}  // namespace fuhrlog
