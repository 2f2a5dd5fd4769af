// Lesen waehrend des Spiels, am echten Win32 unter wine: das Fahrtenbuch offen wie beim Plug-in
// (derselbe Schreiber, dieselbe Teilung und Sperre). Windows gibt die Datei nur einem Leser, der
// das Schreiben anderer zulaesst; wer Schreiber ausschliesst, bekommt einen Freigabefehler.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "protokoll/pfad_utf8.h"
#include "protokoll/protokoll.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

class OffenesFahrtenbuch : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string fehler;
        ASSERT_TRUE(schreiber.oeffnen(journal, fehler)) << fehler;
        ASSERT_TRUE(schreiber.schreibeAbbruch(fehler)) << fehler;
    }

    // ERROR_SUCCESS, wenn ein Leser mit dieser Teilung die Datei bekam und ihren Anfang las.
    DWORD oeffnenMit(DWORD teilung) const {
        const HANDLE griff = ::CreateFileW(pfadAusUtf8(journal).c_str(), GENERIC_READ, teilung,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (griff == INVALID_HANDLE_VALUE) return ::GetLastError();
        char anfang[6] = {};
        DWORD gelesen = 0;
        const bool gut = ::ReadFile(griff, anfang, 5, &gelesen, nullptr) &&
                         std::string(anfang, gelesen) == "{\"v\":";
        ::CloseHandle(griff);
        return gut ? ERROR_SUCCESS : ERROR_READ_FAULT;
    }

    test::TempOrdner ordner;
    const std::string journal = ordner.unter("ets2.jsonl");
    Protokoll schreiber;
};

TEST_F(OffenesFahrtenbuch, FahrtenbuchLiestWaehrendGeschriebenWird) {
    const std::string ausgabe = ordner.unter("ausgabe.txt");
    ASSERT_EQ(test::programmAusfuehren({FUHRLOG_FAHRTENBUCH, "pruefen", journal}, ausgabe), 0);
    const std::string text = test::dateiLesen(ausgabe);
    EXPECT_NE(text.find("brauchbar; das Plug-in setzt diese Datei fort"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Datensaetze:            1\n"), std::string::npos) << text;
}

TEST_F(OffenesFahrtenbuch, NurLeserDieSchreiberZulassenBekommenDieDatei) {
    const struct {
        const char* name;
        DWORD teilung;
        DWORD ergebnis;
    } faelle[] = {
        {"lesen", FILE_SHARE_READ, ERROR_SHARING_VIOLATION},
        {"lesen, schreiben", FILE_SHARE_READ | FILE_SHARE_WRITE, ERROR_SUCCESS},
        {"lesen, schreiben, loeschen", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
         ERROR_SUCCESS},
    };
    for (const auto& fall : faelle) EXPECT_EQ(oeffnenMit(fall.teilung), fall.ergebnis) << fall.name;
    // Der Schreiber teilt das Loeschen nicht: unter ihm verschwindet die Datei nicht.
    EXPECT_FALSE(::DeleteFileW(pfadAusUtf8(journal).c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const std::wstring daneben = pfadAusUtf8(ordner.unter("daneben.jsonl")).wstring();
    EXPECT_FALSE(::MoveFileW(pfadAusUtf8(journal).c_str(), daneben.c_str()));

    // Geschlossen gehoert die Datei wieder jedem Leser.
    schreiber.schliessen();
    EXPECT_EQ(oeffnenMit(FILE_SHARE_READ), static_cast<DWORD>(ERROR_SUCCESS));
}

}  // namespace
}  // namespace fuhrlog
