// Ein Kind aus fork() ohne exec, wie es Absturzmelder und Starter im Spiel abspalten, haelt das
// Fahrtenbuch nicht: nach dem Beenden nimmt ein neues Init die Sperre wieder, waehrend das Kind
// noch lebt. Die Sperre des Spiels selbst bleibt dabei, und ein fork nach dem Entladen der
// Bibliothek springt nicht in ihren abgebauten Code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "protokoll/plattform.h"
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

// Lebt, bis der Test es gehen laesst: es wartet auf das Ende einer Pipe statt auf eine Uhr.
class Kind {
  public:
    // imKind laeuft im Kind gleich nach dem fork; sein Ergebnis wird der Exit-Code. Der
    // Konstruktor kehrt erst zurueck, wenn es gelaufen ist.
    explicit Kind(const std::function<int()>& imKind = {}) {
        int bereit[2];
        int ende[2];
        if (::pipe(bereit) != 0 || ::pipe(ende) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(bereit[0]);
            ::close(ende[1]);
            const int code = imKind ? imKind() : 0;
            char zeichen = 'x';
            if (::write(bereit[1], &zeichen, 1) != 1) ::_exit(2);
            while (::read(ende[0], &zeichen, 1) < 0 && errno == EINTR) {
            }
            ::_exit(code);
        }
        ::close(bereit[1]);
        ::close(ende[0]);
        ende_ = ende[1];
        // Stirbt das Kind vorher, liest das 0 Bytes; beenden() sagt dann, woran.
        char zeichen = 0;
        while (::read(bereit[0], &zeichen, 1) < 0 && errno == EINTR) {
        }
        ::close(bereit[0]);
    }
    ~Kind() { beenden(); }
    Kind(const Kind&) = delete;
    Kind& operator=(const Kind&) = delete;

    // Laesst das Kind gehen und wartet auf sein Ende; der Status, wie waitpid ihn gibt.
    int beenden() {
        if (pid_ <= 0) return status_;
        ::close(ende_);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return status_;
    }

  private:
    pid_t pid_ = 0;
    int ende_ = -1;
    int status_ = -1;
};

bool sauberBeendet(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Die echte Plattform im Testprozess, so wie das Protokoll sie nutzt.
class GabelungPlattform : public ::testing::Test {
  protected:
    GabelungPlattform() { dateiSchreiben(journal, "abc"); }

    // Oeffnet das Fahrtenbuch zum Anhaengen und sperrt es; der Griff bleibt offen.
    Sperre oeffnenUndSperren(Dateigriff& griff) {
        std::FILE* datei = nullptr;
        std::error_code code;
        if (echt.journalOeffnen(journal, Zugriff::lesenUndAnhaengen, datei, code) !=
            Oeffnung::geoeffnet) {
            ADD_FAILURE() << code.message();
            return Sperre::gescheitert;
        }
        griff = Dateigriff(echt, datei);
        return echt.sperren(datei, code);
    }

    Plattform& echt = systemPlattform();
    test::TempOrdner ordner;
    const std::string journal = ordner.unter("ets2.jsonl");
};

TEST_F(GabelungPlattform, KindHaeltDieSperreNichtUndLaesstSieDemSpiel) {
    Dateigriff spiel;
    ASSERT_EQ(oeffnenUndSperren(spiel), Sperre::gesperrt);
    Kind kind;

    // Das Kind hat nur seine Kopie abgegeben: ein zweiter Griff im Spiel bleibt abgewiesen.
    Dateigriff zweiter;
    EXPECT_EQ(oeffnenUndSperren(zweiter), Sperre::belegt);
    zweiter.schliessen();

    spiel.schliessen();
    Dateigriff wieder;
    EXPECT_EQ(oeffnenUndSperren(wieder), Sperre::gesperrt);
    EXPECT_TRUE(sauberBeendet(kind.beenden()));
}

// Was das Kind durch den geerbten Strom schreibt, kommt weder ins Fahrtenbuch noch in eine Datei,
// die es danach selbst oeffnet und die die frei gewordene Nummer bekaeme.
TEST_F(GabelungPlattform, KindSchreibtWederInsFahrtenbuchNochInEigeneDateien) {
    Dateigriff spiel;
    ASSERT_EQ(oeffnenUndSperren(spiel), Sperre::gesperrt);
    const std::string eigene = ordner.unter("eigene.txt");
    Kind kind([&] {
        const int nummer = ::open(eigene.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::FILE* geerbt = spiel.freigeben();
        echt.schreiben(geerbt, "Kind\n", 5);
        echt.leeren(geerbt);
        // Wie der Zerstoerer des Plug-ins beim exit des Kindes.
        echt.schliessen(geerbt);
        return ::write(nummer, "eigen", 5) == 5 && ::close(nummer) == 0 ? 0 : 1;
    });
    EXPECT_TRUE(sauberBeendet(kind.beenden()));
    EXPECT_EQ(dateiLesen(journal), "abc");
    EXPECT_EQ(dateiLesen(eigene), "eigen");
}

using Geladen = test::GeladenesPlugin;

class GabelungPlugin : public ::testing::Test {
  protected:
    GabelungPlugin() {
        test::umgebungSetzen("USERPROFILE", heim.pfad().string());
        std::filesystem::create_directories(heim.pfad() / ".fuhrlog" / "spiel");
        test::GeladenesPlugin::logZeilen().clear();
    }

    static std::string letzteZeile() { return test::GeladenesPlugin::letzteZeile(); }

    test::UmgebungsWache wache{{"USERPROFILE"}};
    test::TempOrdner heim;
    test::TempOrdner ablage;
    const std::string journal = (heim.pfad() / ".fuhrlog" / "spiel" / "ets2.jsonl").string();
};

TEST_F(GabelungPlugin, NeuesInitNimmtDieSperreWaehrendDasKindLebt) {
    Geladen plugin(FUHRLOG_PLUGIN);
    ASSERT_EQ(plugin.starten(), scs::kErfolg) << letzteZeile();
    Kind kind;

    // Eine zweite Kopie im Spiel wird weiter abgewiesen: die Sperre haelt das Spiel.
    const std::string kopiePfad = ablage.unter("fuhrlog - Kopie.so");
    std::filesystem::copy_file(FUHRLOG_PLUGIN, kopiePfad);
    Geladen kopie(kopiePfad);
    EXPECT_EQ(kopie.starten(), scs::kAllgemeinerFehler);
    EXPECT_EQ(letzteZeile(), "fuhrlog: " + test::schonOffen(journal));

    plugin.beenden();
    EXPECT_EQ(plugin.starten(), scs::kErfolg) << letzteZeile();
    plugin.beenden();
    EXPECT_TRUE(sauberBeendet(kind.beenden()));
}

TEST_F(GabelungPlugin, ForkNachDemEntladenStuerztNicht) {
    {
        Geladen plugin(FUHRLOG_PLUGIN);
        ASSERT_EQ(plugin.starten(), scs::kErfolg) << letzteZeile();
        plugin.beenden();
        ASSERT_TRUE(plugin.entladen());
    }
    Kind kind;
    const int status = kind.beenden();
    EXPECT_TRUE(sauberBeendet(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
}

}  // namespace
}  // namespace fuhrlog
