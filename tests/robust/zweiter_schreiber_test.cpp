// Ein Fahrtenbuch, ein Schreiber: eine zweite Kopie des Plug-ins im selben Spiel und ein zweites
// Spiel werden abgewiesen, ohne die Datei anzufassen; mit dem Beenden oder Entladen des ersten
// geht die Sperre.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "schnittstelle/scs.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/tempordner.h"
#include "tests/robust/geladenes_plugin.h"
#include "wirt/bibliothek.h"

namespace fuhrlog {
namespace {

using test::dateiLesen;
using test::dateiSchreiben;

using Kopie = test::GeladenesPlugin;

class ZweiterSchreiber : public ::testing::Test {
  protected:
    ZweiterSchreiber() {
        test::umgebungSetzen("USERPROFILE", heim.pfad().string());
        std::filesystem::create_directories(heim.pfad() / ".fuhrlog" / "spiel");
        dateiSchreiben(journal, kInhalt);
        // Ein anderer Name, wie "fuhrlog - Kopie.dll" neben fuhrlog.dll: eine eigene Kopie im
        // Prozess mit eigenem Zustand.
        const std::filesystem::path original(FUHRLOG_PLUGIN);
        kopiePfad = (ablage.pfad() / ("fuhrlog - Kopie" + original.extension().string())).string();
        std::filesystem::copy_file(original, kopiePfad);
        test::GeladenesPlugin::logZeilen().clear();
    }

    static std::string letzteZeile() { return test::GeladenesPlugin::letzteZeile(); }

    static constexpr const char* kInhalt =
        "{\"v\":1,\"sid\":\"5c0e9a17b2d43f68\",\"seq\":1,\"zeit\":\"2026-03-14T08:15:30Z\","
        "\"art\":\"abgebrochen\"}\n";
    test::UmgebungsWache wache{{"USERPROFILE"}};
    test::TempOrdner heim;
    test::TempOrdner ablage;
    const std::string journal = (heim.pfad() / ".fuhrlog" / "spiel" / "ets2.jsonl").string();
    std::string kopiePfad;
};

TEST_F(ZweiterSchreiber, ZweiteKopieImSelbenProzess) {
    Kopie erste(FUHRLOG_PLUGIN);
    Kopie zweite(kopiePfad);
    ASSERT_EQ(erste.starten(), scs::kErfolg) << letzteZeile();

    EXPECT_EQ(zweite.starten(), scs::kAllgemeinerFehler);
    EXPECT_EQ(letzteZeile(), "fuhrlog: " + test::schonOffen(journal));
    EXPECT_EQ(dateiLesen(journal), kInhalt);

    // Beendet gibt die erste ihre Sperre ab.
    erste.beenden();
    ASSERT_EQ(zweite.starten(), scs::kErfolg) << letzteZeile();
    EXPECT_EQ(erste.starten(), scs::kAllgemeinerFehler);

    // Entladen ohne Beenden ebenso: mit der Bibliothek schliesst sich ihre Datei.
    ASSERT_TRUE(zweite.entladen());
    EXPECT_EQ(erste.starten(), scs::kErfolg) << letzteZeile();
    erste.beenden();
}

TEST_F(ZweiterSchreiber, ZweitesSpielInEinemAnderenProzess) {
    const std::string skript = ablage.unter("sitzung.jsonl");
    dateiSchreiben(
        skript,
        "{\"schritt\":\"init\",\"api\":\"1.01\",\"spiel\":\"eut2\",\"fassung\":\"1.18\"}\n"
        "{\"schritt\":\"shutdown\"}\n");
    const std::string ausgabe = ablage.unter("ausgabe.txt");
    // Unter wine bekommt ein neuer Prozess ein eigenes USERPROFILE; der Wirt setzt es selbst.
    const std::vector<std::string> wirt{
        FUHRLOG_WIRT, "--setze", "USERPROFILE=" + heim.pfad().string(), FUHRLOG_PLUGIN, skript};

    Kopie erste(FUHRLOG_PLUGIN);
    ASSERT_EQ(erste.starten(), scs::kErfolg) << letzteZeile();
    ASSERT_EQ(test::programmAusfuehren(wirt, ausgabe), 0);
    const std::string abgewiesen = dateiLesen(ausgabe);
    EXPECT_NE(abgewiesen.find("[2] fuhrlog: " + test::schonOffen(journal) + "\n"),
              std::string::npos)
        << abgewiesen;
    EXPECT_NE(abgewiesen.find("-> -7\n"), std::string::npos) << abgewiesen;
    EXPECT_EQ(dateiLesen(journal), kInhalt);

    erste.beenden();
    ASSERT_EQ(test::programmAusfuehren(wirt, ausgabe), 0);
    const std::string angenommen = dateiLesen(ausgabe);
    EXPECT_NE(angenommen.find("-> 0\n"), std::string::npos) << angenommen;
}

}  // namespace
}  // namespace fuhrlog
