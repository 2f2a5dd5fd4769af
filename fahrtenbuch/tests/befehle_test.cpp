// Von der Befehlszeile bis zur Ausgabe, auf Dateien aus dem Schreiber des Plug-ins.
#include "fahrtenbuch/befehle/befehle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/befehle/ortszeit.h"
#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "protokoll/jsontext.h"
#include "protokoll/pfad_utf8.h"
#include "protokoll/protokoll.h"
#include "tests/hilfen/prozessumgebung.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

using test::dateiLesen;

// What a caller of the program would see: the exit code and the two output streams, kept apart so
// that tests can tell results from messages.
struct Lauf {
    int rueckgabe;
    std::string aus;
    std::string fehler;
};

// Runs a command inside the test process. The program name goes in first, because the arguments
// proper begin at argv[1]. The pointers are collected only after that insertion, which would move
// the strings and leave older pointers dangling.
Lauf ausfuehren(std::vector<std::string> argumente) {
    argumente.insert(argumente.begin(), "fahrtenbuch");
    std::vector<const char*> argv;
    for (const auto& a : argumente) argv.push_back(a.c_str());
    std::ostringstream aus, fehler;
    const int rueckgabe =
        fahrtenbuchAusfuehren(static_cast<int>(argv.size()), argv.data(), aus, fehler);
    return {rueckgabe, aus.str(), fehler.str()};
}

bool enthaelt(const std::string& text, std::string_view teil) {
    return text.find(teil) != std::string::npos;
}

// Gives each test its own folder with a logbook of half a year. inhalt mirrors the bytes of the
// file, so comparing it with the file after a command shows whether the command changed anything.
class Befehle : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string fehler;
        // A failed ASSERT in SetUp keeps the test body from running on a missing logbook.
        ASSERT_TRUE(beispiel::dateiSchreiben(journal, beispiel::halbesJahr(true), fehler))
            << fehler;
        inhalt = dateiLesen(journal);
    }

    // Haengt Bytes an, ohne das Fahrtenbuch neu zu schreiben.
    void anhaengen(std::string_view bytes) {
        // Changes the mirror first and then writes it out, so file and inhalt stay equal for the
        // later comparisons.
        inhalt += bytes;
        test::dateiSchreiben(journal, inhalt);
    }

    // The order of these members counts: journal is initialised from ordner, so the folder has to
    // be declared first.
    test::TempOrdner ordner;
    const std::string journal = ordner.unter("ets2.jsonl");
    std::string inhalt;
};

// Runs pruefen and bericht on a logbook with a torn last line, then lets Protokoll open the same
// file. What pruefen announced about stream id, last number and bytes to cut must be what the
// opening then does.
TEST_F(Befehle, PruefenBerichtetWasOeffnenTutUndAendertNichts) {
    // Without a closing line break this counts as an unfinished rest and not as a bad record,
    // which is why the exit code stays 0.
    const std::string rest = "{\"v\":1,\"sid\":\"abgerissen";
    anhaengen(rest);
    const Lauf lauf = ausfuehren({"pruefen", journal});
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    EXPECT_EQ(dateiLesen(journal), inhalt);
    const Lauf bericht = ausfuehren({"bericht", journal});
    EXPECT_EQ(bericht.rueckgabe, 0);
    EXPECT_TRUE(enthaelt(bericht.aus, "Hinweis: " + std::to_string(rest.size()) + " Bytes"));
    EXPECT_FALSE(enthaelt(bericht.aus, "unvollstaendig:"));
    EXPECT_EQ(dateiLesen(journal), inhalt);

    // Comes last, because opening shortens the file; the checks that nothing was changed have to
    // be done by now.
    Protokoll protokoll;
    std::string fehler;
    ASSERT_TRUE(protokoll.oeffnen(journal, fehler)) << fehler;
    // Closed before the file is read again to measure how much was cut.
    protokoll.schliessen();
    EXPECT_TRUE(enthaelt(lauf.aus, "brauchbar; das Plug-in setzt diese Datei fort"));
    EXPECT_TRUE(enthaelt(lauf.aus, "Stromkennung:           " + protokoll.stromkennung() + "\n"))
        << lauf.aus;
    EXPECT_TRUE(
        enthaelt(lauf.aus, "Letzte Nummer:          " + std::to_string(protokoll.letzteNummer())));
    EXPECT_TRUE(enthaelt(lauf.aus, "Offener Auftrag:"));
    EXPECT_FALSE(enthaelt(lauf.aus, "Offener Auftrag:        keiner"));
    // Genau so viele Bytes, wie das Oeffnen dann abschneidet.
    const std::size_t gekuerzt = inhalt.size() - dateiLesen(journal).size();
    // The position is counted from 0: it equals the number of bytes before the rest. With 100 good
    // bytes and a rest of 24, the report names 24 bytes from byte 100.
    EXPECT_EQ(gekuerzt, rest.size());
    EXPECT_TRUE(enthaelt(lauf.aus, std::to_string(gekuerzt) + " Bytes ab Byte " +
                                       std::to_string(inhalt.size() - rest.size())));
}

// Compares the verdict of pruefen with the one of the plug-in's own opening, once for a second
// stream id and once for a number with no successor. Message, line and byte must all match, and
// the file must stay as it was.
TEST_F(Befehle, PruefenMeldetAblehnungMitDerMeldungDesPlugins) {
    std::string kennung;
    {
        // The block ends the life of this Protokoll before the test writes the file again.
        Protokoll protokoll;
        std::string fehler;
        ASSERT_TRUE(protokoll.oeffnen(journal, fehler)) << fehler;
        kennung = protokoll.stromkennung();
    }
    const std::string vorher = inhalt;
    // seq is kept as text, so that the greatest 64-bit number goes into the line exactly as
    // written here.
    const struct {
        const char* name;
        std::string sid;
        std::string seq;
        std::string_view meldung;
    } faelle[] = {
        {"fremde Kennung", "fremd", "99", "zwei verschiedene Stromkennungen"},
        // Die Zeile ist gut, aber nach ihr kaeme 0: die ganze Datei ist abgelehnt.
        {"groesste Nummer", kennung, "18446744073709551615", "hat schon ihren groessten Wert"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Each case starts again from the good logbook; without this the second would fail on the
        // bad line of the first.
        inhalt = vorher;
        // Taken before the line is added, so it is the position of its first byte.
        const std::size_t versatz = inhalt.size();
        anhaengen("{\"v\":1,\"sid\":\"" + fall.sid + "\",\"seq\":" + fall.seq +
                  ",\"zeit\":\"z\",\"art\":\"abgebrochen\"}\n");
        // An unfinished rest after the bad line must not draw the message to itself: line and byte
        // below still belong to the refused record.
        anhaengen("halb");
        const Lauf lauf = ausfuehren({"pruefen", journal});
        EXPECT_EQ(lauf.rueckgabe, 1);
        Protokoll protokoll;
        std::string meldung;
        // The plug-in must refuse too, and its text is then looked for word for word in the output
        // of pruefen.
        ASSERT_FALSE(protokoll.oeffnen(journal, meldung));
        EXPECT_TRUE(enthaelt(meldung, fall.meldung)) << meldung;
        EXPECT_TRUE(enthaelt(lauf.aus, "Meldung:                " + meldung + "\n")) << lauf.aus;
        const std::size_t zeilen = static_cast<std::size_t>(std::count(
            inhalt.begin(), inhalt.begin() + static_cast<std::ptrdiff_t>(versatz), '\n'));
        EXPECT_TRUE(enthaelt(
            lauf.aus, "Zeile " + std::to_string(zeilen + 1) + ", Byte " + std::to_string(versatz)));
        // Checked after both pruefen and the refused opening, so neither may have cut the rest or
        // the bad line.
        EXPECT_EQ(dateiLesen(journal), inhalt);
    }
}

// Three inputs without records that must be told apart: an empty file is usable and ends with 0, a
// missing file and a folder end with 2 and a message on the error stream.
TEST_F(Befehle, PruefenLeerFehltOrdner) {
    const std::string leer = ordner.unter("leer.jsonl");
    test::dateiSchreiben(leer, "");
    const Lauf leerLauf = ausfuehren({"pruefen", leer});
    EXPECT_EQ(leerLauf.rueckgabe, 0);
    EXPECT_TRUE(enthaelt(leerLauf.aus, "0 (das Plug-in beginnt einen neuen Strom)"));

    const Lauf fehlt = ausfuehren({"pruefen", ordner.unter("gibtsnicht.jsonl")});
    EXPECT_EQ(fehlt.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(fehlt.fehler, "gibt es nicht"));

    const Lauf ordnerLauf = ausfuehren({"pruefen", ordner.pfad().string()});
    EXPECT_EQ(ordnerLauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(ordnerLauf.fehler, "laesst sich nicht lesen"));
}

// Was pruefen ueber eine fehlende Datei sagt, muss das Oeffnen des Plug-ins danach auch tun:
// einem Verweis ins Leere folgt es und legt sein Ziel an, aber nur in einem vorhandenen Ordner.
TEST_F(Befehle, PruefenSagtVorausWasDasPluginMitFehlenderDateiTut) {
    // On Windows preferred_separator is a wide character; the comparison turns it into a plain
    // char for the UTF-8 paths used here.
    const std::string trenner(1, std::filesystem::path::preferred_separator == '\\' ? '\\' : '/');
    const std::string heim = ordner.unter("heim");
    const std::string spiel = heim + trenner + ".fuhrlog" + trenner + "spiel";
    const std::string pfad = spiel + trenner + "ets2.jsonl";
    const std::string ziele = spiel + "/ziele";
    // kette holds the links to create, ziel the file that the plug-in should end up creating, and
    // anlegbar whether it can. text is the part of the message shared by both ways of calling
    // pruefen.
    const struct {
        const char* name;
        // Verweise ab pfad, jeder auf den naechsten; leer: am Pfad steht nichts.
        std::vector<std::string> kette;
        std::string ziel;
        bool anlegbar;
        std::string text;
    } faelle[] = {
        {"gewoehnlich", {}, pfad, true, ""},
        {"Ordner des Ziels da",
         {ziele + "/ets2.jsonl"},
         ziele + "/ets2.jsonl",
         true,
         "Verweis ins Leere auf \"" + ziele +
             "/ets2.jsonl\"; das Plug-in legt diese Datei beim ersten Start an"},
        // Relative Ziele gelten vom Ordner des Verweises aus, auch in der Kette.
        {"relativ ueber zwei Verweise",
         {"kette", "ziele/ets2.jsonl"},
         ziele + "/ets2.jsonl",
         true,
         "Verweis ins Leere auf \"" + spiel +
             "/ziele/ets2.jsonl\"; das Plug-in legt diese Datei beim ersten Start an"},
        {"Ordner des Ziels fehlt",
         {spiel + "/fehlt/ets2.jsonl"},
         spiel + "/fehlt/ets2.jsonl",
         false,
         "Verweis ins Leere auf \"" + spiel +
             "/fehlt/ets2.jsonl\"; dessen Ordner fehlt, deshalb kann das Plug-in die Datei "
             "nicht anlegen und meldet beim Start, dass sie sich nicht zum Anhaengen oeffnen "
             "laesst"},
    };
    const test::UmgebungsWache wache{{"USERPROFILE", "HOME"}};
    test::umgebungSetzen("USERPROFILE", heim);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The previous case left links, and its opening may have left a file. Starting with an
        // empty folder keeps them from deciding this case.
        std::filesystem::remove_all(heim);
        std::filesystem::create_directories(ziele);
        // glied is the place of the next link. In the relative case pfad points to "kette", then
        // glied becomes that name in the spiel folder and points to "ziele/ets2.jsonl". After an
        // absolute target glied is not used again, since those chains have one link.
        std::string glied = pfad;
        for (const std::string& weiter : fall.kette) {
            std::error_code code;
            std::filesystem::create_symlink(weiter, glied, code);
            // Leaves the whole test, not just this case. The ordinary case without links stands
            // first in the table and has been checked by then.
            if (code) GTEST_SKIP() << "Verweise legt dieses System nicht an: " << code.message();
            glied = spiel + "/" + weiter;
        }

        // The same missing file is reported in two ways: named on the command line it is an error
        // on the error stream, found by the usual search it is an entry in the normal output. The
        // code is 2 in both.
        const Lauf genannt = ausfuehren({"pruefen", pfad});
        EXPECT_EQ(genannt.rueckgabe, 2);
        const Lauf ueblich = ausfuehren({"pruefen"});
        EXPECT_EQ(ueblich.rueckgabe, 2);
        if (fall.kette.empty()) {
            EXPECT_EQ(genannt.fehler, "fahrtenbuch: Datei \"" + pfad +
                                          "\" gibt es nicht; das Plug-in legt sie beim ersten "
                                          "Start an.\n");
            EXPECT_TRUE(enthaelt(ueblich.aus, "Fahrtenbuch \"" + pfad +
                                                  "\"\n  nicht vorhanden; das Plug-in legt es "
                                                  "beim ersten Start an\n"))
                << ueblich.aus;
        } else {
            EXPECT_EQ(genannt.fehler,
                      "fahrtenbuch: Datei \"" + pfad + "\" ist ein " + fall.text + ".\n");
            EXPECT_TRUE(
                enthaelt(ueblich.aus, "Fahrtenbuch \"" + pfad + "\"\n  " + fall.text + "\n"))
                << ueblich.aus;
        }

        // Now the prediction is put to the test. This has to follow both runs of pruefen, because
        // a successful opening creates the file they report as missing.
        Protokoll protokoll;
        std::string fehler;
        EXPECT_EQ(protokoll.oeffnen(pfad, fehler), fall.anlegbar) << fehler;
        // Looks at the end of the chain, so a file created in place of the link would not pass.
        EXPECT_EQ(std::filesystem::is_regular_file(pfadAusUtf8(fall.ziel)), fall.anlegbar);
        if (!fall.anlegbar) {
            EXPECT_EQ(fehler, "Datei \"" + pfad + "\" laesst sich nicht zum Anhaengen oeffnen");
        }
    }
}

// Only ets2.jsonl exists. The missing ats.jsonl is mentioned but does not raise the exit code;
// only a search that finds neither ends with 2.
TEST_F(Befehle, OhneDateiDieFahrtenbuecherBeiderSpiele) {
    const std::string trenner(1, std::filesystem::path::preferred_separator == '\\' ? '\\' : '/');
    const std::string spiel =
        ordner.unter("heim") + trenner + ".fuhrlog" + trenner + "spiel" + trenner;
    std::filesystem::create_directories(spiel);
    test::dateiSchreiben(spiel + "ets2.jsonl", inhalt);
    const test::UmgebungsWache wache{{"USERPROFILE", "HOME"}};
    test::umgebungSetzen("USERPROFILE", ordner.unter("heim"));
    // Points to a different folder than USERPROFILE, so the paths expected below appear only if
    // USERPROFILE goes first.
    test::umgebungSetzen("HOME", ordner.unter("woanders"));
    const Lauf lauf = ausfuehren({"pruefen"});
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    EXPECT_TRUE(enthaelt(lauf.aus, "Fahrtenbuch \"" + spiel + "ets2.jsonl\"\n  Ergebnis:"))
        << lauf.aus;
    EXPECT_TRUE(enthaelt(lauf.aus, spiel + "ats.jsonl\"\n  nicht vorhanden"));

    const Lauf bericht = ausfuehren({"bericht"});
    EXPECT_EQ(bericht.rueckgabe, 0);
    EXPECT_TRUE(enthaelt(bericht.aus,
                         "Bericht: Euro Truck Simulator 2\nDatei \"" + spiel + "ets2.jsonl\""));

    // This folder is not created, so the search finds no logbook at all.
    test::umgebungSetzen("USERPROFILE", ordner.unter("leer"));
    const Lauf nichts = ausfuehren({"bericht"});
    EXPECT_EQ(nichts.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(nichts.fehler, "Kein Fahrtenbuch gefunden"));
}

// Nur die beiden Fahrtenbuecher des Plug-ins legt es selbst an; sonst sagt die Meldung, was
// fehlt oder was das System gegen das Lesen hat.
TEST_F(Befehle, FehlendeOderUnlesbareDateiSagtWarum) {
    const std::string t(1, std::filesystem::path::preferred_separator == '\\' ? '\\' : '/');
    const std::string spiel = ordner.unter("heim") + t + ".fuhrlog" + t + "spiel" + t;
    std::filesystem::create_directories(spiel);
    const test::UmgebungsWache wache{{"USERPROFILE", "HOME"}};
    test::umgebungSetzen("USERPROFILE", ordner.unter("heim"));
    // The same missing name gets a different message depending on its place: in the usual folder
    // the plug-in will create the file, elsewhere it will not. The detour over ".." must be
    // recognised as the usual place. The last case is a folder, where the system supplies the
    // reason.
    const struct {
        std::string befehl, datei, meldung;
    } faelle[] = {
        {"bericht", ordner.unter("ets2.jsnol"), "\" gibt es nicht.\n"},
        {"pruefen", ordner.unter("ets2.jsnol"), "\" gibt es nicht.\n"},
        {"csv", spiel + "ats.jsonl",
         "\" gibt es nicht; das Plug-in legt sie beim ersten Start an.\n"},
        {"bericht", spiel + ".." + t + "spiel" + t + "ets2.jsonl",
         "\" gibt es nicht; das Plug-in legt sie beim ersten Start an.\n"},
        {"bericht", ordner.unter("heim"), "\" laesst sich nicht lesen: "},
    };
    for (const auto& fall : faelle) {
        const Lauf lauf = ausfuehren({fall.befehl, fall.datei});
        EXPECT_EQ(lauf.rueckgabe, 2) << fall.datei;
        EXPECT_TRUE(enthaelt(lauf.fehler, "Datei \"" + fall.datei + fall.meldung)) << lauf.fehler;
        // A full stop right after "lesen: " would mean that the reason of the system came out
        // empty.
        EXPECT_FALSE(enthaelt(lauf.fehler, "lesen: .")) << lauf.fehler;
    }
}

TEST_F(Befehle, BerichtEinerAbgelehntenDateiIstMarkiert) {
    // The closing brace is missing but the line break is there, so this is a complete, invalid
    // record and not a torn rest. The exit code is therefore 1 here, while a rest leaves it at 0.
    anhaengen("{\"v\":1,\"sid\":\"5c\"\n");
    const Lauf lauf = ausfuehren({"bericht", journal});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_TRUE(enthaelt(lauf.aus, "!! Bericht unvollstaendig"));
    EXPECT_TRUE(enthaelt(lauf.aus, "(kein gueltiges JSON-Objekt)"));
    // The records before the bad line still count: all 61 orders appear in the report.
    EXPECT_TRUE(enthaelt(lauf.aus, "angenommen              61"));
    EXPECT_EQ(dateiLesen(journal), inhalt);
}

TEST_F(Befehle, CsvEineZeileJeFahrt) {
    const Lauf lauf = ausfuehren({"csv", journal});
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    std::size_t zeilen = 0;
    // find moves i to the next line end, and the step of 2 goes past it; otherwise the same CRLF
    // would be found for ever.
    for (std::size_t i = 0; (i = lauf.aus.find("\r\n", i)) != std::string::npos; i += 2) ++zeilen;
    // Kopf, 61 Auftraege; der boese Name enthaelt selbst ein CRLF.
    EXPECT_EQ(zeilen, 1u + 61u + 1u);
    EXPECT_TRUE(enthaelt(lauf.aus,
                         ",\"<script>alert(\"\"x\"\")</script>\",\"A&B, \"\"C\"\"\r\nD\","
                         "<img src=x onerror=alert(1)>,"));
    // An open trip ends with empty fields, so its row keeps the same number of columns as the
    // others.
    EXPECT_TRUE(enthaelt(lauf.aus, ",offen,,,,,\r\n"));

    const std::string ziel = ordner.unter("fahrten.csv");
    EXPECT_EQ(ausfuehren({"csv", journal, "-o", ziel}).rueckgabe, 0);
    // The file must hold the same bytes as the standard output, CRLF included.
    EXPECT_EQ(dateiLesen(ziel), lauf.aus);
}

// First writes a normal report, then names the logbook itself as the output. Both the short and
// the long form of the option must be refused, for html and for csv, and the logbook must still
// hold its old bytes.
TEST_F(Befehle, HtmlInEineDateiNieInsFahrtenbuch) {
    const std::string ziel = ordner.unter("bericht.html");
    const Lauf lauf = ausfuehren({"html", journal, "-o", ziel});
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    const std::string html = dateiLesen(ziel);
    // rfind with position 0 looks only at the start, so this asks whether the text begins with the
    // doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_TRUE(enthaelt(html, "<svg"));

    const Lauf aufSichSelbst = ausfuehren({"html", journal, "-o", journal});
    EXPECT_EQ(aufSichSelbst.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(aufSichSelbst.fehler, "wird nicht ueberschrieben"));
    const Lauf csvAufSich = ausfuehren({"csv", journal, "--ausgabe", journal});
    EXPECT_EQ(csvAufSich.rueckgabe, 2);
    EXPECT_EQ(dateiLesen(journal), inhalt);
}

// ATS in Meilen, mit --metrisch in km.
TEST_F(Befehle, HtmlFuerAtsInMeilenOderMetrisch) {
    const std::string ats = ordner.unter("ats.jsonl");
    std::string fehler;
    // The trips carry an ATS map, from which the report takes miles unless --metrisch is given.
    ASSERT_TRUE(beispiel::dateiSchreiben(ats, beispiel::neunMonate("ats/1.53"), fehler)) << fehler;
    const std::string ziel = ordner.unter("ats.html");
    for (const bool metrisch : {false, true}) {
        std::vector<std::string> argumente{"html", ats, "-o", ziel};
        if (metrisch) argumente.push_back("--metrisch");
        const Lauf lauf = ausfuehren(argumente);
        ASSERT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
        const std::string html = dateiLesen(ziel);
        EXPECT_TRUE(
            enthaelt(html, metrisch ? "<span>Erlös je km</span>" : "<span>Erlös je mi</span>"))
            << metrisch;
        // Tests both directions: the mark must be there for miles and absent for metric.
        EXPECT_EQ(enthaelt(html, "data-einheiten=\"meilen\""), !metrisch);
    }
}

// Kein Weg fuehrt in ein Fahrtenbuch: weder das des anderen Spiels, noch eine andere
// Schreibweise, ein Verweis, der Ordner der Fahrtenbuecher oder eine Kopie unter anderem Namen.
TEST_F(Befehle, AusgabeNieInEinFahrtenbuch) {
    // Needed because the paths are compared and built in the spelling of the system.
    const std::string t(1, std::filesystem::path::preferred_separator == '\\' ? '\\' : '/');
    const std::string heim = ordner.unter("heim");
    const std::string spiel = heim + t + ".fuhrlog" + t + "spiel" + t;
    std::filesystem::create_directories(spiel);
    // Both logbooks get the same content, so one comparison with inhalt works for whichever is
    // hit.
    test::dateiSchreiben(spiel + "ets2.jsonl", inhalt);
    test::dateiSchreiben(spiel + "ats.jsonl", inhalt);
    test::dateiSchreiben(ordner.unter("kopie.txt"), inhalt);
    const test::UmgebungsWache wache{{"USERPROFILE", "HOME"}};
    test::umgebungSetzen("USERPROFILE", heim);
    test::umgebungSetzen("HOME", ordner.unter("woanders"));
    std::error_code code;
    std::filesystem::create_symlink(pfadAusUtf8(spiel + "ats.jsonl"),
                                    pfadAusUtf8(ordner.unter("verweis.csv")), code);
    // Saved at once, since the next create_symlink overwrites code.
    const bool verweise = !code;
    std::filesystem::create_symlink(pfadAusUtf8(spiel + "neu.csv"),
                                    pfadAusUtf8(ordner.unter("insleere.csv")), code);
    // ausgabe is what the command line names, betroffen the file that would really be written.
    // They differ for links and for the detour over "..". A new name in the logbook folder is
    // refused as well, and kopie.txt only by its content.
    const struct {
        const char* befehl;
        std::string eingabe, ausgabe, betroffen;
        bool mitVerweis;
    } faelle[] = {
        {"csv", spiel + "ets2.jsonl", spiel + "ats.jsonl", spiel + "ats.jsonl", false},
        {"csv", journal, spiel + ".." + t + "spiel" + t + "ats.jsonl", spiel + "ats.jsonl", false},
        {"html", journal, spiel + "neu.html", spiel + "neu.html", false},
        {"csv", journal, ordner.unter("kopie.txt"), ordner.unter("kopie.txt"), false},
        {"csv", journal, ordner.unter("verweis.csv"), spiel + "ats.jsonl", true},
        {"html", journal, ordner.unter("insleere.csv"), spiel + "neu.csv", true},
    };
    for (const auto& fall : faelle) {
        // Skips just the cases with links; the others also count on a system that creates none.
        if (fall.mitVerweis && !verweise) continue;
        SCOPED_TRACE(fall.ausgabe);
        // Asked before the run: an existing file must keep its bytes, and one that did not exist
        // must not appear.
        const bool gabEs = std::filesystem::exists(pfadAusUtf8(fall.betroffen));
        const Lauf lauf = ausfuehren({fall.befehl, fall.eingabe, "-o", fall.ausgabe});
        EXPECT_EQ(lauf.rueckgabe, 2);
        EXPECT_TRUE(enthaelt(lauf.fehler,
                             "wird nicht ueberschrieben, denn fahrtenbuch schreibt "
                             "nie in ein Fahrtenbuch"))
            << lauf.fehler;
        if (gabEs) {
            EXPECT_EQ(dateiLesen(fall.betroffen), inhalt);
        } else {
            EXPECT_FALSE(std::filesystem::exists(pfadAusUtf8(fall.betroffen)));
        }
    }
    // Eine andere vorhandene Datei ersetzt -o wie bisher.
    test::dateiSchreiben(ordner.unter("alt.csv"), "angenommen,von\r\n");
    // The counter-check: an ordinary file that starts like a CSV may be replaced, so the refusal
    // does not cover every existing file.
    EXPECT_EQ(ausfuehren({"csv", journal, "-o", ordner.unter("alt.csv")}).rueckgabe, 0);
    EXPECT_EQ(dateiLesen(ordner.unter("alt.csv")).rfind(csvKopf(), 0), 0u);
}

TEST_F(Befehle, CsvEinesAbgelehntenFahrtenbuchsNurAufVerlangen) {
    // A complete line that the plug-in refuses, placed behind all the good ones.
    anhaengen("{\"v\":2}\n");
    const std::string ziel = ordner.unter("fahrten.csv");
    for (const bool tabelle : {false, true}) {
        std::vector<std::string> argumente{"csv", journal};
        if (tabelle) argumente.push_back("--tabelle");
        const Lauf ohne = ausfuehren(argumente);
        // Without --teilweise the command ends with 1, and the output stays empty: not even the
        // heading is written.
        EXPECT_EQ(ohne.rueckgabe, 1);
        EXPECT_EQ(ohne.aus, "");
        EXPECT_TRUE(enthaelt(ohne.fehler, "Keine CSV geschrieben")) << ohne.fehler;
        // The same arguments are extended, first by a target and then by --teilweise, so the runs
        // differ in just that one point.
        argumente.insert(argumente.end(), {"-o", ziel});
        EXPECT_EQ(ausfuehren(argumente).rueckgabe, 1);
        EXPECT_FALSE(std::filesystem::exists(ziel));

        argumente.push_back("--teilweise");
        const Lauf mit = ausfuehren(argumente);
        // Still 1: --teilweise allows the output but does not turn the logbook into a usable one.
        EXPECT_EQ(mit.rueckgabe, 1);
        EXPECT_TRUE(enthaelt(mit.fehler, "CSV unvollstaendig: Das Plug-in lehnt diese Datei ab"))
            << mit.fehler;
        // The count is heading, 61 orders and the line break inside one quoted name, the same for
        // both formats.
        const std::string csv = dateiLesen(ziel);
        // Alle 61 Auftraege stehen vor der unbrauchbaren Zeile.
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 61 + 1);
        // Otherwise the second pass would find the file of the first and fail its check that none
        // was created.
        std::filesystem::remove(ziel);
    }
}

TEST_F(Befehle, TabelleUndUtc) {
    const std::string ziel = ordner.unter("tabelle.csv");
    // The options stand before and after the file name here, so the test also covers their free
    // order.
    ASSERT_EQ(ausfuehren({"csv", "--tabelle", journal, "-o", ziel, "--utc"}).rueckgabe, 0);
    const std::string tabelle = dateiLesen(ziel);
    EXPECT_EQ(tabelle.rfind(tabellenKopf(), 0), 0u) << tabelle;
    // The field after the time is 0 in UTC. In the run with the zone of the computer below, the
    // same trip reads 09:00 and 1.
    EXPECT_TRUE(enthaelt(tabelle, "\r\n2026-01-01 08:00:00;0;Hamburg;Wien;Stahlrohre;"));

    const Lauf utc = ausfuehren({"bericht", "--utc", journal});
    EXPECT_TRUE(enthaelt(utc.aus, "vom 01.01.2026 08:00 bis ")) << utc.aus;
    EXPECT_TRUE(enthaelt(utc.aus, "\nMonate (UTC)\n"));
    // Ohne --utc gilt die Zone des Rechners; die Tests laufen mit TZ=Europe/Berlin.
    if (const char* tz = std::getenv("TZ");
        tz != nullptr && std::string_view(tz) == "Europe/Berlin") {
        // 08:00 UTC on 1 January is 09:00 in Berlin. The heading names both offsets, because the
        // half year reaches from winter into summer time.
        const Lauf ort = ausfuehren({"bericht", journal});
        EXPECT_TRUE(enthaelt(ort.aus, "vom 01.01.2026 09:00 bis ")) << ort.aus;
        EXPECT_TRUE(enthaelt(ort.aus, "\nMonate (Ortszeit, UTC+1/UTC+2)\n"));
        const Lauf csv = ausfuehren({"csv", "--tabelle", journal});
        EXPECT_EQ(csv.aus.rfind(tabellenKopf(), 0), 0u);
        EXPECT_TRUE(enthaelt(csv.aus, "\r\n2026-01-01 09:00:00;1;Hamburg;Wien;Stahlrohre;"));
    }
    // Die CSV fuer Skripte bleibt, wie das Fahrtenbuch es schreibt.
    EXPECT_TRUE(
        enthaelt(ausfuehren({"csv", journal}).aus, "\r\n2026-01-01T08:00:00Z,Hamburg,Wien,"));
}

// Die Zahl hinter einer Zeile des Berichts wie "  abgeliefert             14".
std::size_t zahlImBericht(const std::string& bericht, const std::string& name) {
    // The leading line break and two blanks tie the name to the start of a line, and the blank
    // after it keeps a longer name from matching.
    const std::size_t stelle = bericht.find("\n  " + name + " ");
    if (stelle == std::string::npos) return std::string::npos;
    // Goes past the line break, the two blanks and the name, 3 characters plus its length. stoul
    // skips the filling blanks and stops after the digits.
    return std::stoul(bericht.substr(stelle + 3 + name.size()));
}

// Nachgezaehlt aus den Fahrten selbst: eine Fahrt gehoert zum Maerz (UTC), wenn ihr Abschluss,
// sonst ihre Annahme mit "2026-03" beginnt.
TEST_F(Befehle, ZeitraumWaehltDieFahrtenNachIhremAbschluss) {
    // Counted straight from the records, without Zeitraum, so that the test does not check the
    // filter against itself.
    std::size_t fahrten = 0, auftraege = 0, abgeliefert = 0;
    fahrtenLesen(inhalt, [&](const Fahrt& f) {
        const std::string& zeit = f.beendet.empty() ? f.angenommen : f.beendet;
        // A comparison of text is enough because the logbook writes UTC with the year and month in
        // front. It also means that the commands have to run with --utc, as local months begin at
        // another moment.
        if (zeit.rfind("2026-03", 0) != 0) return;
        ++fahrten;
        // A trip without an order gets a row in the CSV but does not count as accepted, hence the
        // separate counters.
        auftraege += f.mitAuftrag ? 1 : 0;
        abgeliefert += f.ausgang == Ausgang::abgeliefert ? 1 : 0;
    });
    // Guards against an empty March, with which the comparisons below would prove little.
    ASSERT_GT(fahrten, 3u);
    const std::vector<std::string> maerz{"--utc", "--von", "2026-03", "--bis", "2026-03"};
    std::vector<std::string> argumente{"csv", journal};
    argumente.insert(argumente.end(), maerz.begin(), maerz.end());
    const Lauf csv = ausfuehren(argumente);
    ASSERT_EQ(csv.rueckgabe, 0) << csv.fehler;
    // One line break for the heading and one for each trip. This holds as long as no name with its
    // own line break falls in March.
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.aus.begin(), csv.aus.end(), '\n')),
              1 + fahrten);
    // Only the command changes; period and file stay the same for csv, bericht and html.
    argumente[0] = "bericht";
    const Lauf bericht = ausfuehren(argumente);
    ASSERT_EQ(bericht.rueckgabe, 0) << bericht.fehler;
    EXPECT_EQ(bericht.aus.rfind("Zeitraum: 01.03.2026 bis 31.03.2026 (UTC)", 0), 0u) << bericht.aus;
    EXPECT_EQ(zahlImBericht(bericht.aus, "angenommen"), auftraege) << bericht.aus;
    EXPECT_EQ(zahlImBericht(bericht.aus, "abgeliefert"), abgeliefert) << bericht.aus;
    // Der HTML-Bericht sagt es ebenso, oben.
    const std::string ziel = ordner.unter("maerz.html");
    argumente[0] = "html";
    argumente.insert(argumente.end(), {"-o", ziel});
    ASSERT_EQ(ausfuehren(argumente).rueckgabe, 0);
    EXPECT_TRUE(enthaelt(dateiLesen(ziel),
                         "<p class=\"hinweis\">Zeitraum: 01.03.2026 bis "
                         "31.03.2026 (UTC), Fahrten nach ihrem Abschluss"));
    // Ohne Zeitraum alle 61 Auftraege und keine Zeile dazu.
    const Lauf ganz = ausfuehren({"bericht", "--utc", journal});
    // The same logbook without a period serves as a counter-check: all orders return and the line
    // about the period is gone.
    EXPECT_EQ(zahlImBericht(ganz.aus, "angenommen"), 61u) << ganz.aus;
    EXPECT_FALSE(enthaelt(ganz.aus, "Zeitraum:"));
    // Ein Jahr ohne Fahrten: leer, aber kein Fehler.
    const Lauf leer = ausfuehren({"csv", journal, "--von", "2030"});
    EXPECT_EQ(leer.rueckgabe, 0);
    // Just the heading, so a script can read an empty period like any other.
    EXPECT_EQ(leer.aus, csvKopf());
}

// Eine Vorlage fuer jede Datei: nur Winter oder beide Zeiten, die Titel bleiben dieselben.
TEST_F(Befehle, TabellenTitelHaengenNichtVonDenDatenAb) {
    // One order and its delivery, both in January, so this logbook knows only winter time. The
    // half year of the fixture has both offsets.
    const std::string winter = ordner.unter("winter.jsonl");
    std::string fehler;
    ASSERT_TRUE(beispiel::dateiSchreiben(
        winter,
        {beispiel::auftrag(*zeitLesen("2026-01-05T08:00:00Z"), "Hamburg", "Wien", "Holz", 9000),
         beispiel::ablieferung(*zeitLesen("2026-01-05T18:00:00Z"), 740, 600, 1200000, 1)},
        fehler))
        << fehler;
    // Cuts before the line feed and keeps the carriage return, which is why just "\n" is added
    // again for the comparison with tabellenKopf.
    const auto ersteZeile = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    const Lauf nurWinter = ausfuehren({"csv", "--tabelle", winter});
    const Lauf gemischt = ausfuehren({"csv", "--tabelle", journal});
    ASSERT_EQ(nurWinter.rueckgabe, 0) << nurWinter.fehler;
    EXPECT_EQ(ersteZeile(nurWinter.aus), ersteZeile(gemischt.aus));
    EXPECT_EQ(ersteZeile(gemischt.aus) + "\n", tabellenKopf());
}

// Viele Abschnitte auf mehreren Threads: die CSV ist Zeile fuer Zeile dieselbe wie aus dem Lesen
// am Stueck, in derselben Reihenfolge.
// Eine Ausgabe ueberschreibt die alte Datei von vorn und kuerzt sie am Ende auf das Neue, auch
// wenn noch Bytes im Puffer lagen; eine neue Datei entsteht.
TEST_F(Befehle, AusgabedateiUeberschreibtUndKuerzt) {
    const std::string alt = ordner.unter("alt.csv");
    // Far longer than the new text, so anything left of the old content would show at once.
    test::dateiSchreiben(alt, std::string(100000, 'x'));
    for (const std::string& pfad : {alt, ordner.unter("neu.csv")}) {
        std::FILE* datei = zumSchreibenOeffnen(pfad);
        ASSERT_NE(datei, nullptr);
        // Five bytes usually remain in the buffer of the C library until the file is closed, so
        // the shortening has to count them too.
        ASSERT_EQ(std::fwrite("kurz\n", 1, 5, datei), 5u);
        EXPECT_TRUE(ausgabeAbschliessen(datei));
        // Read only after ausgabeAbschliessen, which takes over the open file.
        EXPECT_EQ(dateiLesen(pfad), "kurz\n");
    }
}

// Die Zeilen des Datenblocks gehen beim Lesen in die Datei, aus vielen Abschnitten auf mehreren
// Threads: dieselben wie aus dem Lesen am Stueck, in derselben Reihenfolge.
TEST_F(Befehle, GrosseHtmlMitAllenZeilen) {
    // Large enough for many sections. The expected rows come from FahrtenDaten filled trip by
    // trip, the actual ones from the html command.
    const std::string gross = ordner.unter("gross.jsonl");
    test::dateiSchreiben(gross, beispiel::imSpeicher(beispiel::vieleFahrten(40000)));
    // The command runs without --utc, so the expected rows need the zone of the computer as well.
    FahrtenDaten daten(rechnerZeitzone());
    fahrtenLesen(dateiLesen(gross), [&daten](const Fahrt& f) { daten.aufnehmen(f); });
    std::string soll = "<script type=\"application/json\" id=\"teil1-zeilen\">";
    daten.zeilenAusgeben([&soll](std::string_view stueck) {
        soll += stueck;
        return true;
    });
    soll += "</script>";
    const std::string ziel = ordner.unter("gross.html");
    // Twice as long as the rows, to make a missing cut at the end visible.
    test::dateiSchreiben(ziel, std::string(soll.size() * 2, 'x'));
    const Lauf lauf = ausfuehren({"html", gross, "-o", ziel});
    ASSERT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    const std::string html = dateiLesen(ziel);
    // "</html>" and the line break are 8 characters; nothing of the old file may follow them.
    EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
    // The first 50 characters of soll are exactly the opening script tag, so this finds where the
    // rows begin. The whole block is then compared from there.
    const std::size_t anfang = html.find(soll.substr(0, 50));
    ASSERT_NE(anfang, std::string::npos);
    // Compares in place and prints only true or false; a failure would otherwise write out
    // megabytes.
    EXPECT_TRUE(html.compare(anfang, soll.size(), soll) == 0);
    // The names and totals come from the same daten and must have reached the page too.
    EXPECT_NE(html.find(daten.meta("€")), std::string::npos);
}

TEST_F(Befehle, GrosseCsvGleichDerZeilenAusDenFahrten) {
    const std::string gross = ordner.unter("gross.jsonl");
    test::dateiSchreiben(gross, beispiel::imSpeicher(beispiel::vieleFahrten(40000)));
    std::string soll = csvKopf();
    fahrtenLesen(dateiLesen(gross), [&soll](const Fahrt& f) { csvZeileAnhaengen(soll, f); });
    // Ensures more than 2 MiB of output, so that the test does not shrink to a small case
    // unnoticed.
    ASSERT_GT(soll.size(), std::size_t{1} << 21);
    const Lauf lauf = ausfuehren({"csv", gross});
    ASSERT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    EXPECT_TRUE(lauf.aus == soll) << lauf.aus.size() << " statt " << soll.size() << " Bytes";
    // Eine laengere alte Datei wird ueberschrieben und auf die neue gekuerzt.
    const std::string ziel = ordner.unter("gross.csv");
    // Only 4097 bytes longer than the new text, so a small remainder at the end would be noticed
    // as well.
    test::dateiSchreiben(ziel, std::string(soll.size() + 4097, 'x'));
    ASSERT_EQ(ausfuehren({"csv", gross, "-o", ziel}).rueckgabe, 0);
    EXPECT_TRUE(dateiLesen(ziel) == soll);
    // Das gebaute Programm, wie es ausgeliefert wird: dieselben Threads, statisch gebunden bzw.
    // unter Windows mit seinem ReadFile auf einer Datei von mehreren Threads zugleich.
    const std::string ausProgramm = ordner.unter("programm.csv");
    // A process of its own: its output goes to a file and is compared with the same rows as the
    // run inside the test.
    ASSERT_EQ(test::programmAusfuehren({FUHRLOG_FAHRTENBUCH, "csv", gross}, ausProgramm), 0);
    EXPECT_TRUE(dateiLesen(ausProgramm) == soll);
}

// Ein Puffer, der nichts annimmt, wie eine volle Platte.
class VollerPuffer final : public std::streambuf {
  protected:
    // A stream hands over single characters through overflow and longer pieces through xsputn.
    // Both have to fail, or part of the output would seem to be written.
    int overflow(int) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Code 3 stands for output that could not be written and is kept apart from 1 for a refused
// logbook and 2 for a wrong call. It is checked with a full stream, with a missing folder and with
// the program itself.
TEST_F(Befehle, NichtGeschriebeneAusgabeIstRueckgabeDrei) {
    for (const char* befehl : {"pruefen", "bericht", "csv"}) {
        SCOPED_TRACE(befehl);
        const char* argv[] = {"fahrtenbuch", befehl, journal.c_str()};
        VollerPuffer voll;
        std::ostream aus(&voll);
        std::ostringstream fehler;
        // Uses its own stream here, because ausfuehren collects the output in a string that takes
        // everything.
        EXPECT_EQ(fahrtenbuchAusfuehren(3, argv, aus, fehler), 3);
        EXPECT_TRUE(enthaelt(fehler.str(), "Die Standardausgabe laesst sich nicht schreiben"))
            << fehler.str();
    }
    const Lauf ohneOrdner = ausfuehren({"csv", journal, "-o", ordner.unter("fehlt/x.csv")});
    // The folder of the target is missing, but the logbook was readable and the call valid:
    // therefore 3 and not 2.
    EXPECT_EQ(ohneOrdner.rueckgabe, 3);
    EXPECT_TRUE(enthaelt(ohneOrdner.fehler, "laesst sich nicht schreiben")) << ohneOrdner.fehler;
    // Das Programm selbst: erst das Leeren von stdout am Ende scheitert an /dev/full.
    if (std::filesystem::exists("/dev/full")) {
        for (const char* befehl : {"bericht", "csv"}) {
            EXPECT_EQ(test::programmAusfuehren({FUHRLOG_FAHRTENBUCH, befehl, journal}, "/dev/full"),
                      3)
                << befehl;
        }
    }
}

// Appends a second, valid logbook to the first. Each half is good by itself; only the change of
// the stream id makes the whole unusable, and the hint must name the place of the seam.
TEST_F(Befehle, PruefenErkenntZweiAneinandergehaengteFahrtenbuecher) {
    const std::string zweites = ordner.unter("zweites.jsonl");
    std::string fehler;
    ASSERT_TRUE(beispiel::dateiSchreiben(zweites, beispiel::halbesJahr(false), fehler)) << fehler;
    // Size and line count are taken before anhaengen, which extends inhalt. They give the seam:
    // the second logbook begins at this byte and one line later.
    const std::size_t erste = inhalt.size();
    const std::size_t zeilen =
        static_cast<std::size_t>(std::count(inhalt.begin(), inhalt.end(), '\n'));
    anhaengen(dateiLesen(zweites));
    const Lauf lauf = ausfuehren({"pruefen", journal});
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_TRUE(enthaelt(
        lauf.aus, "Hinweis:                Ab Zeile " + std::to_string(zeilen + 1) + " (Byte " +
                      std::to_string(erste) + ") beginnt ein zweites Fahrtenbuch: davor " +
                      std::to_string(zeilen) + " Datensaetze mit Stromkennung "))
        << lauf.aus;
    // The number belongs to the second part alone, not to the whole file.
    EXPECT_TRUE(enthaelt(lauf.aus, ", ab dort 119 Datensaetze mit Stromkennung "));
}

// Unter Linux rechnet die C-Bibliothek, unter Windows das System (unter wine nach TZ).
TEST(Ortszeit, RechnerZoneKenntDieSommerzeit) {
    // The expected times hold for this one zone, so the test is skipped in any other.
    const char* tz = std::getenv("TZ");
    if (tz == nullptr || std::string_view(tz) != "Europe/Berlin") {
        GTEST_SKIP() << "braucht TZ=Europe/Berlin";
    }
    const Zeitzone& zone = rechnerZeitzone();
    // The cases sit on both sides of the two changes. In March 00:59:59 UTC is 01:59 and a second
    // later it is 03:00. In October 02:59 is followed by 02:00, an hour that occurs twice and can
    // be told apart only by the offset. The last case moves to the next day.
    const struct {
        const char* utc;
        const char* ort;
        int versatz;
    } faelle[] = {
        {"2026-01-15T12:00:00Z", "15.01.2026 13:00", 60},
        {"2026-03-29T00:59:59Z", "29.03.2026 01:59", 60},
        {"2026-03-29T01:00:00Z", "29.03.2026 03:00", 120},
        {"2026-10-25T00:59:59Z", "25.10.2026 02:59", 120},
        {"2026-10-25T01:00:00Z", "25.10.2026 02:00", 60},
        {"2027-07-01T22:30:00Z", "02.07.2027 00:30", 120},
    };
    for (const auto& f : faelle) {
        const Ortszeit o = zone.zerlegen(*zeitLesen(f.utc));
        EXPECT_EQ(datumZeitDeutsch(o), f.ort) << f.utc;
        EXPECT_EQ(o.versatzMinuten, f.versatz) << f.utc;
        // datumZeitDeutsch leaves out the seconds, so they are checked here: characters 17 and 18
        // of the UTC text are the seconds, which a shift by whole hours does not touch.
        EXPECT_EQ(o.sekunde, std::string_view(f.utc).substr(17, 2) == "59" ? 59 : 0);
    }
}

TEST(BefehlsZeile, HilfeAufJederEbene) {
    // Help must come with code 0 and on the normal output, with nothing on the error stream. It
    // goes ahead of the command: "pruefen x.jsonl --hilfe" does not complain about the file.
    const struct {
        std::vector<std::string> argumente;
        const char* aufruf;
    } faelle[] = {
        {{"--help"}, "Aufruf: fahrtenbuch [OPTIONEN] [BEFEHL]"},
        {{"-h"}, "Aufruf: fahrtenbuch [OPTIONEN] [BEFEHL]"},
        {{"--hilfe"}, "Aufruf: fahrtenbuch [OPTIONEN] [BEFEHL]"},
        {{"hilfe"}, "Aufruf: fahrtenbuch [OPTIONEN] [BEFEHL]"},
        {{"bericht", "--help"}, "Aufruf: fahrtenbuch bericht [OPTIONEN] [DATEI]"},
        {{"csv", "-h"}, "Aufruf: fahrtenbuch csv [OPTIONEN] [DATEI]"},
        {{"hilfe", "html"}, "Aufruf: fahrtenbuch html [OPTIONEN] [DATEI]"},
        {{"pruefen", "x.jsonl", "--hilfe"}, "Aufruf: fahrtenbuch pruefen"},
    };
    for (const auto& fall : faelle) {
        const Lauf lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.rueckgabe, 0) << fall.aufruf;
        EXPECT_TRUE(enthaelt(lauf.aus, fall.aufruf)) << lauf.aus;
        // The list of exit codes is expected in the help of each command and not only in the
        // general one.
        EXPECT_TRUE(enthaelt(lauf.aus, "Rueckgabe: 0 brauchbar, 1 ")) << lauf.aus;
        EXPECT_EQ(lauf.fehler, "");
    }
    EXPECT_TRUE(enthaelt(ausfuehren({"hilfe"}).aus, "Ohne Befehl"));
}

// Das Programm selbst, mit Namen, die keine ANSI-Codepage schreiben kann: unter Windows kommt die
// Befehlszeile breit an, und Ausgaben tragen die Namen in UTF-8.
TEST_F(Befehle, DateinamenJederSchriftInJedemBefehl) {
    // The first name is split before its d because a hexadecimal escape would take that letter as
    // one more digit.
    for (const std::string name :
         {"\xc5\x81\xc3\xb3"
          "d\xc5\xba",
          "M\xc3\xbcller", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xe5\xb1\xb1\xe7\x94\xb0"}) {
        SCOPED_TRACE(name);
        const std::string datei = ordner.unter(name + ".jsonl");
        test::dateiSchreiben(datei, inhalt);
        const std::string ausgabe = ordner.unter("ausgabe.txt");
        // Runs the built program and returns what it wrote to standard output. Each call replaces
        // ausgabe, so the text is read right away. argumente[1] is the command, as the program
        // path has moved to the front.
        const auto lauf = [&](std::vector<std::string> argumente) {
            argumente.insert(argumente.begin(), FUHRLOG_FAHRTENBUCH);
            EXPECT_EQ(test::programmAusfuehren(argumente, ausgabe), 0) << argumente[1];
            return dateiLesen(ausgabe);
        };
        EXPECT_TRUE(enthaelt(lauf({"pruefen", datei}), "\"" + datei + "\""));
        EXPECT_TRUE(enthaelt(lauf({"bericht", datei}), "\"" + datei + "\""));
        const std::string csv = ordner.unter(name + ".csv");
        // The returned text is not needed; the CSV itself lands in the file with the foreign name.
        lauf({"csv", datei, "-o", csv});
        EXPECT_EQ(dateiLesen(csv).rfind(csvKopf(), 0), 0u);
        const std::string html = ordner.unter(name + ".html");
        lauf({"html", datei, "-o", html});
        const std::string bericht = dateiLesen(html);
        // Checks the whole page for valid UTF-8 and then for the name, so a name replaced by
        // question marks would also fail.
        EXPECT_TRUE(istWohlgeformtesUtf8(bericht));
        EXPECT_TRUE(enthaelt(bericht, name));
    }
}

TEST(BefehlsZeile, DeutscheFehlerMitRueckgabeZwei) {
    // Each call must end with 2 before any work is done. A near miss such as "pruefn" gets a
    // suggestion, "fahren" gets only the list. Messages about options name the help of the command
    // in question, and wrong periods repeat the text that was typed.
    const struct {
        std::vector<std::string> argumente;
        const char* meldung;
    } faelle[] = {
        {{"fahren"},
         "fahrtenbuch: unbekannter Befehl \"fahren\". Befehle: pruefen, bericht, csv, html, "
         "retten, hilfe."},
        {{"hilfe", "fahren"}, "unbekannter Befehl \"fahren\"."},
        {{"hilfe", "pruefn"}, "unbekannter Befehl \"pruefn\". Gemeint ist wohl \"pruefen\"."},
        {{"berict", "x.jsonl"},
         "fahrtenbuch: unbekannter Befehl \"berict\". Gemeint ist wohl \"bericht\". Befehle: "},
        {{"--gibts"}, "Unbekannte Option \"--gibts\". Hilfe: fahrtenbuch --help\n"},
        {{"bericht", "-o", "x.txt"},
         "fahrtenbuch: Der Befehl bericht kennt die Option \"-o\" nicht. Hilfe: fahrtenbuch "
         "bericht --help\n"},
        {{"html", "-o"},
         "fahrtenbuch: Nach -o/--ausgabe fehlt der Wert DATEI. Hilfe: fahrtenbuch "
         "html --help\n"},
        {{"html", "x.jsonl"}, "Es fehlt die Angabe --ausgabe. Hilfe: fahrtenbuch html --help\n"},
        {{"bericht", "a", "b"}, "Unerwartete Angabe: b. Hilfe: fahrtenbuch bericht --help\n"},
        {{"bericht", "--von", "2026-13"},
         "fahrtenbuch: --von \"2026-13\" ist kein Jahr (2026), Monat (2026-03) oder Tag "
         "(2026-03-15).\n"},
        {{"csv", "--von", "2026-05", "--bis", "2026-04"},
         "fahrtenbuch: --von \"2026-05\" liegt nach --bis \"2026-04\".\n"},
        {{"html", "-o", "x.html", "--bis", "2026-3"}, "fahrtenbuch: --bis \"2026-3\" ist kein"},
    };
    for (const auto& fall : faelle) {
        const Lauf lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.rueckgabe, 2) << fall.meldung;
        // Looks for a part of the message, so several cases give only its beginning or its end.
        EXPECT_TRUE(enthaelt(lauf.fehler, fall.meldung)) << lauf.fehler;
    }
}

// Steht fuer Browser und Konsolenfenster ein und merkt sich, was verlangt wurde.
class ProbeArbeitsplatz final : public Arbeitsplatz {
  public:
    // Notes the path before it may throw, so a test can see the attempt even then. fehler is set
    // for success as well as for failure.
    bool zeigen(const std::string& pfad, std::string& fehler) override {
        gezeigt.push_back(pfad);
        if (wirft) throw std::runtime_error("Probe wirft");
        fehler = zeigfehler;
        return zeigtGern;
    }
    bool eigeneKonsole() override { return konsole; }
    void aufTasteWarten() override { ++gewartet; }

    // The defaults describe a start from a shell with a working browser; a test changes just what
    // its case needs.
    bool zeigtGern = true;
    bool wirft = false;
    std::string zeigfehler;
    bool konsole = false;
    std::vector<std::string> gezeigt;
    int gewartet = 0;
};

// Adds a home folder with the usual places and a replacement for the desktop to the fixture above.
// The folders themselves are not created here, so a test without logbooks can start from nothing.
class OhneBefehl : public Befehle {
  protected:
    void SetUp() override {
        // Must run first: it fills inhalt, from which the tests make their logbooks.
        Befehle::SetUp();
        const std::string t(1, std::filesystem::path::preferred_separator == '\\' ? '\\' : '/');
        heim = ordner.unter("heim");
        spiel = heim + t + ".fuhrlog" + t + "spiel" + t;
        ziel = heim + t + ".fuhrlog" + t + "bericht.html";
        test::umgebungSetzen("USERPROFILE", heim);
        // A second home that must not be used; looking there would miss the logbooks and the
        // report.
        test::umgebungSetzen("HOME", ordner.unter("woanders"));
    }

    Lauf starten() {
        // Only the program name, thus no command. The overload with arbeitsplatz is called so that
        // no real browser opens and no key is awaited.
        const char* argv[] = {"fahrtenbuch"};
        std::ostringstream aus, fehler;
        const int rueckgabe = fahrtenbuchAusfuehren(1, argv, aus, fehler, arbeitsplatz);
        return {rueckgabe, aus.str(), fehler.str()};
    }

    const test::UmgebungsWache wache{{"USERPROFILE", "HOME"}};
    std::string heim, spiel, ziel;
    ProbeArbeitsplatz arbeitsplatz;
};

// Two runs over the same folder: first as from a shell with a working browser, then as after a
// double click with a failing one. The report is the same, only the hints and the waiting differ.
TEST_F(OhneBefehl, BerichtAllerFahrtenbuecherAmFestenOrtImBrowser) {
    std::filesystem::create_directories(spiel);
    test::dateiSchreiben(spiel + "ets2.jsonl", inhalt);
    test::dateiSchreiben(spiel + "ats.jsonl", inhalt);
    const Lauf lauf = starten();
    EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    const std::string html = dateiLesen(ziel);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_TRUE(enthaelt(html, "ets2.jsonl"));
    EXPECT_TRUE(enthaelt(html, "ats.jsonl"));
    EXPECT_TRUE(enthaelt(lauf.aus, "Bericht: " + ziel + "\n")) << lauf.aus;
    // Compares the whole list, so the report must be shown exactly once and with this path.
    EXPECT_EQ(arbeitsplatz.gezeigt, std::vector<std::string>{ziel});
    EXPECT_TRUE(enthaelt(lauf.aus, "im Browser geoeffnet"));
    // Aus einer Shell gestartet: kein Warten.
    EXPECT_EQ(arbeitsplatz.gewartet, 0);
    EXPECT_FALSE(enthaelt(lauf.aus, "Taste"));
    // The logbook served only as input and must be unchanged.
    EXPECT_EQ(dateiLesen(spiel + "ets2.jsonl"), inhalt);

    // Nach einem Doppelklick: Hinweis auf den Browserfehler, dann auf eine Taste warten.
    arbeitsplatz.zeigtGern = false;
    arbeitsplatz.zeigfehler = "ShellExecuteW meldet Fehler 31";
    arbeitsplatz.konsole = true;
    const Lauf doppelklick = starten();
    // A browser that does not open is no failure of the command: the report is written, and its
    // path is printed.
    EXPECT_EQ(doppelklick.rueckgabe, 0);
    EXPECT_TRUE(enthaelt(doppelklick.aus,
                         "liess sich nicht im Browser oeffnen (ShellExecuteW meldet Fehler 31)"))
        << doppelklick.aus;
    EXPECT_EQ(arbeitsplatz.gewartet, 1);
    EXPECT_TRUE(enthaelt(doppelklick.aus, "Zum Schliessen eine Taste druecken."));
}

TEST_F(OhneBefehl, BerichtUeberschreibtKeinFahrtenbuch) {
    std::filesystem::create_directories(spiel);
    test::dateiSchreiben(spiel + "ets2.jsonl", inhalt);
    // A logbook lies where the report belongs. The fixed place gets no exception from the rule, so
    // the run must stop with 2, leave the file alone and show nothing.
    test::dateiSchreiben(ziel, inhalt);
    const Lauf lauf = starten();
    EXPECT_EQ(lauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(lauf.fehler, "beginnt mit einem Datensatz eines Fahrtenbuchs"))
        << lauf.fehler;
    EXPECT_EQ(dateiLesen(ziel), inhalt);
    EXPECT_TRUE(arbeitsplatz.gezeigt.empty());
}

// One bad line does not prevent the report: it is written with a mark, and the code 1 says the
// same to a script. The message must appear both on the error stream and in the page.
TEST_F(OhneBefehl, AbgelehntesFahrtenbuchImBerichtMarkiert) {
    std::filesystem::create_directories(spiel);
    test::dateiSchreiben(spiel + "ets2.jsonl", inhalt + "{\"v\":1,\"sid\":\"5c\"\n");
    // Leaves zeigfehler empty, the case in which there is no browser to report an error about; the
    // output then asks the user to open the file.
    arbeitsplatz.zeigtGern = false;
    const Lauf lauf = starten();
    EXPECT_EQ(lauf.rueckgabe, 1);
    EXPECT_TRUE(enthaelt(lauf.fehler, "kein gueltiges JSON-Objekt")) << lauf.fehler;
    EXPECT_TRUE(enthaelt(dateiLesen(ziel), "kein gueltiges JSON-Objekt"));
    EXPECT_TRUE(enthaelt(lauf.aus, "Die Datei im Browser oeffnen"));
}

TEST_F(OhneBefehl, UnerwarteterFehlerBleibtNachDoppelklickLesbar) {
    std::filesystem::create_directories(spiel);
    test::dateiSchreiben(spiel + "ets2.jsonl", inhalt);
    // The exception comes from zeigen, after the report has been prepared. It must be turned into
    // a message and code 2 inside fahrtenbuchAusfuehren and not reach the test.
    arbeitsplatz.wirft = true;
    arbeitsplatz.konsole = true;
    const Lauf lauf = starten();
    EXPECT_EQ(lauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(lauf.fehler, "Unerwarteter Fehler: Probe wirft")) << lauf.fehler;
    // The wait has to come after the message even on this path, or the window would close before
    // it can be read.
    EXPECT_EQ(arbeitsplatz.gewartet, 1);
}

// Auf fahrtenbuch.exe gezogen: der Bericht dieser einen Datei, wie ohne Befehl, und das Fenster
// bleibt offen. Ein Befehl gleichen Namens geht vor, eine fehlende Datei bleibt ein Aufruffehler.
TEST_F(OhneBefehl, GezogeneDateiZeigtIhrenBericht) {
    const std::string gezogen = ordner.unter("kopie von ets2.jsonl");
    test::dateiSchreiben(gezogen, inhalt);
    // This also creates the folder above it, where the report goes. No logbook is put inside, so
    // the name found in the page can come only from the given file.
    std::filesystem::create_directories(spiel);
    arbeitsplatz.konsole = true;
    // The path stands where a command would; it is taken as a file only because it is no command
    // and exists.
    const char* argv[] = {"fahrtenbuch", gezogen.c_str()};
    std::ostringstream aus, fehler;
    EXPECT_EQ(fahrtenbuchAusfuehren(2, argv, aus, fehler, arbeitsplatz), 0) << fehler.str();
    EXPECT_TRUE(enthaelt(dateiLesen(ziel), "kopie von ets2.jsonl"));
    EXPECT_EQ(arbeitsplatz.gezeigt, std::vector<std::string>{ziel});
    EXPECT_EQ(arbeitsplatz.gewartet, 1);

    const std::string fehlt = ordner.unter("fehlt.jsonl");
    const char* falsch[] = {"fahrtenbuch", fehlt.c_str()};
    std::ostringstream aus2, fehler2;
    EXPECT_EQ(fahrtenbuchAusfuehren(2, falsch, aus2, fehler2, arbeitsplatz), 2);
    EXPECT_TRUE(enthaelt(fehler2.str(), "unbekannter Befehl")) << fehler2.str();
    // Still the one entry from the first run: the wrong call has shown nothing.
    EXPECT_EQ(arbeitsplatz.gezeigt.size(), 1u);
}

// After a double click there is no command line to correct, so the text lists both searched paths
// and names the readme. It goes to the normal output, the code is still 2, and the window waits
// for a key.
TEST_F(OhneBefehl, NichtsGefundenSagtWoGesuchtWurde) {
    arbeitsplatz.konsole = true;
    const Lauf lauf = starten();
    EXPECT_EQ(lauf.rueckgabe, 2);
    EXPECT_TRUE(enthaelt(lauf.aus, "Kein Fahrtenbuch gefunden"));
    EXPECT_TRUE(enthaelt(lauf.aus, "  " + spiel + "ets2.jsonl\n  " + spiel + "ats.jsonl\n"))
        << lauf.aus;
    EXPECT_TRUE(enthaelt(lauf.aus, "LIESMICH.txt"));
    // Without trips no empty report may be left behind.
    EXPECT_FALSE(std::filesystem::exists(ziel));
    EXPECT_TRUE(arbeitsplatz.gezeigt.empty());
    EXPECT_EQ(arbeitsplatz.gewartet, 1);
}

}  // namespace
}  // namespace fuhrlog
