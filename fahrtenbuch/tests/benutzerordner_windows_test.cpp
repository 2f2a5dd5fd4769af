// Namen, die Windows in UTF-16 fuehrt, UTF-8 aber nicht schreiben kann: ein einzelnes
// Ersatzzeichen im Benutzerordner oder in einer Angabe der Befehlszeile. Als U+FFFD gelesen,
// meinte fahrtenbuch eine andere Datei; unter diesem anderen Namen liegt hier jeweils ein
// lesbares Fahrtenbuch, das nicht gelesen werden darf.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/befehle.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "protokoll/pfad_utf8.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/prozessumgebung_windows.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

const std::wstring kEinzeln{L'a', L'\xD800', L'b'};
// Derselbe Name, wie ihn eine verlustreiche Umwandlung in UTF-8 hergaebe.
const std::string kErsetzt = "a\uFFFDb";

class BreiteNamen : public ::testing::Test {
  protected:
    void fahrtenbuchAnlegen(const std::string& pfad) {
        std::filesystem::create_directories(pfadAusUtf8(pfad).parent_path());
        std::string fehler;
        ASSERT_TRUE(beispiel::dateiSchreiben(pfad, beispiel::halbesJahr(true), fehler)) << fehler;
    }
    std::wstring breitUnter(const std::wstring& name) const {
        return ordner.pfad().wstring() + L"\\" + name;
    }

    test::TempOrdner ordner;
};

// Ein gesetztes, aber unlesbares USERPROFILE faellt auch nicht auf HOME zurueck.
TEST_F(BreiteNamen, BenutzerordnerMitEinzelnemErsatzzeichenWirdAbgelehnt) {
    const test::UmgebungsWache wache{{"USERPROFILE", "HOME"}};
    fahrtenbuchAnlegen(ordner.unter("heim\\.fuhrlog\\spiel\\ets2.jsonl"));
    fahrtenbuchAnlegen(ordner.unter(kErsetzt + "\\.fuhrlog\\spiel\\ets2.jsonl"));
    test::umgebungSetzen("HOME", ordner.unter("heim"));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"USERPROFILE", breitUnter(kEinzeln).c_str()));
    for (const char* befehl : {"pruefen", "bericht"}) {
        SCOPED_TRACE(befehl);
        const char* argv[] = {"fahrtenbuch", befehl};
        std::ostringstream aus, fehler;
        EXPECT_EQ(fahrtenbuchAusfuehren(2, argv, aus, fehler), 2);
        EXPECT_EQ(fehler.str(),
                  "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n");
        EXPECT_EQ(aus.str(), "");
    }
}

// Das Programm selbst: seine Befehlszeile kommt breit an.
TEST_F(BreiteNamen, AngabeMitEinzelnemErsatzzeichenWirdAbgelehnt) {
    const std::string journal = ordner.unter(kErsetzt + ".jsonl");
    fahrtenbuchAnlegen(journal);
    const std::string ausgabe = ordner.unter("ausgabe.txt");
    const std::vector<std::vector<std::wstring>> aufrufe = {
        {L"pruefen", breitUnter(kEinzeln + L".jsonl")},
        {L"csv", pfadAusUtf8(journal).wstring(), L"-o", breitUnter(kEinzeln + L".csv")},
    };
    for (std::vector<std::wstring> argumente : aufrufe) {
        SCOPED_TRACE(argumente[0]);
        argumente.insert(argumente.begin(), pfadAusUtf8(FUHRLOG_FAHRTENBUCH).wstring());
        EXPECT_EQ(test::programmBreitAusfuehren(argumente, ausgabe), 2);
        const std::string text = test::dateiLesen(ausgabe);
        EXPECT_EQ(text.rfind("fahrtenbuch: Die Angabe \"", 0), 0u) << text;
        EXPECT_NE(text.find("\" enthaelt ein einzelnes UTF-16-Ersatzzeichen (gezeigt als U+FFFD); "
                            "sie meinte sonst eine Datei anderen Namens.\n"),
                  std::string::npos)
            << text;
    }
    EXPECT_FALSE(std::filesystem::exists(pfadAusUtf8(ordner.unter(kErsetzt + ".csv"))));
}

}  // namespace
}  // namespace fuhrlog
