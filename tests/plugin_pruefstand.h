// Gemeinsamer Aufbau der Plug-in-Tests: ein frischer Benutzerordner in HOME, USERPROFILE
// entfernt, ein Testwirt, eine feste Uhr; danach wird das Plug-in beendet und der
// prozessweite Zustand wieder leer gemacht.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/zustand.h"
#include "schnittstelle/scs.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/tempordner.h"
#include "tests/plugin_testwirt.h"

namespace fuhrlog::test {

// 2000-02-29T00:00:00Z
inline std::int64_t festeUhr() {
    return 951782400;
}
inline constexpr std::string_view kFesteZeit = "2000-02-29T00:00:00Z";

class PluginPruefstand : public ::testing::Test {
  protected:
    PluginPruefstand() {
        umgebungSetzen("USERPROFILE", std::nullopt);
        umgebungSetzen("HOME", heim.pfad().string());
        protokoll = Protokoll(&festeUhr);
    }
    ~PluginPruefstand() override {
        scs_telemetry_shutdown();
        // Unter wine laufen alle Tests in einem Prozess: nichts darf in den naechsten tragen.
        spielKennung.clear();
        protokoll = Protokoll{};
    }

    // Wo das Fahrtenbuch unter dem Benutzerordner liegen muss.
    std::string fahrtenbuch(std::string_view datei) const {
        return (heim.pfad() / ".fuhrlog" / "spiel" / std::string(datei)).string();
    }

    // Die Zeilen der Datei ohne ihren Zeilenvorschub; die Datei muss es geben.
    static std::vector<std::string> zeilenVon(const std::string& pfad) {
        const std::string inhalt = dateiLesen(pfad);
        std::vector<std::string> zeilen;
        std::size_t anfang = 0;
        for (std::size_t ende; (ende = inhalt.find('\n', anfang)) != std::string::npos;
             anfang = ende + 1) {
            zeilen.push_back(inhalt.substr(anfang, ende - anfang));
        }
        EXPECT_EQ(anfang, inhalt.size()) << "Rest ohne Zeilenvorschub";
        return zeilen;
    }

    // Umschlag einer Zeile bis einschliesslich der Art, mit der Stromkennung des Fahrtenbuchs.
    static std::string kopf(std::uint64_t seq, std::string_view art) {
        return "{\"v\":1,\"sid\":\"" + protokoll.stromkennung() +
               "\",\"seq\":" + std::to_string(seq) + ",\"zeit\":\"" + std::string(kFesteZeit) +
               "\",\"art\":\"" + std::string(art) + "\"";
    }

    UmgebungsWache wache{{"USERPROFILE", "HOME"}};
    TempOrdner heim;
    TestWirt wirt;
};

}  // namespace fuhrlog::test
