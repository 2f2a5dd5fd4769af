/*
 * Follows job configurations and game events from the host's call to the line in the logbook. The
 * fixture wraps the arguments in an event record, calls the capture functions with a target made
 * of logbook, game identifier and message function, then reads the file back and compares it. A
 * job is written unless it equals the last one written; an empty "job", a delivery or a
 * cancellation clears that memory. The memory follows the file, so it outlasts closing and
 * reopening. Failed writes leave it unchanged and appear as messages in the test host's log.
 */
#include "erfassung/erfassung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugin/hostlog.h"
#include "plugin/rueckrufe.h"
#include "plugin/zustand.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/stoerplattform.h"
#include "tests/plugin_pruefstand.h"

namespace fuhrlog {
namespace {

using test::kGestoert;
using test::kSchreibfehler;

using test::Attribute;
using test::LogZeile;

// Builds the four attributes that make up a job. The mass goes in as a double; rounding to whole
// kilograms is left to the code under test.
Attribute auftrag(const char* von, const char* nach, const char* ladung, double masse) {
    Attribute a;
    a.text("source.city", von).text("destination.city", nach).text("cargo", ladung);
    a.f64("cargo.mass", masse);
    return a;
}

// Die Erfassung auf einem eigenen Fahrtenbuch mit eigener Spielkennung: beide verdecken hier
// den Zustand des Prozesses, den die Tests nicht anfassen. Gemeldet wird ueber melden ins Log
// des Testwirts.
class Erfassung : public test::PluginPruefstand {
  protected:
    // Takes the log callback straight from the test host's init record, so messages reach
    // wirt.zeilen without scs_telemetry_init having run.
    Erfassung() : pfad(fahrtenbuch("ets2.jsonl")) { logRueckruf = wirt.satz("eut2", 0x1000e).log; }
    ~Erfassung() override {
        // Die Senke haelt die Stoerplattform; sie muss vor ihr gehen.
        protokoll.schliessen();
    }

    // The platform can be swapped for one that fails on purpose. ASSERT_TRUE leaves just this
    // helper, so the calling test goes on to its own checks after a failed opening.
    void oeffnen(Plattform& plattform = systemPlattform()) {
        std::string fehler;
        ASSERT_TRUE(protokoll.oeffnen(pfad, fehler, plattform)) << fehler;
    }
    // Ein leeres Fahrtenbuch fuer den naechsten Fall einer Tabelle.
    void neuBeginnen() {
        // Closing comes first so that the file is not removed while in use. The same Protokoll
        // object is reused, so opening an empty file must also restart the sequence at 1 and
        // forget the last job. The tables rely on it: one case begins with the very job the case
        // before it wrote last, and expects a line.
        protokoll.schliessen();
        std::filesystem::remove(pfad);
        oeffnen();
    }

    // Built anew per call, so that a change to spielKennung counts from the next event on.
    Erfassungsziel ziel() { return {protokoll, spielKennung, &melden}; }
    // The record lives on the stack and ends with this call, so the capture has to take what it
    // needs before returning. A null list stands for a configuration without attributes.
    void konfiguration(const char* id, const scs::BenannterWert* liste) {
        const scs::EreignisInfo info = test::ereignis(id, liste);
        konfigurationErfassen(&info, ziel());
    }
    // Takes the attributes by value, which keeps the list behind a.liste() alive until the call is
    // over, even for a temporary argument.
    void konfiguration(Attribute a) { konfiguration("job", a.liste()); }
    void spiel(const char* id, const scs::BenannterWert* liste = nullptr) {
        const scs::EreignisInfo info = test::ereignis(id, liste);
        spielereignisErfassen(&info, ziel());
    }

    // Reads through the path and not through protokoll, so the tests see what has reached the
    // file. They do this while the logbook is still open, so a written line must be visible
    // without closing.
    std::vector<std::string> zeilen() const { return zeilenVon(pfad); }
    std::vector<std::string> arten() const {
        std::vector<std::string> ergebnis;
        for (const auto& zeile : zeilen()) {
            // The 7 is the length of "art":" with its quotes and colon, so anfang lands on the
            // first letter of the value; the next quote ends it. The helper relies on each line
            // having this field.
            const auto anfang = zeile.find("\"art\":\"") + 7;
            ergebnis.push_back(zeile.substr(anfang, zeile.find('"', anfang) - anfang));
        }
        return ergebnis;
    }

    // Common start of a line, left without the closing brace so that callers can append fields.
    // The stream identifier comes from protokoll at the time of the call. Comparing a line written
    // before a reopening therefore also requires that reopening the same file keeps the
    // identifier.
    std::string kopf(std::uint64_t seq, std::string_view art) const {
        return "{\"v\":1,\"sid\":\"" + protokoll.stromkennung() +
               "\",\"seq\":" + std::to_string(seq) + ",\"zeit\":\"" +
               std::string(test::kFesteZeit) + "\",\"art\":\"" + std::string(art) + "\"";
    }
    // The texts go in as they stand in the file, so a caller must pass quotes already escaped.
    // "karte" is fixed to the fixture's initial spielKennung; lines written after changing it
    // cannot be compared with this helper.
    std::string auftragsZeile(std::uint64_t seq, const std::string& von, const std::string& nach,
                              const std::string& ladung, const std::string& masse) {
        return kopf(seq, "auftrag") + ",\"von\":\"" + von + "\",\"nach\":\"" + nach +
               "\",\"ladung\":\"" + ladung + "\",\"masseKg\":" + masse +
               ",\"karte\":\"eut2/1.14\"}";
    }
    // Takes the numbers as text, because their format counts too: distance and damage have one
    // decimal place, minutes and cents have none.
    std::string ablieferZeile(std::uint64_t seq, const std::string& strecke,
                              const std::string& fahrzeit, const std::string& erloes,
                              const std::string& schaden) {
        return kopf(seq, "abgeliefert") + ",\"streckeKm\":" + strecke +
               ",\"fahrzeitMinuten\":" + fahrzeit + ",\"erloesCents\":" + erloes +
               ",\"schadenProzent\":" + schaden + "}";
    }

    const std::string pfad;
    // Declared before protokoll and thus destroyed after it, which matters because an open logbook
    // still uses the platform.
    test::StoerPlattform stoer;
    // The fixed clock gives the lines a known "zeit", which kopf expects as kFesteZeit.
    Protokoll protokoll{&test::festeUhr};
    std::string spielKennung = "eut2/1.14";
};

using Arten = std::vector<std::string>;

// Das Spiel wiederholt die Konfiguration: geschrieben wird nur ein Auftrag, der nicht der
// zuletzt geschriebene ist, mit der Masse, wie sie gerundet in der Zeile steht.
TEST_F(Erfassung, NurEinNeuerAuftragWirdGeschrieben) {
    // masse is what the game reports, masseKg the rounded text expected in the line.
    struct Werte {
        const char* von;
        const char* nach;
        const char* ladung;
        double masse;
        const char* masseKg;
    };
    // 11999.6 and 12000.4 both round to 12000, so the second is a repeat; 12000.5 rounds to 12001
    // and is a new job. In the last case A-B returns after C-D and is written again, because the
    // comparison looks back just one job and not through the whole file.
    const struct {
        const char* name;
        std::vector<Werte> folge;
        // Stellen in folge, die eine Zeile werden.
        std::vector<std::size_t> geschrieben;
    } faelle[] = {
        {"derselbe zweimal",
         {{"Hamburg", "Wien", "Stahl", 18250.0, "18250"},
          {"Hamburg", "Wien", "Stahl", 18250.0, "18250"}},
         {0}},
        {"gleich gerundete Masse",
         {{"A", "B", "x", 11999.6, "12000"}, {"A", "B", "x", 12000.4, "12000"}},
         {0}},
        {"anders gerundete Masse",
         {{"A", "B", "x", 12000.4, "12000"}, {"A", "B", "x", 12000.5, "12001"}},
         {0, 1}},
        {"nur der zuletzt geschriebene zaehlt",
         {{"A", "B", "x", 1.0, "1"}, {"C", "D", "x", 1.0, "1"}, {"A", "B", "x", 1.0, "1"}},
         {0, 1, 2}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        neuBeginnen();
        for (const Werte& w : fall.folge) konfiguration(auftrag(w.von, w.nach, w.ladung, w.masse));
        std::vector<std::string> erwartet;
        for (const std::size_t i : fall.geschrieben) {
            const Werte& w = fall.folge[i];
            // The sequence number is taken from the lines expected so far, not from the position
            // in folge: a suppressed job uses up no number.
            erwartet.push_back(
                auftragsZeile(erwartet.size() + 1, w.von, w.nach, w.ladung, w.masseKg));
        }
        EXPECT_EQ(zeilen(), erwartet);
    }
    // Suppressing a repeat is normal operation and must not produce a message.
    EXPECT_TRUE(wirt.zeilen.empty());
}

// Nach dem Ende eines Auftrags ist derselbe Auftrag ein neuer: ein leeres "job" (ohne Liste oder
// nur mit dem Endeintrag), eine Ablieferung, ein Abbruch.
TEST_F(Erfassung, NachDemEndeIstDerselbeAuftragNeu) {
    // Lives outside the table because the lambda captures it by reference and runs later, in the
    // loop.
    Attribute nurEnde;
    // The two empty "job" variants end the job without a line of their own, so just the two jobs
    // appear. Delivery and cancellation put their line in between.
    const struct {
        const char* name;
        std::function<void()> beenden;
        Arten arten;
    } faelle[] = {
        {"job ohne Liste", [&] { konfiguration("job", nullptr); }, {"auftrag", "auftrag"}},
        {"job nur mit Endeintrag",
         [&] { konfiguration("job", nurEnde.liste()); },
         {"auftrag", "auftrag"}},
        {"Ablieferung", [&] { spiel("job.delivered"); }, {"auftrag", "abgeliefert", "auftrag"}},
        {"Abbruch", [&] { spiel("job.cancelled"); }, {"auftrag", "abgebrochen", "auftrag"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        neuBeginnen();
        konfiguration(auftrag("A", "B", "x", 1.0));
        fall.beenden();
        // Identical to the job before fall.beenden(). Without a working end in between it would be
        // suppressed and the second "auftrag" would be missing.
        konfiguration(auftrag("A", "B", "x", 1.0));
        EXPECT_EQ(arten(), fall.arten);
    }
    EXPECT_TRUE(wirt.zeilen.empty());
}

// A foreign identifier must neither write its list as a job nor, with no list, end the open one.
// Both calls are made for each identifier, and the final repeat of the first job would expose a
// wrongly ended job by a second line.
TEST_F(Erfassung, AndereKonfigurationenWerdenUebergangen) {
    oeffnen();
    konfiguration(auftrag("A", "B", "x", 1.0));
    Attribute fremd = auftrag("C", "D", "y", 2.0);
    // Near misses: a longer name, a suffix after a dot and different capitals. The comparison has
    // to be exact, not by prefix.
    for (const char* id : {"jobs", "job.x", "Job", "truck", ""}) {
        konfiguration(id, nullptr);
        konfiguration(id, fremd.liste());
    }
    // A null identifier and, below, a null record are ignored without a crash.
    konfiguration(nullptr, fremd.liste());
    konfigurationErfassen(nullptr, ziel());
    // Kein leeres "job" dazwischen: derselbe Auftrag bleibt unterdrueckt.
    konfiguration(auftrag("A", "B", "x", 1.0));
    EXPECT_EQ(arten(), (Arten{"auftrag"}));
}

// The masses or texts differ from step to step, so none of the four jobs is suppressed. Negative
// values are kept: -0.5 rounds away from zero to -1 and is not raised to 0.
TEST_F(Erfassung, AuftragswerteWieGelesen) {
    oeffnen();
    konfiguration(auftrag("A", "B", "x", 12345.5));
    konfiguration(auftrag("A", "B", "x", -0.5));
    // Here "cargo" is a number and the mass is missing. Neither prevents the line: the unusable
    // text becomes empty and the mass 0.
    Attribute ohneMasse;
    ohneMasse.text("source.city", "A").f64("cargo", 3.0);
    konfiguration(ohneMasse);
    // A float mass is accepted like a double, and 2.5 rounds to 3. The quotes in the cargo show
    // that escaping happens on writing.
    Attribute massePerFloat;
    massePerFloat.f32("cargo.mass", 2.5f).text("cargo", "Holz \"Eiche\"");
    konfiguration(massePerFloat);
    EXPECT_EQ(zeilen(), (std::vector<std::string>{
                            auftragsZeile(1, "A", "B", "x", "12346"),
                            auftragsZeile(2, "A", "B", "x", "-1"),
                            auftragsZeile(3, "A", "", "", "0"),
                            auftragsZeile(4, "", "", "Holz \\\"Eiche\\\"", "3"),
                        }));
}

// Contrast to neuBeginnen, where the file is removed and the same job is written again. Here the
// file stays, so opening it must bring back the last job.
TEST_F(Erfassung, NachNeuemOeffnenBleibtDerOffeneAuftragUnterdrueckt) {
    oeffnen();
    konfiguration(auftrag("A", "B", "x", 1.0));
    protokoll.schliessen();
    oeffnen();
    konfiguration(auftrag("A", "B", "x", 1.0));
    EXPECT_EQ(zeilen().size(), 1u);
    // Eine neue Spielfassung ist ein anderer Schluessel.
    spielKennung = "eut2/1.15";
    konfiguration(auftrag("A", "B", "x", 1.0));
    // Checks just the number of lines, since auftragsZeile has the old game version built in.
    EXPECT_EQ(zeilen().size(), 2u);
}

// The byte F6 is not valid UTF-8 here and is written as U+FFFD, the bytes EF BF BD. For the repeat
// after reopening to be recognised, the comparison must use the replaced text; the raw byte can no
// longer be recovered from the file.
TEST_F(Erfassung, KaputtesUtf8WirdErsetztUndBleibtDerselbeAuftrag) {
    oeffnen();
    konfiguration(auftrag("K\xf6ln", "Wien", "x", 1.0));
    konfiguration(auftrag("K\xf6ln", "Wien", "x", 1.0));
    protokoll.schliessen();
    // Die Datei bleibt lesbar, und der Auftrag kommt nach dem Neustart als derselbe zurueck.
    oeffnen();
    konfiguration(auftrag("K\xf6ln", "Wien", "x", 1.0));
    EXPECT_EQ(zeilen(), (std::vector<std::string>{
                            auftragsZeile(1, "K\xef\xbf\xbdln", "Wien", "x", "1"),
                        }));
}

// Revenue is rounded to whole units first and then multiplied by 100: 1234.5 becomes 1235 and then
// 123500, not 123450. Minutes round the same way, 59.5 to 60, and a damage share of 0.25 becomes
// 25.0 percent.
TEST_F(Erfassung, AblieferungRechnetDieWerteUm) {
    oeffnen();
    Attribute ablieferung;
    ablieferung.f32("distance.km", 123.4f)
        .f64("delivery.time", 59.5)
        .f64("revenue", 1234.5)
        .f32("cargo.damage", 0.25f);
    spiel("job.delivered", ablieferung.liste());
    // -0.4 rounds to 0 and so gives 0 cents, while the negative time of -3 is passed through and
    // not cut off at 0.
    Attribute klein;
    klein.f64("revenue", -0.4).s32("delivery.time", -3).f32("cargo.damage", 0.1f);
    spiel("job.delivered", klein.liste());
    // A delivery without a list is still written, with zeros throughout. None of the three has a
    // job before it, so a delivery does not require an open one.
    spiel("job.delivered");
    EXPECT_EQ(zeilen(), (std::vector<std::string>{
                            ablieferZeile(1, "123.4", "60", "123500", "25.0"),
                            ablieferZeile(2, "0.0", "-3", "0", "10.0"),
                            ablieferZeile(3, "0.0", "0", "0", "0.0"),
                        }));
}

// 9.3e16 still fits into 64 bits, but times 100 it does not, so the multiplication has to stop at
// the edge as well as the rounding. 92233720368547744 times 100 is 9223372036854774400 and just
// fits. A double cannot hold that product exactly, so it must be formed in integers.
TEST_F(Erfassung, ErloesJenseitsVonInt64BleibtAmRand) {
    oeffnen();
    const struct {
        double erloes;
        const char* cents;
    } faelle[] = {
        {1e300, "9223372036854775807"},
        {-1e300, "-9223372036854775808"},
        {9.3e16, "9223372036854775807"},
        {-9.3e16, "-9223372036854775808"},
        {92233720368547744.0, "9223372036854774400"},
        {std::nan(""), "0"},
        {HUGE_VAL, "9223372036854775807"},
    };
    std::vector<std::string> erwartet;
    for (const auto& fall : faelle) {
        Attribute a;
        a.f64("revenue", fall.erloes);
        spiel("job.delivered", a.liste());
        erwartet.push_back(ablieferZeile(erwartet.size() + 1, "0.0", "0", fall.cents, "0.0"));
    }
    EXPECT_EQ(zeilen(), erwartet);
}

// The cancellation carries attributes, yet its line consists of the head alone: they are not taken
// over. Similar names, other capitals, a null identifier and a null record write nothing and cause
// no message.
TEST_F(Erfassung, NurDieBeidenEndereignisseWerdenGeschrieben) {
    oeffnen();
    Attribute beliebig;
    beliebig.f64("revenue", 5.0).text("cargo", "x");
    spiel("job.cancelled", beliebig.liste());
    for (const char* id : {"job.delivered2", "JOB.cancelled", "job", "player.fined", ""}) {
        spiel(id, beliebig.liste());
    }
    spiel(nullptr, beliebig.liste());
    spielereignisErfassen(nullptr, ziel());
    EXPECT_EQ(zeilen(), (std::vector<std::string>{kopf(1, "abgebrochen") + "}"}));
    EXPECT_TRUE(wirt.zeilen.empty());
}

TEST_F(Erfassung, SchreibfehlerWerdenMitEigenemPraefixGemeldet) {
    // The second write fails. The first is the job's line, so the fault hits the delivery.
    stoer.scheitern(test::Aufruf::schreiben, 2);
    oeffnen(stoer);
    konfiguration(auftrag("A", "B", "x", 1.0));
    spiel("job.delivered");
    spiel("job.cancelled");
    // Die gescheiterte Ablieferung hat den Auftrag nicht beendet.
    konfiguration(auftrag("A", "B", "x", 1.0));
    konfiguration(auftrag("C", "D", "x", 1.0));
    // Gescheitert bleibt der alte Auftrag stehen: derselbe neue versucht es erneut.
    konfiguration(auftrag("C", "D", "x", 1.0));
    // Six calls follow the opening, but there are four messages: the first job was written, and
    // its repeat was suppressed silently. The delivery reports the write error itself; the later
    // ones report that the logbook is disturbed.
    EXPECT_EQ(wirt.zeilen,
              (std::vector<LogZeile>{
                  {2, std::string("fuhrlog: Ablieferung nicht geschrieben: ") + kSchreibfehler},
                  {2, std::string("fuhrlog: Abbruch nicht geschrieben: ") + kGestoert},
                  {2, std::string("fuhrlog: Auftrag nicht geschrieben: ") + kGestoert},
                  {2, std::string("fuhrlog: Auftrag nicht geschrieben: ") + kGestoert},
              }));
    // After the failed write the logbook no longer tries the platform, so the count stays at two
    // although three more attempts were reported.
    EXPECT_EQ(stoer.anzahl(test::Aufruf::schreiben), 2u);
    EXPECT_EQ(arten(), (Arten{"auftrag"}));
}

// oeffnen is left out on purpose. Each call yields one message of its own, and the job is not
// remembered as written.
TEST_F(Erfassung, OhneOffenesFahrtenbuchMeldetJederRueckruf) {
    konfiguration(auftrag("A", "B", "x", 1.0));
    spiel("job.delivered");
    spiel("job.cancelled");
    const std::string keine = "Es ist keine Datei geoeffnet.";
    EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{
                               {2, "fuhrlog: Auftrag nicht geschrieben: " + keine},
                               {2, "fuhrlog: Ablieferung nicht geschrieben: " + keine},
                               {2, "fuhrlog: Abbruch nicht geschrieben: " + keine},
                           }));
}

// Ein Wirt, dessen Log std::bad_alloc wirft: der Rueckruf kehrt zurueck, und Init antwortet
// wie sonst. Die Rueckrufe laufen auf dem Fahrtenbuch des Prozesses, das hier nicht offen ist;
// dass jede Meldung versucht wurde, zeigt das Log.
TEST_F(Erfassung, EineAusnahmeDesWirtsVerlaesstDenRueckrufNicht) {
    wirt.logWirftSpeicher = true;
    // Kept in a variable because konfig points into its list until the callback has run.
    Attribute a = auftrag("A", "B", "x", 1.0);
    const scs::EreignisInfo konfig = test::ereignis("job", a.liste());
    const scs::EreignisInfo abbruch = test::ereignis("job.cancelled", nullptr);
    aufKonfiguration(scs::kEreignisKonfiguration, &konfig, nullptr);
    aufSpielereignis(scs::kEreignisSpielgeschehen, &abbruch, nullptr);
    // An unknown game makes init report a message, and that call throws too. The answer must still
    // be the regular code for an unsupported game.
    const scs::InitSatz satz = wirt.satz("unbekannt", 0x1000e);
    EXPECT_EQ(scs_telemetry_init(scs::kTelemetrie101, &satz), scs::kNichtUnterstuetzt);
    const std::string keine = "Es ist keine Datei geoeffnet.";
    EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{
                               {2, "fuhrlog: Auftrag nicht geschrieben: " + keine},
                               {2, "fuhrlog: Abbruch nicht geschrieben: " + keine},
                               {2, "fuhrlog: unbekanntes Spiel \"unbekannt\"."},
                           }));
}

}  // namespace
}  // namespace fuhrlog
