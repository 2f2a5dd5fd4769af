// Das gebaute fahrtenbuch, an jedem einzelnen Systemaufruf des Rettens mit SIGKILL beendet
// (strace --inject): am Pfad steht danach das alte oder das neue Fahrtenbuch, nie keins und nie
// ein Gemisch, eine Kopie nur ganz, und ein neuer Lauf rettet zu Ende. Nur Linux.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "fahrtenbuch/befehle/einlesen.h"
#include "fahrtenbuch/kern/rettung.h"
#include "fahrtenbuch/tests/rettung_hilfen.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog::test {
namespace {

struct Aufruf {
    std::string name;
    // Der wievielte dieses Namens im ganzen Lauf (ab 1), wie strace --inject zaehlt.
    std::size_t nummer;
};

// Jeder Systemaufruf ab dem Oeffnen des Fahrtenbuchs; davor geschieht nichts an Dateien.
std::vector<Aufruf> aufrufeAbOeffnen(const std::string& spur, const std::string& journal) {
    std::ifstream datei(spur);
    const std::regex zeile(R"(^([a-z0-9_]+)\()");
    std::map<std::string, std::size_t> gezaehlt;
    std::vector<Aufruf> aufrufe;
    bool offen = false;
    for (std::string text; std::getline(datei, text);) {
        std::smatch treffer;
        if (!std::regex_search(text, treffer, zeile)) continue;
        const std::string name = treffer[1];
        const std::size_t nummer = ++gezaehlt[name];
        offen = offen || (name == "openat" && text.find(journal) != std::string::npos);
        if (offen) aufrufe.push_back({name, nummer});
    }
    return aufrufe;
}

class RettungsAbbruch : public ::testing::Test {
  protected:
    // Der Leckpruefer von ASan laeuft nicht unter ptrace; nur die Kinder, Lecks finden die
    // anderen Tests.
    RettungsAbbruch() {
        umgebungSetzen("ASAN_OPTIONS",
                       umgebungLesen("ASAN_OPTIONS").value_or("") + ":detect_leaks=0");
    }

    UmgebungsWache wache{{"ASAN_OPTIONS"}};
    int retten(const std::vector<std::string>& davor) {
        std::vector<std::string> aufruf = davor;
        for (const char* teil : {FUHRLOG_FAHRTENBUCH, "retten", "--ja"}) aufruf.push_back(teil);
        aufruf.push_back(journal);
        return programmAusfuehren(aufruf, ordner.unter("ausgabe.txt"));
    }

    void anfangHerstellen() {
        for (const auto& eintrag : std::filesystem::directory_iterator(spiel.pfad())) {
            std::filesystem::remove(eintrag.path());
        }
        dateiSchreiben(journal, alt);
    }

    TempOrdner ordner;
    TempOrdner spiel;
    const std::string journal = spiel.unter("ets2.jsonl");
    const std::string alt = zweiStroemeMitFremderZeile();
    const Rettungsplan plan = rettungPlanen(alt);
};

TEST_F(RettungsAbbruch, AnJedemSystemaufruf) {
    ASSERT_EQ(plan.ergebnis, Rettungsplan::Ergebnis::rettbar);
    const std::string& neu = plan.amPfad.inhalt;
    const std::string strom = stromPfad(journal, plan.weitere.at(0).kennung);
    anfangHerstellen();
    const std::string spur = ordner.unter("spur.txt");
    ASSERT_EQ(retten({FUHRLOG_STRACE, "-qq", "-o", spur}), 0);
    ASSERT_EQ(dateiLesen(journal), neu);
    const std::vector<Aufruf> aufrufe = aufrufeAbOeffnen(spur, journal);
    ASSERT_GT(aufrufe.size(), 10u);

    // Die Abbrueche treffen wirklich: vor dem Umbenennen bleibt das alte, danach das neue.
    std::size_t altGeblieben = 0, neuDa = 0;
    for (const Aufruf& aufruf : aufrufe) {
        const std::string wo = aufruf.name + " Nr. " + std::to_string(aufruf.nummer);
        anfangHerstellen();
        const std::string stoerung =
            "--inject=" + aufruf.name + ":signal=KILL:when=" + std::to_string(aufruf.nummer);
        retten({FUHRLOG_STRACE, "-qq", "-o", ordner.unter("leer.txt"), stoerung});
        const std::string jetzt = dateiLesen(journal);
        EXPECT_TRUE(jetzt == alt || jetzt == neu) << wo << ": weder alt noch neu";
        altGeblieben += jetzt == alt ? 1u : 0u;
        neuDa += jetzt == neu ? 1u : 0u;
        const std::vector<std::string> kopien = dateienMitEndung(spiel.pfad().string(), ".vorher");
        EXPECT_LE(kopien.size(), 1u) << wo;
        for (const std::string& kopie : kopien) {
            EXPECT_EQ(dateiLesen(kopie), alt) << wo;
        }
        if (jetzt == neu) {
            EXPECT_EQ(kopien.size(), 1u) << wo << ": Kopie fehlt";
        }
        if (std::filesystem::exists(strom)) {
            EXPECT_EQ(dateiLesen(strom), plan.weitere[0].inhalt) << wo;
        }
        EXPECT_EQ(retten({}), 0) << wo;
        EXPECT_EQ(dateiLesen(journal), neu) << wo;
        EXPECT_EQ(dateiLesen(strom), plan.weitere[0].inhalt) << wo;
    }
    EXPECT_GT(altGeblieben, 0u);
    EXPECT_GT(neuDa, 0u);
}

}  // namespace
}  // namespace fuhrlog::test
