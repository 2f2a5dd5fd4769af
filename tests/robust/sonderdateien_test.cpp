// Was am Pfad des Fahrtenbuchs stehen kann, ohne eine Datei zu sein: eine Pipe ohne Schreiber,
// ein Geraet ohne Ende. Beides wird sofort abgelehnt, ohne zu warten und ohne zu lesen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "protokoll/protokoll.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog::test {
namespace {

std::string keineDatei(const std::string& pfad) {
    return "Datei \"" + pfad +
           "\" ist keine gewoehnliche Datei (etwa eine Pipe oder ein Geraet) und wird nicht "
           "gelesen.";
}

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
        EXPECT_EQ(fehler, keineDatei(pfad));
        EXPECT_EQ(protokoll.senke, nullptr);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

}  // namespace
}  // namespace fuhrlog::test
