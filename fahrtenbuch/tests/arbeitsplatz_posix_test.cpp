// Der Linux-Arbeitsplatz mit einem nachgestellten xdg-open in einem eigenen PATH: was bei ihm
// ankommt, und dass es ohne Arbeitsoberflaeche gar nicht gerufen wird. DISPLAY und
// WAYLAND_DISPLAY setzt jeder Fall selbst, die Umgebung des Pruefenden zaehlt nicht.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "fahrtenbuch/befehle/arbeitsplatz.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

using test::umgebungSetzen;

class XdgOpen : public ::testing::Test {
  protected:
    XdgOpen() : wache_({"DISPLAY", "WAYLAND_DISPLAY", "PATH"}) {
        std::filesystem::create_directory(ordner_.unter("bin"));
        umgebungSetzen("PATH", ordner_.unter("bin"));
        umgebungSetzen("DISPLAY", std::nullopt);
        umgebungSetzen("WAYLAND_DISPLAY", std::nullopt);
    }

    // Ein xdg-open, das seine Argumente aufzeichnet und mit rueckgabe endet; nur Befehle der
    // Shell selbst, denn PATH kennt nur diesen Ordner.
    void nachstellen(int rueckgabe, const std::string& danach = "") {
        const std::string programm = ordner_.unter("bin/xdg-open");
        test::dateiSchreiben(programm,
                             "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do "
                             "printf '[%s]\\n' \"$a\"; done; } > '" +
                                 aufzeichnung() + "'\n" + danach + "exit " +
                                 std::to_string(rueckgabe) + "\n");
        ASSERT_EQ(::chmod(programm.c_str(), 0755), 0);
    }

    std::string aufzeichnung() const { return ordner_.unter("aufgerufen"); }
    bool aufgerufen() const { return std::filesystem::exists(aufzeichnung()); }

    test::TempOrdner ordner_;

  private:
    test::UmgebungsWache wache_;
};

// Kein Kind darf als Zombie zurueckbleiben.
bool keinKindMehr() {
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(XdgOpen, DerPfadKommtAlsEinArgumentAnMitJederArbeitsoberflaeche) {
    nachstellen(0);
    const std::string pfad =
        ordner_.unter("J\xc3\xbcrgen's \"Bericht\" $(touch boese) `id`; *.html");
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        std::filesystem::remove(aufzeichnung());
        umgebungSetzen("DISPLAY", std::nullopt);
        umgebungSetzen(variable, ":0");
        std::string fehler;
        EXPECT_TRUE(systemArbeitsplatz().zeigen(pfad, fehler)) << variable << ": " << fehler;
        EXPECT_EQ(fehler, "");
        ASSERT_TRUE(aufgerufen()) << variable;
        EXPECT_EQ(test::dateiLesen(aufzeichnung()), "1\n[" + pfad + "]\n") << variable;
        EXPECT_TRUE(keinKindMehr()) << variable;
    }
}

TEST_F(XdgOpen, OhneArbeitsoberflaecheOderOhneXdgOpenNurDerPfad) {
    nachstellen(0);
    std::string fehler;
    for (const std::optional<std::string>& anzeige : {std::optional<std::string>{}, {""}}) {
        umgebungSetzen("DISPLAY", anzeige);
        EXPECT_FALSE(systemArbeitsplatz().zeigen("/tmp/bericht.html", fehler));
        EXPECT_EQ(fehler, "");
        EXPECT_FALSE(aufgerufen());
    }

    std::filesystem::remove(ordner_.unter("bin/xdg-open"));
    umgebungSetzen("DISPLAY", ":0");
    EXPECT_FALSE(systemArbeitsplatz().zeigen("/tmp/bericht.html", fehler));
    EXPECT_EQ(fehler, "");
}

TEST_F(XdgOpen, ScheiterndesXdgOpenWirdGemeldet) {
    nachstellen(4);
    umgebungSetzen("DISPLAY", ":0");
    std::string fehler;
    EXPECT_FALSE(systemArbeitsplatz().zeigen("/tmp/bericht.html", fehler));
    EXPECT_EQ(fehler, "xdg-open meldet Fehler 4");
    EXPECT_TRUE(keinKindMehr());
}

// Ohne Arbeitsoberflaeche startet xdg-open den Browser selbst und wartet auf ihn: fahrtenbuch
// wartet nicht mit, das Kind laeuft noch, wenn zeigen zurueckkehrt.
TEST_F(XdgOpen, EinXdgOpenDasNichtEndetHaeltNichtAuf) {
    nachstellen(0, "echo $$ > '" + ordner_.unter("kind") + "'\nexec /bin/sleep 60\n");
    umgebungSetzen("DISPLAY", ":0");
    std::string fehler;
    EXPECT_TRUE(systemArbeitsplatz().zeigen("/tmp/bericht.html", fehler)) << fehler;
    const pid_t kind = std::stoi(test::dateiLesen(ordner_.unter("kind")));
    EXPECT_EQ(::kill(kind, 0), 0) << "das Kind laeuft noch";
    ::kill(kind, SIGKILL);
    EXPECT_EQ(::waitpid(kind, nullptr, 0), kind);
}

}  // namespace
}  // namespace fuhrlog
