// Harter Abbruch: ein Prozess schreibt Datensaetze in einer Schleife und meldet jeden
// bestaetigten; der Test beendet ihn mit SIGKILL an zufaelligen Stellen (fester Startwert) und
// oeffnet danach das Fahrtenbuch. Jeder bestaetigte Datensatz muss genau einmal darin stehen, ein
// abgerissener Rest faellt weg, und die Nummern laufen weiter. Einmal mit dem Wiedergabe-Wirt und
// dem Plug-in, dort in einem Teil der Laeufe mit einem sicher abgerissenen Datensatz
// (abriss_vorgeladen.cpp), einmal mit einem Treiber, dessen grosse Datensaetze abreissen
// koennen. Nur Linux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "protokoll/durchsicht.h"
#include "protokoll/pfad.h"
#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"
#include "tests/hilfen/tempordner.h"

extern char** environ;

namespace fuhrlog::test {
namespace {

constexpr unsigned kStartwert = 20261222;

struct Lauf {
    // Hoechste gemeldete Nummer.
    std::size_t bestaetigt = 0;
    bool getoetet = false;
};

// Liest aus einer Ausgabezeile die Nummer einer Bestaetigung.
using Leser = std::function<std::optional<std::size_t>(const std::string&)>;

// Die Umgebung dieses Prozesses, dazu oder statt gleichnamiger die aus zusatz ("NAME=WERT").
std::vector<std::string> umgebungMit(const std::vector<std::string>& zusatz) {
    std::vector<std::string> umgebung;
    for (char** eintrag = environ; *eintrag != nullptr; ++eintrag) {
        const std::string alt = *eintrag;
        bool ersetzt = false;
        for (const auto& neu : zusatz) {
            ersetzt = ersetzt || alt.compare(0, neu.find('=') + 1, neu, 0, neu.find('=') + 1) == 0;
        }
        if (!ersetzt) umgebung.push_back(alt);
    }
    umgebung.insert(umgebung.end(), zusatz.begin(), zusatz.end());
    return umgebung;
}

// Startet das Programm, wartet auf die ziel-te Bestaetigung (0: auf keine) und dann noch
// verzoegerung, toetet es und liest seine Ausgabe bis zum Ende. Endet es vorher, ist da nichts
// mehr zu toeten.
Lauf abbrechen(std::vector<std::string> argumente, const Leser& leser, std::size_t ziel,
               std::chrono::microseconds verzoegerung,
               const std::vector<std::string>& zusatzUmgebung = {}) {
    int rohr[2];
    if (::pipe(rohr) != 0) return {};
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> zeiger;
    for (auto& argument : argumente) zeiger.push_back(argument.data());
    zeiger.push_back(nullptr);
    std::vector<std::string> umgebung = umgebungMit(zusatzUmgebung);
    std::vector<char*> umgebungZeiger;
    for (auto& eintrag : umgebung) umgebungZeiger.push_back(eintrag.data());
    umgebungZeiger.push_back(nullptr);
    pid_t kind = 0;
    const int gestartet =
        posix_spawn(&kind, zeiger[0], &aktionen, nullptr, zeiger.data(), umgebungZeiger.data());
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(rohr[1]);
    Lauf lauf;
    if (gestartet != 0) {
        ::close(rohr[0]);
        return lauf;
    }
    std::FILE* ausgabe = ::fdopen(rohr[0], "r");
    char zeile[512];
    const auto lesen = [&]() {
        if (std::fgets(zeile, sizeof zeile, ausgabe) == nullptr) return false;
        // Was vor dem Tod ganz ausgegeben wurde, zaehlt; eine halbe letzte Zeile nicht.
        const std::string text = zeile;
        if (text.empty() || text.back() != '\n') return true;
        if (const auto nummer = leser(text)) lauf.bestaetigt = *nummer;
        return true;
    };
    while (lauf.bestaetigt < ziel && lesen()) {
    }
    std::this_thread::sleep_for(verzoegerung);
    ::kill(kind, SIGKILL);
    while (lesen()) {
    }
    std::fclose(ausgabe);
    int status = 0;
    ::waitpid(kind, &status, 0);
    lauf.getoetet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return lauf;
}

struct Satz {
    std::uint64_t seq;
    std::string art;
    // Anfang der "ladung" eines Auftrags (bis ":"), "streckeKm" einer Ablieferung.
    std::string kennzeichen;
};

bool saetzeLesen(const std::string& inhalt, std::vector<Satz>& saetze, std::string& fehler) {
    saetze.clear();
    Durchsicht durchsicht;
    return durchsehen(inhalt, durchsicht, fehler, [&saetze](const GeleseneZeile& zeile) {
        std::string kennzeichen;
        const Feldwert& ladung = zeile.felder.ladung;
        const Feldwert& strecke = zeile.felder.streckeKm;
        if (ladung.typ == Feldwert::Typ::text) {
            kennzeichen = ladung.text.substr(0, ladung.text.find(':'));
        } else if (strecke.istZahl()) {
            kennzeichen = std::to_string(ganzzahlAus(strecke));
        }
        saetze.push_back({zeile.kopf.seq, zeile.kopf.art, std::move(kennzeichen)});
    });
}

// Was der Test zwischen zwei Laeufen ueber das Fahrtenbuch weiss.
class Absturz : public ::testing::Test {
  protected:
    // Nach einem Lauf: oeffnet wie der naechste Start, prueft alles Alte und die neuen Saetze
    // (erwartet(i, satz) fuer den i-ten des Laufs) und merkt sich den Stand. Mit rest: der Lauf
    // muss genau diesen abgerissenen Rest hinterlassen haben, hinter allem Bestaetigten.
    void nachLaufPruefen(const Lauf& lauf,
                         const std::function<bool(std::size_t, const Satz&)>& erwartet,
                         const std::function<bool(const std::string&)>& rest = {}) {
        ASSERT_TRUE(lauf.getoetet) << "Prozess lief nicht bis zum SIGKILL";
        bestaetigtGesamt += lauf.bestaetigt;
        if (!systemPlattform().gibtEs(pfad)) {
            ASSERT_EQ(lauf.bestaetigt, 0u);
            ASSERT_FALSE(rest) << "kein Fahrtenbuch, also kein Rest";
            return;
        }
        const std::string vorher = dateiLesen(pfad);
        if (!vorher.empty() && vorher.back() != '\n') ++abgerissen;
        if (rest) {
            const std::size_t ende = vorher.rfind('\n');
            const std::string gefunden =
                ende == std::string::npos ? vorher : vorher.substr(ende + 1);
            ASSERT_TRUE(rest(gefunden)) << "Rest \"" << gefunden << "\"";
        }
        Protokoll protokoll;
        std::string fehler;
        ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
        std::vector<Satz> saetze;
        ASSERT_TRUE(saetzeLesen(dateiLesen(pfad), saetze, fehler)) << fehler;
        ASSERT_GE(saetze.size(), bisher.size() + lauf.bestaetigt);
        for (std::size_t i = 0; i < saetze.size(); ++i) {
            ASSERT_EQ(saetze[i].seq, i + 1) << "Nummern nicht lueckenlos";
        }
        for (std::size_t i = 0; i < bisher.size(); ++i) {
            ASSERT_EQ(saetze[i].art, bisher[i].art);
            ASSERT_EQ(saetze[i].kennzeichen, bisher[i].kennzeichen);
        }
        // Hinter dem Alten: die Schleife dieses Laufs, hoechstens ein unbestaetigter mehr; der
        // abgerissene ist fort.
        const std::size_t neu = saetze.size() - bisher.size();
        ASSERT_LE(neu, lauf.bestaetigt + (rest ? 0 : 1));
        for (std::size_t i = 1; i <= neu; ++i) {
            ASSERT_TRUE(erwartet(i, saetze[bisher.size() + i - 1])) << "Datensatz " << i;
        }
        // Ein offener Auftrag "Ladung 1" gaelte im naechsten Lauf des Wirts als schon erfasst.
        ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
        EXPECT_EQ(protokoll.letzteNummer(), saetze.size() + 1);
        saetze.push_back({protokoll.letzteNummer(), "abgebrochen", ""});
        bisher = std::move(saetze);
    }

    // Ein neues Fahrtenbuch, damit das Zuruecklesen nicht mit jedem Lauf teurer wird.
    void neuBeginnen() {
        std::remove(pfad.c_str());
        bisher.clear();
    }

    TempOrdner ordner;
    std::string heim = ordner.unter("heim");
    std::string pfad = heim + "/.fuhrlog/spiel/ets2.jsonl";
    std::vector<Satz> bisher;
    std::size_t bestaetigtGesamt = 0;
    std::size_t abgerissen = 0;
    std::mt19937 zufall{kStartwert};
};

// Das Spiel kann enden oder das Plug-in entladen, ohne vorher Shutdown zu rufen. Dann schliesst
// erst das Zerstoeren des Fahrtenbuchs die Datei; die Plattform darf dabei noch nicht abgebaut
// sein (UBSan meldet sonst einen Aufruf auf einem zerstoerten Objekt).
TEST_F(Absturz, EntladenOhneShutdownSchliesstDieDateiSauber) {
    const std::string skript = ordner.unter("ohne_shutdown.jsonl");
    const std::string fehlerDatei = ordner.unter("fehler.txt");
    for (const char* ende : {"", "{\"schritt\":\"entladen\"}\n"}) {
        SCOPED_TRACE(ende);
        neuBeginnen();
        dateiSchreiben(skript, std::string("{\"schritt\":\"init\",\"api\":\"1.01\",\"spiel\":"
                                           "\"eut2\",\"fassung\":\"1.18\"}\n"
                                           "{\"schritt\":\"auftraege\",\"anzahl\":2}\n") +
                                   ende);
        std::vector<std::string> argumente = {FUHRLOG_WIRT, "--entferne",   "USERPROFILE",
                                              "--setze",    "HOME=" + heim, FUHRLOG_PLUGIN,
                                              skript};
        std::vector<char*> zeiger;
        for (auto& argument : argumente) zeiger.push_back(argument.data());
        zeiger.push_back(nullptr);
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, fehlerDatei.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t kind = 0;
        ASSERT_EQ(posix_spawn(&kind, zeiger[0], &aktionen, nullptr, zeiger.data(), environ), 0);
        posix_spawn_file_actions_destroy(&aktionen);
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dateiLesen(fehlerDatei);
        EXPECT_EQ(dateiLesen(fehlerDatei), "");
        std::vector<Satz> saetze;
        std::string fehler;
        ASSERT_TRUE(saetzeLesen(dateiLesen(pfad), saetze, fehler)) << fehler;
        EXPECT_EQ(saetze.size(), 2u);
    }
}

// Jeder fuenfte Lauf reisst den Datensatz an einer gezogenen Nummer sicher ab: nach einem Byte,
// mitten darin oder vor dem Zeilenvorschub (ein vollstaendiges Objekt ohne ihn). Hinterlaesst
// einer davon keinen solchen Rest, scheitert der Test; ob dazu Laeufe mit zufaelligem Zeitpunkt
// einen Rest hinterlassen, haengt an der Maschine.
TEST_F(Absturz, WirtMitPluginVerliertKeinenBestaetigtenDatensatz) {
    constexpr int kLaeufe = 300;
    constexpr std::size_t kBisVorDemVorschub = 100000;
    const std::string skript = ordner.unter("schleife.jsonl");
    dateiSchreiben(
        skript,
        "{\"schritt\":\"init\",\"api\":\"1.01\",\"spiel\":\"eut2\",\"fassung\":\"1.18\"}\n"
        "{\"schritt\":\"auftraege\",\"anzahl\":1000000}\n");
    const Leser leser = [](const std::string& zeile) -> std::optional<std::size_t> {
        std::size_t nummer = 0;
        char wort[16] = {};
        if (std::sscanf(zeile.c_str(), "wirt: Datensatz %zu %15s", &nummer, wort) == 2 &&
            std::string(wort) == "bestaetigt")
            return nummer;
        return std::nullopt;
    };
    const auto schleifenSatz = [](std::size_t i, const Satz& satz) {
        if (i % 2 == 1)
            return satz.art == "auftrag" && satz.kennzeichen == "Ladung " + std::to_string(i);
        return satz.art == "abgeliefert" && satz.kennzeichen == std::to_string(i);
    };
    std::uniform_int_distribution<std::size_t> ziele(0, 40);
    std::uniform_int_distribution<int> mikrosekunden(0, 4000);
    // Die Datensaetze der Schleife sind ueber 100 Bytes lang.
    std::uniform_int_distribution<std::size_t> mitten(2, 100);
    std::size_t geplant = 0;
    for (int lauf = 0; lauf < kLaeufe; ++lauf) {
        SCOPED_TRACE("Lauf " + std::to_string(lauf));
        if (lauf % 10 == 0) neuBeginnen();
        const std::vector<std::string> argumente = {FUHRLOG_WIRT, "--entferne",   "USERPROFILE",
                                                    "--setze",    "HOME=" + heim, FUHRLOG_PLUGIN,
                                                    skript};
        if (lauf % 5 != 4) {
            const std::size_t ziel = ziele(zufall);
            const Lauf ergebnis =
                abbrechen(argumente, leser, ziel, std::chrono::microseconds(mikrosekunden(zufall)));
            nachLaufPruefen(ergebnis, schleifenSatz);
            if (HasFatalFailure()) return;
            continue;
        }
        const std::size_t satz = 1 + ziele(zufall);
        const std::size_t bytes = geplant % 3 == 0   ? 1
                                  : geplant % 3 == 1 ? mitten(zufall)
                                                     : kBisVorDemVorschub;
        ++geplant;
        SCOPED_TRACE("Datensatz " + std::to_string(satz) + " nach " + std::to_string(bytes) +
                     " Bytes abgerissen");
        // Bis zur Bestaetigung des abzureissenden gewartet: kommt sie, riss nichts ab. Unter
        // ASan steht sonst dessen Laufzeit nicht vorn in der Ladeliste.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const Lauf ergebnis =
            abbrechen(argumente, leser, satz, std::chrono::microseconds(0),
                      {"LD_PRELOAD=" FUHRLOG_ABRISS_VORGELADEN,
                       "FUHRLOG_ABRISS=" + std::to_string(satz) + " " + std::to_string(bytes),
                       "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") +
                           ":verify_asan_link_order=0"});
        ASSERT_EQ(ergebnis.bestaetigt, satz - 1);
        nachLaufPruefen(ergebnis, schleifenSatz, [bytes](const std::string& rest) {
            if (bytes == kBisVorDemVorschub) return rest.size() > 100 && rest.back() == '}';
            return rest.size() == bytes && rest.front() == '{';
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(bestaetigtGesamt, static_cast<std::size_t>(kLaeufe) * 10);
    std::printf(
        "Wirt: %d Laeufe, %zu bestaetigt, %zu Mal ein abgerissener Rest, %zu davon geplant\n",
        kLaeufe, bestaetigtGesamt, abgerissen, geplant);
}

TEST_F(Absturz, GrosseDatensaetzeUeberstehenJedenAbbruch) {
    const Leser leser = [](const std::string& zeile) -> std::optional<std::size_t> {
        std::size_t nummer = 0;
        if (std::sscanf(zeile.c_str(), "bestaetigt %zu", &nummer) == 1) return nummer;
        return std::nullopt;
    };
    // Ein Datensatz braucht hier rund 15 ms; die Verzoegerung streut ueber ihn.
    std::uniform_int_distribution<std::size_t> ziele(0, 2);
    std::uniform_int_distribution<int> mikrosekunden(0, 20000);
    std::size_t bestaetigtBisher = 0;
    for (int lauf = 0; lauf < FUHRLOG_TREIBER_LAEUFE; ++lauf) {
        SCOPED_TRACE("Lauf " + std::to_string(lauf));
        if (lauf % 2 == 0) {
            neuBeginnen();
            std::filesystem::create_directories(ordnerTeil(pfad));
        }
        // Der Treiber meldet seq; neue Saetze beginnen hinter dem Alten.
        const std::size_t versatz = bisher.size();
        const Lauf roh = abbrechen({FUHRLOG_TREIBER, pfad}, leser, versatz + ziele(zufall),
                                   std::chrono::microseconds(mikrosekunden(zufall)));
        Lauf ergebnis = roh;
        ergebnis.bestaetigt = roh.bestaetigt > versatz ? roh.bestaetigt - versatz : 0;
        nachLaufPruefen(ergebnis, [versatz](std::size_t i, const Satz& satz) {
            return satz.art == "auftrag" && satz.kennzeichen == "L" + std::to_string(versatz + i);
        });
        if (HasFatalFailure()) return;
        bestaetigtBisher += ergebnis.bestaetigt;
    }
    std::printf("Treiber: %d Laeufe, %zu bestaetigt, %zu Mal ein abgerissener Rest\n",
                FUHRLOG_TREIBER_LAEUFE, bestaetigtBisher, abgerissen);
    // Ob ein Abbruch einen Satz zerreisst, haengt an der Maschine (150 Laeufe: 1 bis 2 Mal);
    // verlangt wird darum nur, dass jeder Abbruch ein lesbares Fahrtenbuch hinterlaesst.
}

}  // namespace
}  // namespace fuhrlog::test
