// Ein voller Datentraeger, echt: /dev/full als Senke und, wo die Maschine das Einhaengen erlaubt,
// ein kleines tmpfs, das vollaeuft. Der Schreibfehler stoppt die Sitzung mit seiner Meldung, und
// die Datei oeffnet danach wieder mit jedem bestaetigten Datensatz. Nur Linux.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"
#include "protokoll/senke.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/tempordner.h"
#include "tests/robust/journal_hilfen.h"

namespace fuhrlog::test {
namespace {

using test::kGestoert;
using test::kSchreibfehler;

TEST(VollerDatentraeger, DevFullStopptMitDerMeldungDesSchreibfehlers) {
    std::FILE* datei = std::fopen("/dev/full", "ab");
    ASSERT_NE(datei, nullptr);
    Protokoll protokoll;
    protokoll.fortsetzen(dateiSenkeErzeugen(datei, systemPlattform(), {}), std::string(kKennung),
                         0);
    std::string fehler;
    EXPECT_FALSE(protokoll.schreibeAuftrag("Kiel", "Graz", "Holz", 1, "eut2/1.50", fehler));
    EXPECT_EQ(fehler, kSchreibfehler);
    EXPECT_TRUE(protokoll.gestoert());
    EXPECT_EQ(protokoll.letzteNummer(), 0u);
    EXPECT_FALSE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(fehler, kGestoert);
}

class KleinesTmpfs : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(punkt);
        if (::mount("tmpfs", punkt.c_str(), "tmpfs", 0, "size=256k") != 0) {
            GTEST_SKIP() << "tmpfs laesst sich nicht einhaengen: " << std::strerror(errno);
        }
        eingehaengt = true;
    }
    void TearDown() override {
        if (eingehaengt) ::umount2(punkt.c_str(), MNT_DETACH);
    }

    TempOrdner ordner;
    std::string punkt = ordner.unter("voll");
    std::string pfad = punkt + "/spiel/ets2.jsonl";
    bool eingehaengt = false;
};

TEST_F(KleinesTmpfs, LaeuftVollUndOeffnetDanachMitJedemBestaetigtenDatensatz) {
    Protokoll protokoll;
    std::string fehler;
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
    // 7 KiB je Datensatz: der letzte passt nur noch zum Teil hinein.
    const std::string ladung(7000, 'x');
    std::size_t bestaetigt = 0;
    while (protokoll.schreibeAuftrag("Kiel", "Graz", ladung + std::to_string(bestaetigt), 1,
                                     "eut2/1.50", fehler)) {
        ++bestaetigt;
        ASSERT_LT(bestaetigt, 1000u) << "tmpfs laeuft nicht voll";
    }
    EXPECT_EQ(fehler, kSchreibfehler);
    EXPECT_GT(bestaetigt, 10u);
    EXPECT_FALSE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(fehler, kGestoert);
    protokoll.schliessen();

    // Noch immer voll: das Oeffnen liest, schneidet den Rest ab und haengt wieder an.
    Protokoll wieder;
    ASSERT_TRUE(wieder.oeffnen(pfad, fehler)) << fehler;
    EXPECT_EQ(wieder.letzteNummer(), bestaetigt);
    EXPECT_EQ(wieder.stromkennung(), protokoll.stromkennung());
    std::vector<GelesenerDatensatz> saetze;
    ASSERT_TRUE(datensaetzeLesen(dateiLesen(pfad), saetze, fehler)) << fehler;
    ASSERT_EQ(saetze.size(), bestaetigt);
    for (std::size_t i = 0; i < saetze.size(); ++i) EXPECT_EQ(saetze[i].seq, i + 1);
    std::printf("tmpfs voll nach %zu Datensaetzen\n", bestaetigt);
}

}  // namespace
}  // namespace fuhrlog::test
