// Was am Pfad des Fahrtenbuchs stehen kann, ohne eine Datei zu sein: eine Pipe ohne Schreiber,
// ein Geraet ohne Ende. Beides wird sofort abgelehnt, ohne zu warten und ohne zu lesen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "protokoll/protokoll.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog::test {
namespace {

TEST(Sonderdatei, PipeUndGeraetWerdenOhneWartenAbgelehnt) {
    TempOrdner ordner;
    const std::string pipe = ordner.unter("ets2.jsonl");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zeiger = ordner.unter("ats.jsonl");
    std::filesystem::create_symlink("/dev/zero", zeiger);
    for (const std::string& pfad : {pipe, zeiger, std::string("/dev/null")}) {
        Protokoll protokoll;
        std::string fehler;
        // Eine Pipe ohne Schreiber liesse ein blockierendes Oeffnen hier ewig warten, /dev/zero
        // ein Lesen bis zum Ende.
        EXPECT_FALSE(protokoll.oeffnen(pfad, fehler));
        EXPECT_EQ(fehler, keineGewoehnlicheDatei(pfad));
        EXPECT_FALSE(protokoll.offen());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// Ein Verweis ins Leere am Pfad: das Oeffnen folgt ihm wie ein Anhaengen, statt zwischen "fehlt"
// und "gibt es schon" zu kreisen. Fehlt der Ordner seines Ziels, scheitert es mit Meldung.
TEST(Sonderdatei, VerweisInsLeereWirdGefolgtOhneZuKreisen) {
    TempOrdner ordner;
    std::filesystem::create_directory(ordner.unter("ziele"));
    const std::string ziel = ordner.unter("ziele") + "/ets2.jsonl";
    const std::string verweis = ordner.unter("ets2.jsonl");
    std::filesystem::create_symlink(ziel, verweis);
    {
        Protokoll protokoll;
        std::string fehler;
        ASSERT_TRUE(protokoll.oeffnen(verweis, fehler)) << fehler;
        ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(verweis));
    ASSERT_TRUE(std::filesystem::is_regular_file(ziel));
    Protokoll wieder;
    std::string fehler;
    ASSERT_TRUE(wieder.oeffnen(verweis, fehler)) << fehler;
    EXPECT_EQ(wieder.letzteNummer(), 1u);
    wieder.schliessen();

    const std::string insNichts = ordner.unter("ats.jsonl");
    std::filesystem::create_symlink(ordner.unter("fehlt") + "/ats.jsonl", insNichts);
    Protokoll protokoll;
    EXPECT_FALSE(protokoll.oeffnen(insNichts, fehler));
    EXPECT_EQ(fehler, "Datei \"" + insNichts + "\" laesst sich nicht zum Anhaengen oeffnen");
    EXPECT_FALSE(protokoll.offen());
    EXPECT_FALSE(std::filesystem::exists(ordner.unter("fehlt")));
}

}  // namespace
}  // namespace fuhrlog::test
