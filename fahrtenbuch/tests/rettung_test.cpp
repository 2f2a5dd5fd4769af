// fahrtenbuch retten an jeder Art von Schaden: der Plan, das gerettete Fahrtenbuch, das pruefen
// annimmt und das echte Plug-in im Wiedergabe-Wirt fortsetzt, und die Kopie des Originals.
#include "fahrtenbuch/kern/rettung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "fahrtenbuch/befehle/befehl_retten.h"
#include "fahrtenbuch/befehle/befehle.h"
#include "fahrtenbuch/befehle/einlesen.h"
#include "fahrtenbuch/befehle/rettung_dateien.h"
#include "fahrtenbuch/tests/rettung_hilfen.h"
#include "protokoll/pfad_utf8.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/stoerplattform.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog::test {
namespace {

bool enthaelt(const std::string& text, std::string_view teil) {
    return text.find(teil) != std::string::npos;
}

// Ohne Browser und ohne eigenes Konsolenfenster.
class StillerArbeitsplatz final : public Arbeitsplatz {
  public:
    // Reports "not shown" without an error text. The test still expects return value 0 and the
    // file name in the output.
    bool zeigen(const std::string&, std::string& fehler) override {
        fehler.clear();
        return false;
    }
    bool eigeneKonsole() override { return false; }
    void aufTasteWarten() override {}
};

// One case of the parameterised test: the damaged bytes in datei, and what plan and rescue must
// make of them. Line numbers in entfallen count in the damaged file, not in the rescued one.
struct Schaden {
    std::string name;
    std::string datei;
    std::string amPfad;
    // Zeilen, die entfallen, und warum.
    std::vector<std::pair<std::size_t, Wegfall>> entfallen;
    Umkodierung umkodierung = Umkodierung::keine;
    bool zeilenvorschub = false;
    // Inhalt des Stroms, der umzieht; leer ohne.
    std::string umzug;
};

// The defaults describe a case without loss, re-encoding or moved stream, so a call names just
// what differs. The braces fill Schaden by position, so the order here must follow the order of
// its fields.
Schaden fall(std::string name, std::string datei, std::string amPfad,
             std::vector<std::pair<std::size_t, Wegfall>> entfallen = {},
             Umkodierung umkodierung = Umkodierung::keine, bool zeilenvorschub = false,
             std::string umzug = {}) {
    return {std::move(name), std::move(datei), std::move(amPfad), std::move(entfallen),
            umkodierung,     zeilenvorschub,   std::move(umzug)};
}

std::vector<Schaden> schaeden() {
    const std::string gut = fahrtenbuch();
    const std::string zweiter = datensatz(kAndereKennung, 1, "auftrag", "Bern", "Genf") +
                                datensatz(kAndereKennung, 2, "abgebrochen");
    std::vector<Schaden> liste;
    // Nur ASCII: als Bytes gueltiges UTF-8, nur NUL in jedem zweiten.
    liste.push_back(
        fall("utf16NurAscii", alsUtf16(zweiter, false, false), zweiter, {}, Umkodierung::utf16le));
    // The umlaut becomes the single byte fc, which is not valid UTF-8.
    liste.push_back(fall("windows1252", alsWindows1252(gut), gut, {}, Umkodierung::windows1252));
    liste.push_back(fall("utf16MitBom", alsUtf16(gut, false, true), gut, {}, Umkodierung::utf16le));
    liste.push_back(
        fall("utf16OhneBom", alsUtf16(gut, false, false), gut, {}, Umkodierung::utf16le));
    liste.push_back(
        fall("utf16GrossesEnde", alsUtf16(gut, true, true), gut, {}, Umkodierung::utf16be));
    // The last record is complete and lacks just its line feed. That is repaired, and no line is
    // dropped.
    liste.push_back(fall("ohneLetztenZeilenvorschub", gut.substr(0, gut.size() - 1), gut, {},
                         Umkodierung::keine, true));

    std::string geaendert = gut;
    // Offset 3 in "seq":3 is the q, so the key becomes "seQ". The line is still well-formed JSON,
    // but it no longer has a number, and record 3 is lost.
    geaendert[geaendert.find("\"seq\":3") + 3] = 'Q';
    liste.push_back(
        fall("geaendertesByte", geaendert, ohneZeilen(gut, {3}), {{3, Wegfall::unbrauchbar}}));

    std::string gebrochen = gut;
    gebrochen.insert(gebrochen.find("\"art\":\"auftrag\",\"von\":\"Graz\""), "\n");
    liste.push_back(fall("gebrocheneZeile", gebrochen, ohneZeilen(gut, {3}),
                         {{3, Wegfall::unbrauchbar}, {4, Wegfall::unbrauchbar}}));

    // zweiZeilen is also the exact beginning of gut, so its size marks where the rest continues
    // after the foreign line.
    const std::string zweiZeilen = zeileVon(gut, 1) + "\n" + zeileVon(gut, 2) + "\n";
    liste.push_back(fall("fremdeZeile",
                         zweiZeilen + "Hallo, Welt\n" + gut.substr(zweiZeilen.size()), gut,
                         {{3, Wegfall::unbrauchbar}}));

    std::vector<std::pair<std::size_t, Wegfall>> doppelt;
    for (std::size_t zeile = 7; zeile <= 12; ++zeile) doppelt.emplace_back(zeile, Wegfall::doppelt);
    liste.push_back(fall("anSichSelbstGehaengt", gut + gut, gut, doppelt));

    const std::string vierZeilen = ohneZeilen(gut, {5, 6});
    liste.push_back(
        fall("nummerSteigtNicht",
             vierZeilen + datensatz(kKennung, 3, "abgebrochen") + gut.substr(vierZeilen.size()),
             gut, {{5, Wegfall::nummerFaellt}}));

    // Der zweite Strom hat zuletzt geschrieben: er bleibt, der erste zieht um.
    liste.push_back(
        fall("zweiStroeme", gut + zweiter, zweiter, {}, Umkodierung::keine, false, gut));
    return liste;
}

// Gives each test its own home folder and points USERPROFILE there, so that commands without a
// file name and the plug-in work on the journal of the test.
class RettungsOrt : public ::testing::Test {
  protected:
    RettungsOrt() {
        // The members are already built when this body runs, so wache exists before the variable
        // is changed.
        umgebungSetzen("USERPROFILE", heim.pfad().string());
        std::filesystem::create_directories(pfadAusUtf8(spiel));
    }

    // Das Spiel startet, nimmt einen Auftrag an und endet, wie es der
    // Spieler danach tut.
    std::string spielStarten() {
        // The script has three steps: start, one order from Hamburg to Bremen, end. The host gets
        // USERPROFILE as an argument and thus writes to the same folder; its output comes back as
        // the log.
        const std::string skript = heim.unter("sitzung.jsonl");
        dateiSchreiben(skript,
                       "{\"schritt\":\"init\",\"api\":\"1.01\",\"spiel\":\"eut2\","
                       "\"fassung\":\"1.18\"}\n"
                       "{\"schritt\":\"konfiguration\",\"id\":\"job\",\"attribute\":["
                       "{\"name\":\"source.city\",\"typ\":\"text\",\"wert\":"
                       "\"Hamburg\"},"
                       "{\"name\":\"destination.city\",\"typ\":\"text\",\"wert\":"
                       "\"Bremen\"},"
                       "{\"name\":\"cargo\",\"typ\":\"text\",\"wert\":\"Papier\"},"
                       "{\"name\":\"cargo.mass\",\"typ\":\"float\",\"wert\":8000}]}\n"
                       "{\"schritt\":\"shutdown\"}\n");
        const std::string ausgabe = heim.unter("wirt.txt");
        const int rc =
            programmAusfuehren({FUHRLOG_WIRT, "--setze", "USERPROFILE=" + heim.pfad().string(),
                                FUHRLOG_PLUGIN, skript},
                               ausgabe);
        // EXPECT and not ASSERT: a fatal assertion may stand only in a function that returns void.
        EXPECT_EQ(rc, 0);
        return dateiLesen(ausgabe);
    }

    // Declared first, it is built before the other members and destroyed after them. spiel and
    // journal need heim and must stay below it.
    UmgebungsWache wache{{"USERPROFILE"}};
    TempOrdner heim;
    const std::string spiel = heim.unter(".fuhrlog/spiel");
    const std::string journal = utf8AusPfad(pfadAusUtf8(spiel) / "ets2.jsonl");
};

class Rettung : public RettungsOrt, public ::testing::WithParamInterface<Schaden> {};

// Takes one damaged journal through the whole way: the plan in memory, a trial run that must
// change nothing, the real rescue, the check by pruefen, and at last a game that carries on
// writing. The later steps rely on the files that the earlier ones left.
TEST_P(Rettung, PlanAusfuehrenUndFortsetzen) {
    const Schaden& s = GetParam();
    const Rettungsplan plan = rettungPlanen(s.datei);
    ASSERT_EQ(plan.ergebnis, Rettungsplan::Ergebnis::rettbar) << plan.grund;
    EXPECT_EQ(plan.umkodierung, s.umkodierung);
    EXPECT_EQ(plan.zeilenvorschubErgaenzt, s.zeilenvorschub);
    // Turned into pairs so that one comparison covers line numbers, reasons and their order.
    std::vector<std::pair<std::size_t, Wegfall>> entfallen;
    for (const EntfalleneZeile& e : plan.entfallen) entfallen.push_back({e.zeile, e.grund});
    EXPECT_EQ(entfallen, s.entfallen);
    EXPECT_EQ(plan.amPfad.inhalt, s.amPfad);
    ASSERT_EQ(plan.weitere.size(), s.umzug.empty() ? 0u : 1u);

    dateiSchreiben(journal, s.datei);
    const Lauf probe = fahrtenbuchLauf({"retten", "--probe", journal});
    // 1 means that there is damage which was only shown. The rescue itself returns 0.
    EXPECT_EQ(probe.rueckgabe, 1) << probe.fehler;
    for (const auto& [zeile, grund] : s.entfallen) {
        const std::string eintrag = "Entfaellt:       Zeile " + std::to_string(zeile);
        EXPECT_TRUE(enthaelt(probe.aus, eintrag + ",") || enthaelt(probe.aus, eintrag + ":"))
            << probe.aus;
    }
    // Compared with a bool, so the line must be missing when nothing was re-encoded. The next two
    // checks work the same way.
    EXPECT_EQ(enthaelt(probe.aus, "Kodierung:"), s.umkodierung != Umkodierung::keine);
    EXPECT_EQ(enthaelt(probe.aus, "Zeilenende:"), s.zeilenvorschub);
    EXPECT_EQ(enthaelt(probe.aus, "Zieht um:"), !s.umzug.empty());
    EXPECT_EQ(dateiLesen(journal), s.datei);
    EXPECT_TRUE(dateienMitEndung(spiel, ".vorher").empty());

    const Lauf lauf = fahrtenbuchLauf({"retten", "--ja", journal});
    ASSERT_EQ(lauf.rueckgabe, 0) << lauf.aus << lauf.fehler;
    EXPECT_EQ(dateiLesen(journal), s.amPfad);
    // Exactly one copy, and it holds the damaged bytes unchanged, even where the journal was
    // converted to UTF-8.
    const std::vector<std::string> kopien = dateienMitEndung(spiel, ".vorher");
    ASSERT_EQ(kopien.size(), 1u);
    EXPECT_EQ(dateiLesen(kopien[0]), s.datei);
    // Files still being written carry this ending; none may be left after a success.
    EXPECT_TRUE(dateienMitEndung(spiel, ".entsteht").empty());
    const Lauf pruefung = fahrtenbuchLauf({"pruefen", journal});
    EXPECT_EQ(pruefung.rueckgabe, 0);
    EXPECT_TRUE(enthaelt(pruefung.aus, "brauchbar")) << pruefung.aus;

    if (!s.umzug.empty()) {
        // The moved stream must be a valid journal in its own right: same records, and accepted by
        // pruefen.
        const std::string strom = stromPfad(journal, plan.weitere[0].kennung);
        EXPECT_EQ(dateiLesen(strom), s.umzug);
        EXPECT_EQ(fahrtenbuchLauf({"pruefen", strom}).rueckgabe, 0);
        // Berichte ohne Datei lesen den umgezogenen Strom mit.
        const Lauf bericht = fahrtenbuchLauf({"bericht"});
        // Put together by hand rather than through stromPfad, so the test also pins the name that
        // users see.
        const std::string name = "ets2." + plan.weitere[0].kennung + ".jsonl";
        EXPECT_TRUE(enthaelt(bericht.aus, name + "\"\n")) << bericht.aus;
        // Ebenso der HTML-Bericht ohne Befehl, wie nach einem Doppelklick.
        StillerArbeitsplatz arbeitsplatz;
        // One argument, the program name, stands for a start without a command. The last parameter
        // takes the place of the real desktop.
        const char* const argv[] = {"fahrtenbuch"};
        std::ostringstream aus, fehler;
        EXPECT_EQ(fahrtenbuchAusfuehren(1, argv, aus, fehler, arbeitsplatz), 0) << fehler.str();
        EXPECT_TRUE(enthaelt(aus.str(), name + "\n")) << aus.str();
    }

    const std::string log = spielStarten();
    EXPECT_TRUE(enthaelt(log, "fuhrlog: laeuft. Schreibt nach")) << log;
    const std::string danach = dateiLesen(journal);
    // A fatal check, because the substr below throws if the journal has become shorter than the
    // rescued text.
    ASSERT_EQ(danach.substr(0, s.amPfad.size()), s.amPfad);
    const std::string neu = danach.substr(s.amPfad.size());
    // The game must go on in the stream that stayed, with the next number. In zweiStroeme that
    // stream ends at 2, so 3 is expected; the comma keeps 3 from matching 30.
    EXPECT_TRUE(enthaelt(neu, "\"sid\":\"" + plan.amPfad.kennung + "\",\"seq\":" +
                                  std::to_string(plan.amPfad.letzteNummer + 1) + ","))
        << neu;
    EXPECT_EQ(dateiLesen(kopien[0]), s.datei);
}

// The name of a case becomes part of the test name, so it must be unique and made of ASCII
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Schaeden, Rettung, ::testing::ValuesIn(schaeden()),
                         [](const auto& parameter) { return parameter.param.name; });

class RettungOhneSchaden : public RettungsOrt {};

TEST_F(RettungOhneSchaden, BrauchbaresBleibtUnberuehrt) {
    // Ein abgerissener Rest gehoert zu einem brauchbaren Fahrtenbuch; das
    // Plug-in schneidet ihn.
    for (const std::string& inhalt : {fahrtenbuch(), fahrtenbuch() + "{\"v\":1,\"sid\":\"5c"}) {
        dateiSchreiben(journal, inhalt);
        const Lauf lauf = fahrtenbuchLauf({"retten", "--ja", journal});
        EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
        EXPECT_TRUE(enthaelt(lauf.aus, "brauchbar")) << lauf.aus;
        EXPECT_EQ(dateiLesen(journal), inhalt);
        EXPECT_TRUE(dateienMitEndung(spiel, ".vorher").empty());
    }
}

TEST_F(RettungOhneSchaden, OhneBrauchbareZeileKeinWeg) {
    const std::string inhalt = "Hallo\nWelt\n";
    dateiSchreiben(journal, inhalt);
    const Lauf lauf = fahrtenbuchLauf({"retten", "--ja", journal});
    // 1 and a text on the normal output: there was nothing to save. A step that fails gives 2 and
    // an error text.
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_TRUE(enthaelt(lauf.aus, "keinen Weg")) << lauf.aus;
    EXPECT_EQ(dateiLesen(journal), inhalt);
    EXPECT_TRUE(dateienMitEndung(spiel, ".vorher").empty());
}

class RettungVerweigert : public RettungsOrt {
  protected:
    RettungVerweigert() { dateiSchreiben(journal, beschaedigt); }

    // Covers the three traces a refused rescue could leave: a changed journal, a copy, and a
    // half-written file.
    void unveraendert() {
        EXPECT_EQ(dateiLesen(journal), beschaedigt);
        EXPECT_TRUE(dateienMitEndung(spiel, ".vorher").empty());
        EXPECT_TRUE(dateienMitEndung(spiel, ".entsteht").empty());
    }

    // Calls the command past the argument parser, so a test can choose the platform, the typed
    // answer and whether there is a terminal. The fixed time gives the copy a known name.
    Lauf direkt(Plattform& plattform, const Rettungswahl& wahl, std::string eingabe,
                bool terminal) {
        std::istringstream ein(eingabe);
        std::ostringstream aus, fehler;
        const int rc =
            rettenBefehl(journal, wahl, aus, fehler, ein, terminal, plattform, 1773476130);
        return {rc, aus.str(), fehler.str()};
    }

    // The journal appended to itself: damaged, but with fahrtenbuch() as its known result.
    const std::string beschaedigt = fahrtenbuch() + fahrtenbuch();
};

// Dieselbe Sperre, die das Plug-in beim Oeffnen nimmt, ueber denselben Aufruf.
TEST_F(RettungVerweigert, SolangeDasSpielSchreibt) {
    Plattform& plattform = systemPlattform();
    std::FILE* datei = nullptr;
    std::error_code code;
    ASSERT_EQ(plattform.journalOeffnen(journal, Zugriff::lesenUndAnhaengen, datei, code),
              Oeffnung::geoeffnet);
    // Owns the handle from here on, so it is closed even if the lock fails and the test stops at
    // the next line.
    Dateigriff halter(plattform, datei);
    ASSERT_EQ(plattform.sperren(datei, code), Sperre::gesperrt);
    const Lauf lauf = fahrtenbuchLauf({"retten", "--ja", journal});
    EXPECT_EQ(lauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(lauf.fehler, "Das Spiel laeuft noch")) << lauf.fehler;
    unveraendert();
    // Closing gives up the lock. The same command must then succeed, which shows that the lock
    // alone stood in its way.
    halter.schliessen();
    EXPECT_EQ(fahrtenbuchLauf({"retten", "--ja", journal}).rueckgabe, 0);
}

TEST_F(RettungVerweigert, SchreibgeschuetzteDatei) {
    StoerPlattform plattform;
    plattform.scheitern(Aufruf::journalOeffnen, 1);
    const Lauf lauf = direkt(plattform, {true, false}, "", false);
    EXPECT_EQ(lauf.rueckgabe, 2);
    // The plan is already printed when opening for writing fails, so the user sees the damage even
    // if it cannot be repaired.
    EXPECT_TRUE(enthaelt(lauf.aus, "Entfaellt:")) << lauf.aus;
    EXPECT_TRUE(enthaelt(lauf.fehler, "laesst sich nicht beschreiben")) << lauf.fehler;
    unveraendert();
}

// Wie ein Spieler sie setzt; als root unter Linux wirkt sie nicht.
TEST_F(RettungVerweigert, SchreibschutzDesSystems) {
    // All three write bits go. If one were left, a user it applies to could still open the file
    // for writing.
    const auto rechte = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                        std::filesystem::perms::others_write;
    std::filesystem::permissions(pfadAusUtf8(journal), rechte,
                                 std::filesystem::perm_options::remove);
    std::FILE* probe = nullptr;
    std::error_code code;
    // Tries what the rescue will try. If it works, the protection has no effect here; the handle
    // must be closed and the rights restored before the skip leaves the test.
    if (systemPlattform().journalOeffnen(journal, Zugriff::lesenUndAnhaengen, probe, code) !=
        Oeffnung::gescheitert) {
        systemPlattform().schliessen(probe);
        std::filesystem::permissions(pfadAusUtf8(journal), rechte,
                                     std::filesystem::perm_options::add);
        GTEST_SKIP() << "Der Schreibschutz wirkt fuer diesen Benutzer nicht (root).";
    }
    const Lauf lauf = fahrtenbuchLauf({"retten", "--ja", journal});
    EXPECT_EQ(lauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(lauf.fehler, "laesst sich nicht beschreiben")) << lauf.fehler;
    // The write bits come back before the temporary folder is cleared: Windows does not delete a
    // read-only file.
    std::filesystem::permissions(pfadAusUtf8(journal), rechte, std::filesystem::perm_options::add);
    unveraendert();
}

// Ein Original von frueher unter demselben Namen (zwei Rettungen in derselben Sekunde) bleibt.
TEST_F(RettungVerweigert, VorhandeneKopieBleibt) {
    // Worked out from the same time that direkt passes, so the rescue meets exactly this file.
    const std::string kopie = rettungsorteBestimmen(journal, {}, 1773476130).kopie;
    dateiSchreiben(kopie, "frueheres Original\n");
    const Lauf lauf = direkt(systemPlattform(), {true, false}, "", false);
    EXPECT_EQ(lauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(lauf.fehler, "liegt schon")) << lauf.fehler;
    EXPECT_EQ(dateiLesen(kopie), "frueheres Original\n");
    EXPECT_EQ(dateiLesen(journal), beschaedigt);
}

TEST_F(RettungVerweigert, FehlenderOrdner) {
    const std::string anderswo = heim.unter("gibt-es-nicht/ets2.jsonl");
    const Lauf lauf = fahrtenbuchLauf({"retten", "--ja", anderswo});
    EXPECT_EQ(lauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(lauf.fehler, "gibt es nicht")) << lauf.fehler;
    // The refusal must not create the folder on the way either.
    EXPECT_FALSE(std::filesystem::exists(pfadAusUtf8(heim.unter("gibt-es-nicht"))));
}

TEST_F(RettungVerweigert, NurNachBestaetigung) {
    Plattform& plattform = systemPlattform();
    // A j on the input does not count without a terminal; the output names --ja instead.
    const Lauf ohneTerminal = direkt(plattform, {}, "j\n", false);
    EXPECT_EQ(ohneTerminal.rueckgabe, 1);
    EXPECT_TRUE(enthaelt(ohneTerminal.aus, "retten --ja")) << ohneTerminal.aus;
    // With the second flag set, even a j at a terminal changes nothing.
    EXPECT_EQ(direkt(plattform, {false, true}, "j\n", true).rueckgabe, 1);
    // An empty line means no, as the capital N says.
    const Lauf nein = direkt(plattform, {}, "\n", true);
    EXPECT_EQ(nein.rueckgabe, 1);
    EXPECT_TRUE(enthaelt(nein.aus, "[j/N]")) << nein.aus;
    unveraendert();

    const Lauf ja = direkt(plattform, {}, "j\n", true);
    EXPECT_EQ(ja.rueckgabe, 0) << ja.fehler;
    EXPECT_EQ(dateiLesen(journal), fahrtenbuch());
}

}  // namespace
}  // namespace fuhrlog::test
