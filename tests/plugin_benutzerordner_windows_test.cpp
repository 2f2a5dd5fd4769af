// Windows fuehrt die Umgebung in UTF-16, auch mit einem einzelnen Ersatzzeichen, das sich nicht
// in UTF-8 schreiben laesst. Gesetzt wird sie darum hier breit, am echten Win32 unter wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/plugin_pruefstand.h"

namespace fuhrlog {
namespace {

using test::LogZeile;

class BenutzerordnerBreit : public test::PluginPruefstand {
  protected:
    scs::Ergebnis init() {
        const scs::InitSatz satz = wirt.satz("eut2", 0x1000e);
        return scs_telemetry_init(scs::kTelemetrie101, &satz);
    }
};

// Als U+FFFD gelesen, legte das Plug-in einen Ordner dieses anderen Namens an und meldete
// "laeuft". Ein gesetztes, aber unlesbares USERPROFILE faellt auch nicht auf HOME zurueck.
TEST_F(BenutzerordnerBreit, EinzelnesErsatzzeichenWirdAbgelehnt) {
    const std::wstring basis = heim.pfad().wstring() + L"\\";
    // Hohes allein, am Ende, niedriges allein, beide vertauscht.
    const std::wstring ordner[] = {
        basis + std::wstring{L'a', L'\xD800', L'b'}, basis + std::wstring{L'a', L'\xD800'},
        basis + std::wstring{L'\xDC00', L'b'}, basis + std::wstring{L'\xDC00', L'\xD800'}};
    for (const wchar_t* variable : {L"USERPROFILE", L"HOME"}) {
        for (const std::wstring& wert : ordner) {
            test::umgebungSetzen("USERPROFILE", std::nullopt);
            test::umgebungSetzen("HOME", heim.pfad().string());
            ASSERT_TRUE(::SetEnvironmentVariableW(variable, wert.c_str()));
            wirt.zeilen.clear();
            EXPECT_EQ(init(), scs::kAllgemeinerFehler) << variable << " " << wert.size();
            EXPECT_EQ(wirt.zeilen,
                      (std::vector<LogZeile>{
                          {2, "fuhrlog: Das Benutzerverzeichnis liess sich nicht bestimmen."}}));
            EXPECT_FALSE(laeuft);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(heim.pfad()));
}

// Ein Paar aus hohem und niedrigem Ersatzzeichen ist ein Zeichen wie jedes andere.
TEST_F(BenutzerordnerBreit, ErsatzzeichenpaarGilt) {
    const std::wstring profil = heim.pfad().wstring() + L"\\a\xD83D\xDE00";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"USERPROFILE", profil.c_str()));
    ASSERT_EQ(init(), scs::kErfolg);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(profil) / ".fuhrlog" /
                                                 "spiel" / "ets2.jsonl"));
    EXPECT_EQ(wirt.zeilen.back().text.rfind("fuhrlog: laeuft. Schreibt nach ", 0), 0u);
    EXPECT_NE(wirt.zeilen.back().text.find("\\a\xF0\x9F\x98\x80\\.fuhrlog\\spiel\\ets2.jsonl"),
              std::string::npos)
        << wirt.zeilen.back().text;
}

}  // namespace
}  // namespace fuhrlog
