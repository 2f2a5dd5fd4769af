// Oeffnen und Wiederherstellen auf echten Dateien: Ablehnungen lassen die Datei unberuehrt,
// ein intakter Strom wird fortgesetzt, ein abgerissener Rest verschwindet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "protokoll/auftragsschluessel.h"
#include "protokoll/jsontext.h"
#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"
#include "protokoll/zeilenpruefung.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/speichersenke.h"
#include "tests/hilfen/stoerplattform.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

using test::kKeineDatei;
using test::unbrauchbar;

using namespace std::string_literals;
using test::Aufruf;
using test::dateiLesen;
using test::dateiSchreiben;

constexpr std::string_view kSid = "5c0e9a17b2d43f68";
constexpr std::string_view kAndereSid = "0123456789abcdef";

// Builds one complete record with its line feed. The time is fixed, so the same arguments give the
// same bytes and whole files can be compared. nutzdaten is raw JSON without a leading comma, which
// lets a test put in a wrong type such as "von":1.
std::string zeile(std::string_view sid, std::uint64_t seq, std::string_view art,
                  std::string_view nutzdaten = {}) {
    std::string text = "{\"v\":1,\"sid\":\"" + std::string(sid) +
                       "\",\"seq\":" + std::to_string(seq) +
                       ",\"zeit\":\"2026-03-14T08:15:30Z\",\"art\":\"" + std::string(art) + "\"";
    if (!nutzdaten.empty()) text += "," + std::string(nutzdaten);
    return text + "}\n";
}

// The default kind ends an open order: after an order line and zeile(2), letzterAuftrag() is
// expected to be empty.
std::string zeile(std::uint64_t seq, std::string_view art = "abgebrochen") {
    return zeile(kSid, seq, art);
}

// masse goes in as bare text and not as a number, so a test can write 12.7 or a value beyond
// std::int64_t. The other fields must agree with those in schluessel, or the expected keys no
// longer match.
std::string auftragsZeile(std::uint64_t seq, std::string_view von,
                          std::string_view masse = "18250") {
    return zeile(kSid, seq, "auftrag",
                 "\"von\":\"" + std::string(von) +
                     "\",\"nach\":\"Wien\",\"ladung\":\"Stahl\",\"masseKg\":" + std::string(masse) +
                     ",\"karte\":\"eut2/1.18\"");
}

std::string schluessel(std::string_view von, std::int64_t masseKg = 18250) {
    return auftragsSchluesselBilden(von, "Wien", "Stahl", masseKg, "eut2/1.18");
}

// Needs a text that is not empty, since pop_back on an empty string is undefined. It drops the
// last character without looking at it, so it fits the results of zeile and auftragsZeile, which
// end in a line feed.
std::string ohneVorschub(std::string text) {
    text.pop_back();
    return text;
}

// The wording for an I/O error depends on the system, so the expected messages ask the platform
// for it instead of spelling it out.
std::string eingespeisterSystemText() {
    return systemPlattform().systemText(std::make_error_code(std::errc::io_error));
}

// A newly drawn identifier cannot be predicted. What can be checked is its form, 16 lower-case hex
// digits, and that it is not the one the test files carry.
bool istNeueKennung(const std::string& kennung) {
    return kennung.size() == 16 && kennung != kSid &&
           kennung.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Der Kopf der Zeile, die zwischen vorher und nachher angehaengt wurde.
Zeilenkopf angehaengteZeile(const std::string& vorher, const std::string& nachher) {
    Zeilenkopf kopf;
    // The old content must still stand unchanged at the front, something must follow it, and the
    // file must end in a line feed. The size test comes first: once nachher is longer than vorher
    // it is not empty, so back() is allowed.
    if (nachher.size() <= vorher.size() || nachher.compare(0, vorher.size(), vorher) != 0 ||
        nachher.back() != '\n') {
        ADD_FAILURE() << "keine Zeile angehaengt: " << nachher;
        return kopf;
    }
    // Cuts out the new part without its line feed: with 100 bytes before and 180 after, 79 bytes
    // from offset 100. A line feed still inside would mean that more than one line was appended.
    const std::string neu = nachher.substr(vorher.size(), nachher.size() - vorher.size() - 1);
    std::string grund;
    EXPECT_EQ(neu.find('\n'), std::string::npos) << neu;
    EXPECT_TRUE(zeilePruefen(neu, kopf, grund)) << grund;
    return kopf;
}

// Nach einer Ablehnung haelt das Fahrtenbuch die zurueckgesetzten Werte und schreibt nicht.
void erwarteGeschlossenUndZurueckgesetzt(Protokoll& protokoll) {
    EXPECT_FALSE(protokoll.offen());
    EXPECT_EQ(protokoll.stromkennung(), "");
    EXPECT_EQ(protokoll.letzteNummer(), 0u);
    EXPECT_EQ(protokoll.letzterAuftrag(), std::nullopt);
    // The refusal goes into its own text, so the message the caller got from oeffnen is not
    // overwritten.
    std::string meldung;
    EXPECT_FALSE(protokoll.schreibeAbbruch(meldung));
    EXPECT_EQ(meldung, kKeineDatei);
}

// Alter Zustand, den ein Oeffnen in jedem Fall ueberschreiben muss.
void altlastSetzen(Protokoll& protokoll) {
    test::gestoertFortsetzen(protokoll, "alt", 99, "alt");
    // A failing ASSERT leaves just this helper; the calling test carries on.
    ASSERT_TRUE(protokoll.gestoert());
}

class Oeffnen : public ::testing::Test {
  protected:
    // The order of the members matters. pfad is built from ordner, and destruction runs backwards,
    // so protokoll goes before the plattform it may have been opened with, and the folder is
    // removed after both.
    test::TempOrdner ordner;
    std::string pfad = ordner.unter("ets2.jsonl");
    test::StoerPlattform plattform;
    Protokoll protokoll;
    std::string fehler;
};

TEST_F(Oeffnen, UnbrauchbareDateiBleibtByteFuerByteUnberuehrt) {
    struct Fall {
        const char* name;
        std::string inhalt;
        std::string meldung;
    };
    // An unfinished last line without a line feed. Opening would normally cut it off; in the rows
    // that carry it, it must still be there afterwards, which shows that a rejection comes before
    // any truncation.
    const std::string rest = "{\"v\":1,\"sid\":\"5c0e";
    // The messages follow the first faulty line in the file. An equal number counts as falling
    // back, so 5 after 5 is refused, while 0 after 0 passes. Once a number above 0 has been read,
    // comparison resumes: 0, 0, 5, 3 fails with 3 after 5.
    const Fall faelle[] = {
        {"kein JSON", zeile(1) + "{\"v\":1,\n", unbrauchbar("kein gueltiges JSON-Objekt")},
        {"v fehlt", "{\"sid\":\"a\",\"seq\":1,\"zeit\":\"z\",\"art\":\"x\"}\n",
         unbrauchbar("Feld \"v\" fehlt oder ist keine ganze Zahl")},
        {"v 2 mitten, Rest dahinter",
         zeile(1) +
             "{\"v\":2,\"sid\":\"5c0e9a17b2d43f68\",\"seq\":2,\"zeit\":\"z\",\"art\":\"x\"}\n" +
             zeile(3) + rest,
         unbrauchbar("Formatfassung 2 ist nicht diese (1)")},
        {"sid leer", zeile("", 1, "abgebrochen"), unbrauchbar("Feld \"sid\" fehlt oder ist leer")},
        {"seq negativ", "{\"v\":1,\"sid\":\"a\",\"seq\":-1,\"zeit\":\"z\",\"art\":\"x\"}\n",
         unbrauchbar("Feld \"seq\" fehlt oder ist keine ganze Zahl")},
        {"zeit leer", "{\"v\":1,\"sid\":\"a\",\"seq\":1,\"zeit\":\"\",\"art\":\"x\"}\n" + rest,
         unbrauchbar("Feld \"zeit\" fehlt oder ist leer")},
        {"art fehlt", zeile(1) + "{\"v\":1,\"sid\":\"a\",\"seq\":2,\"zeit\":\"z\"}\n",
         unbrauchbar("Feld \"art\" fehlt oder ist leer")},
        {"von keine Zeichenkette", zeile(kSid, 1, "auftrag", "\"von\":1") + rest,
         unbrauchbar("Feld \"von\" ist kein Text")},
        {"nach null", zeile(kSid, 1, "auftrag", "\"von\":\"A\",\"nach\":null"),
         unbrauchbar("Feld \"nach\" ist kein Text")},
        {"ladung Liste", zeile(kSid, 1, "auftrag", "\"ladung\":[]"),
         unbrauchbar("Feld \"ladung\" ist kein Text")},
        {"karte Objekt", zeile(1) + zeile(kSid, 2, "auftrag", "\"karte\":{}"),
         unbrauchbar("Feld \"karte\" ist kein Text")},
        {"masseKg Text", zeile(kSid, 1, "auftrag", "\"masseKg\":\"12000\"") + rest,
         unbrauchbar("Feld \"masseKg\" ist keine Zahl")},
        {"masseKg wahr", zeile(kSid, 1, "auftrag", "\"masseKg\":true"),
         unbrauchbar("Feld \"masseKg\" ist keine Zahl")},
        {"zwei Stromkennungen", zeile(1) + zeile(kAndereSid, 2, "abgebrochen") + rest,
         "Die Datei enthaelt zwei verschiedene Stromkennungen (\"5c0e9a17b2d43f68\" und "
         "\"0123456789abcdef\")."},
        {"5 nach 5", zeile(5) + zeile(5) + rest, "Die laufende Nummer faellt zurueck (5 nach 5)."},
        {"4 nach 7", zeile(7) + zeile(4), "Die laufende Nummer faellt zurueck (4 nach 7)."},
        {"nach 0 wieder verglichen", zeile(0) + zeile(0) + zeile(5) + zeile(3),
         "Die laufende Nummer faellt zurueck (3 nach 5)."},
        {"erster Fehler zaehlt", zeile(1) + zeile(kAndereSid, 2, "x") + "kaputt\n",
         "Die Datei enthaelt zwei verschiedene Stromkennungen (\"5c0e9a17b2d43f68\" und "
         "\"0123456789abcdef\")."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        dateiSchreiben(pfad, fall.inhalt);
        // A fresh platform starts its counts at zero, so the 0 truncations and the 1 opening
        // expected below belong to this case alone.
        test::StoerPlattform zaehler;
        Protokoll frisch;
        altlastSetzen(frisch);
        // Left-over text shows that oeffnen replaces the message and does not append to it.
        fehler = "alt";
        EXPECT_FALSE(frisch.oeffnen(pfad, fehler, zaehler));
        EXPECT_EQ(fehler, fall.meldung);
        EXPECT_EQ(dateiLesen(pfad), fall.inhalt);
        EXPECT_EQ(zaehler.anzahl(Aufruf::kuerzen), 0u);
        // Einmal geoeffnet, gelesen, nichts abgeschnitten.
        EXPECT_EQ(zaehler.anzahl(Aufruf::journalOeffnen), 1u);
        erwarteGeschlossenUndZurueckgesetzt(frisch);
    }
}

TEST_F(Oeffnen, OrdnerAnStelleDerDateiLaesstSichNichtLesen) {
    // A folder at this path exists but cannot be read as a file. The failed opening must neither
    // remove nor replace it.
    std::filesystem::create_directory(pfad);
    EXPECT_FALSE(protokoll.oeffnen(pfad, fehler));
    EXPECT_EQ(fehler, "Datei \"" + pfad + "\" laesst sich nicht lesen");
    EXPECT_TRUE(std::filesystem::is_directory(pfad));
    erwarteGeschlossenUndZurueckgesetzt(protokoll);
}

TEST_F(Oeffnen, OrdnerHinterEinerGewoehnlichenDateiLaesstSichNichtAnlegen) {
    // spiel is an ordinary file here, so no folder can be created below it.
    dateiSchreiben(ordner.unter("spiel"), "kein Ordner");
    const std::string tiefer = ordner.unter("spiel/neu/ets2.jsonl");
    const std::string prefix =
        "Ordner \"" + ordner.unter("spiel/neu") + "\" laesst sich nicht anlegen: ";
    EXPECT_FALSE(protokoll.oeffnen(tiefer, fehler));
    // What follows the colon is the system's own wording. The test therefore compares the prefix
    // and asks only that some reason comes after it.
    ASSERT_GT(fehler.size(), prefix.size()) << fehler;
    EXPECT_EQ(fehler.substr(0, prefix.size()), prefix);
    EXPECT_EQ(dateiLesen(ordner.unter("spiel")), "kein Ordner");
    erwarteGeschlossenUndZurueckgesetzt(protokoll);
}

// Legt ein anderer den Ordner zwischen Nachsehen und Anlegen an, scheitert das Anlegen, aber
// der Ordner steht: das ist kein Fehler.
TEST_F(Oeffnen, OrdnerDenEinAndererSchonAngelegtHatIstKeinFehler) {
    std::filesystem::create_directory(ordner.unter("spiel"));
    // The folder is there, but the first look at it is made to fail, as if it had appeared a
    // moment later. Opening then tries to create it once, and must still succeed.
    plattform.scheitern(Aufruf::istOrdner, 1);
    ASSERT_TRUE(protokoll.oeffnen(ordner.unter("spiel/ets2.jsonl"), fehler, plattform)) << fehler;
    EXPECT_EQ(plattform.anzahl(Aufruf::ordnerErstellen), 1u);
}

TEST_F(Oeffnen, EingespeisteFehlerDerPlattform) {
    // k says which call of that kind fails, counted from 1. In nachher an empty text means a file
    // of zero bytes, while no value means that no file may exist.
    struct Fall {
        Aufruf aufruf;
        std::size_t k;
        std::optional<std::string> vorher;  // ohne Wert: es gibt keine Datei
        std::string meldung;
        std::optional<std::string> nachher;
    };
    const std::string pfadNeu = ordner.unter("spiel/ets2.jsonl");
    const std::string ganz = zeile(1) + zeile(2);
    const std::string mitRest = ganz + "{\"v\":1";
    // The two rows for zufallsZahl fail at the first and at the second draw, so a new identifier
    // takes at least two. The last row shows the order of checks: numbers that fall back are
    // reported although opening for append fails as well.
    const Fall faelle[] = {
        {Aufruf::ordnerErstellen, 1, std::nullopt,
         "Ordner \"" + ordner.unter("spiel") +
             "\" laesst sich nicht anlegen: " + eingespeisterSystemText(),
         std::nullopt},
        {Aufruf::lesen, 1, mitRest, "Datei \"" + pfadNeu + "\" laesst sich nicht lesen", mitRest},
        {Aufruf::groesse, 1, mitRest, "Datei \"" + pfadNeu + "\" laesst sich nicht lesen", mitRest},
        {Aufruf::kuerzen, 1, mitRest,
         "Der unvollstaendige Rest laesst sich nicht abschneiden: " + eingespeisterSystemText(),
         mitRest},
        // Die Datei entsteht schon beim einen Oeffnen; leer gilt sie wie keine.
        {Aufruf::zufallsZahl, 1, std::nullopt,
         "Aus der Zufallsquelle des Systems liess sich keine neue Stromkennung ziehen.", ""},
        {Aufruf::zufallsZahl, 2, "",
         "Aus der Zufallsquelle des Systems liess sich keine neue Stromkennung ziehen.", ""},
        // Laesst sich die Datei nur lesen, urteilt zuerst ihr Inhalt; geaendert wird nichts.
        {Aufruf::journalOeffnen, 1, std::nullopt,
         "Datei \"" + pfadNeu + "\" laesst sich nicht zum Anhaengen oeffnen", std::nullopt},
        {Aufruf::journalOeffnen, 1, ganz,
         "Datei \"" + pfadNeu + "\" laesst sich nicht zum Anhaengen oeffnen", ganz},
        {Aufruf::journalOeffnen, 1, mitRest,
         "Der unvollstaendige Rest laesst sich nicht abschneiden: " + eingespeisterSystemText(),
         mitRest},
        {Aufruf::journalOeffnen, 1, zeile(2) + zeile(1) + "{",
         "Die laufende Nummer faellt zurueck (1 nach 2).", zeile(2) + zeile(1) + "{"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(test::aufrufName(fall.aufruf)) + " #" + std::to_string(fall.k));
        // The case before may have left a folder or a file behind. Without vorher the folder stays
        // absent, so opening has to create it, which the row for ordnerErstellen depends on.
        std::filesystem::remove_all(ordner.unter("spiel"));
        if (fall.vorher) {
            std::filesystem::create_directory(ordner.unter("spiel"));
            dateiSchreiben(pfadNeu, *fall.vorher);
        }
        test::StoerPlattform stoer;
        Protokoll frisch;
        stoer.scheitern(fall.aufruf, fall.k);
        EXPECT_FALSE(frisch.oeffnen(pfadNeu, fehler, stoer));
        EXPECT_EQ(fehler, fall.meldung);
        EXPECT_FALSE(frisch.offen());
        EXPECT_EQ(std::filesystem::exists(pfadNeu), fall.nachher.has_value());
        if (fall.nachher) {
            EXPECT_EQ(dateiLesen(pfadNeu), *fall.nachher);
        }
    }
}

// Haengt ein anderer waehrend des Lesens an, gilt das Gelesene nicht mehr: nichts wird
// abgeschnitten, seine Zeile bleibt.
TEST_F(Oeffnen, WaehrendDesLesensVeraenderteDateiBleibtUnberuehrt) {
    // The unfinished tail is needed here: without it there would be nothing to cut off, and the
    // check for 0 truncations would prove nothing.
    const std::string vorher = zeile(1) + zeile(2) + "{\"v\":1";
    const std::string fremd = "{\"v\":1,\"fremd\":1}\n";
    dateiSchreiben(pfad, vorher);
    // Nach dem Lesen bis zum Ende, vor dem Abschneiden.
    plattform.waehrendDesLesensAnhaengen(2, pfad, fremd);
    EXPECT_FALSE(protokoll.oeffnen(pfad, fehler, plattform));
    EXPECT_EQ(fehler, "Die Datei hat sich beim Lesen geaendert (" + std::to_string(vorher.size()) +
                          " Bytes gelesen, jetzt " + std::to_string(vorher.size() + fremd.size()) +
                          "). Es wird nichts geschrieben und nichts geaendert.");
    // Cutting back to the last line feed that was read would also remove the foreign bytes, which
    // now stand behind the tail.
    EXPECT_EQ(plattform.anzahl(Aufruf::kuerzen), 0u);
    EXPECT_EQ(dateiLesen(pfad), vorher + fremd);
    erwarteGeschlossenUndZurueckgesetzt(protokoll);
}

// Das Kuerzen der Plattform verlaengert nie, auch wenn es um mehr gebeten wird.
TEST_F(Oeffnen, KuerzenVerlaengertNie) {
    dateiSchreiben(pfad, "abc");
    std::FILE* datei = nullptr;
    std::error_code code;
    Plattform& echt = systemPlattform();
    ASSERT_EQ(echt.journalOeffnen(pfad, Zugriff::lesenUndAnhaengen, datei, code),
              Oeffnung::geoeffnet);
    const Dateigriff griff(echt, datei);
    // The file has 3 bytes. Asking for 10 must fail and leave 3, where a plain resize would fill
    // up with zero bytes; asking for 1 succeeds and leaves "a".
    EXPECT_FALSE(echt.kuerzen(datei, 10, code));
    std::uint64_t bytes = 0;
    ASSERT_TRUE(echt.groesse(datei, bytes));
    EXPECT_EQ(bytes, 3u);
    EXPECT_TRUE(echt.kuerzen(datei, 1, code));
    ASSERT_TRUE(echt.groesse(datei, bytes));
    EXPECT_EQ(bytes, 1u);
    EXPECT_EQ(dateiLesen(pfad), "a");
}

TEST_F(Oeffnen, NachGescheitertemAnhaengenOeffnenBleibtDasGeleseneStehen) {
    dateiSchreiben(pfad, auftragsZeile(4, "A"));
    // Here the content is sound and only opening for append fails. Identifier, number 4 and order
    // A therefore stay readable although nothing can be written, unlike after a rejection of the
    // content, which resets them.
    plattform.scheitern(Aufruf::journalOeffnen, 1);
    EXPECT_FALSE(protokoll.oeffnen(pfad, fehler, plattform));
    EXPECT_EQ(protokoll.stromkennung(), kSid);
    EXPECT_EQ(protokoll.letzteNummer(), 4u);
    EXPECT_EQ(protokoll.letzterAuftrag(), schluessel("A"));
    std::string meldung;
    EXPECT_FALSE(protokoll.schreibeAbbruch(meldung));
    EXPECT_EQ(meldung, kKeineDatei);
}

TEST_F(Oeffnen, IntakterStromWirdFortgesetzt) {
    struct Fall {
        const char* name;
        std::string vorher;
        std::string nachher;
        bool kennungBleibt;
        std::uint64_t nummer;
        std::optional<std::string> auftrag;
    };
    // The line feed of each record is replaced by \r\n, so a carriage return stands behind the
    // closing brace. It must not count as a fault.
    const std::string crlf =
        ohneVorschub(zeile(1)) + "\r\n" + ohneVorschub(auftragsZeile(2, "A")) + "\r\n";
    // Lines of nothing but spaces, tabs and carriage returns. They are neither records nor errors
    // and stay in the file; a file made up of them alone still gets a new identifier.
    const std::string leerzeilen = "\n  \t \n\r\r\n\r\n";
    // Gaps such as 3, 7, 9 are allowed, as numbers only have to rise. An unknown kind like pause
    // leaves the order open, while abgeliefert closes it. A last record without its line feed is
    // cut off even if its JSON is complete: the number falls back to 2, and order B is not taken
    // over.
    const Fall faelle[] = {
        {"Luecken 3 7 9", zeile(3) + zeile(7) + zeile(9), zeile(3) + zeile(7) + zeile(9), true, 9,
         std::nullopt},
        {"0 dann 0", zeile(0) + zeile(0), zeile(0) + zeile(0), true, 0, std::nullopt},
        {"A abgebrochen B", auftragsZeile(1, "A") + zeile(2) + auftragsZeile(3, "B"),
         auftragsZeile(1, "A") + zeile(2) + auftragsZeile(3, "B"), true, 3, schluessel("B")},
        {"A unbekannte Art", auftragsZeile(1, "A") + zeile(2, "pause"),
         auftragsZeile(1, "A") + zeile(2, "pause"), true, 2, schluessel("A")},
        {"A abgeliefert", auftragsZeile(1, "A") + zeile(2, "abgeliefert"),
         auftragsZeile(1, "A") + zeile(2, "abgeliefert"), true, 2, std::nullopt},
        {"Auftrag ohne Nutzdaten", zeile(1, "auftrag"), zeile(1, "auftrag"), true, 1,
         auftragsSchluesselBilden("", "", "", 0, "")},
        {"Leerzeilen zwischen Datensaetzen", zeile(1) + leerzeilen + zeile(2),
         zeile(1) + leerzeilen + zeile(2), true, 2, std::nullopt},
        {"nur Leerzeilen", leerzeilen, leerzeilen, false, 0, std::nullopt},
        {"CR LF", crlf, crlf, true, 2, schluessel("A")},
        {"leere Datei", "", "", false, 0, std::nullopt},
        {"nur ein Bruchstueck", "{\"v\":1,\"sid\":\"5c0e", "", false, 0, std::nullopt},
        {"Bruchstueck aus Leerzeichen", zeile(1) + "  \r", zeile(1), true, 1, std::nullopt},
        {"letzter Datensatz ohne Zeilenvorschub",
         auftragsZeile(1, "A") + zeile(2) + ohneVorschub(auftragsZeile(3, "B")),
         auftragsZeile(1, "A") + zeile(2), true, 2, std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        dateiSchreiben(pfad, fall.vorher);
        test::StoerPlattform zaehler;
        Protokoll frisch;
        altlastSetzen(frisch);
        // A successful opening must leave fehler alone, which this marker makes visible.
        fehler = "unberuehrt";
        ASSERT_TRUE(frisch.oeffnen(pfad, fehler, zaehler)) << fehler;
        EXPECT_EQ(fehler, "unberuehrt");
        EXPECT_EQ(dateiLesen(pfad), fall.nachher);
        // If the content is the same before and after, the file must not be truncated at all, not
        // even to its own length.
        EXPECT_EQ(zaehler.anzahl(Aufruf::kuerzen), fall.vorher == fall.nachher ? 0u : 1u);
        EXPECT_EQ(frisch.letzteNummer(), fall.nummer);
        EXPECT_EQ(frisch.letzterAuftrag(), fall.auftrag);
        EXPECT_FALSE(frisch.gestoert());
        if (fall.kennungBleibt) {
            EXPECT_EQ(frisch.stromkennung(), kSid);
        } else {
            EXPECT_TRUE(istNeueKennung(frisch.stromkennung())) << frisch.stromkennung();
        }
        ASSERT_TRUE(frisch.schreibeAbbruch(fehler)) << fehler;
        const Zeilenkopf kopf = angehaengteZeile(fall.nachher, dateiLesen(pfad));
        EXPECT_EQ(kopf.sid, frisch.stromkennung());
        // Writing goes on one above the last number: 10 after 3, 7, 9, and 1 in a new stream,
        // whose last number is 0.
        EXPECT_EQ(kopf.seq, fall.nummer + 1);
    }
}

TEST_F(Oeffnen, MasseDesOffenenAuftragsWirdAbgeschnittenUndGesaettigt) {
    constexpr auto kGroesste = std::numeric_limits<std::int64_t>::max();
    constexpr auto kKleinste = std::numeric_limits<std::int64_t>::min();
    struct Fall {
        std::string masse;
        std::int64_t erwartet;
    };
    // Fractions are cut towards zero, so 12.7 gives 12 and -12.7 gives -12. Values outside the
    // range stop at its ends: 9223372036854775808 is one above the largest value and becomes that
    // largest value instead of wrapping round to a negative one.
    const Fall faelle[] = {
        {"12.7", 12},
        {"-12.7", -12},
        {"0.9", 0},
        {"1e3", 1000},
        {"-5", -5},
        {"9223372036854775807", kGroesste},
        {"9223372036854775808", kGroesste},
        {"18446744073709551615", kGroesste},
        {"1e300", kGroesste},
        {"-9223372036854775808", kKleinste},
        {"-9223372036854775809", kKleinste},
        {"-1e300", kKleinste},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.masse);
        dateiSchreiben(pfad, auftragsZeile(1, "A", fall.masse));
        ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
        EXPECT_EQ(protokoll.letzterAuftrag(), schluessel("A", fall.erwartet));
        // The next round rewrites the same file, so the journal lets go of it first.
        protokoll.schliessen();
    }
    // An order line without masseKg is accepted and counts as a mass of 0.
    dateiSchreiben(pfad, zeile(kSid, 1, "auftrag",
                               "\"von\":\"A\",\"nach\":\"Wien\",\"ladung\":\"Stahl\","
                               "\"karte\":\"eut2/1.18\""));
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
    EXPECT_EQ(protokoll.letzterAuftrag(), schluessel("A", 0));
}

TEST_F(Oeffnen, OhneDateiEntstehenOrdnerUndDateiMitNeuemStrom) {
    // Neither a nor a/b exists yet, so both levels have to be created.
    const std::string tiefer = ordner.unter("a/b/ets2.jsonl");
    ASSERT_TRUE(protokoll.oeffnen(tiefer, fehler)) << fehler;
    EXPECT_TRUE(std::filesystem::is_directory(ordner.unter("a/b")));
    // Opening writes no header. The new identifier lives in memory until the first record carries
    // it into the file.
    EXPECT_EQ(dateiLesen(tiefer), "");
    EXPECT_TRUE(istNeueKennung(protokoll.stromkennung())) << protokoll.stromkennung();
    EXPECT_EQ(protokoll.letzteNummer(), 0u);
    EXPECT_EQ(protokoll.letzterAuftrag(), std::nullopt);
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    const Zeilenkopf kopf = angehaengteZeile("", dateiLesen(tiefer));
    EXPECT_EQ(kopf.seq, 1u);
    EXPECT_EQ(kopf.sid, protokoll.stromkennung());
}

// Stellt das Arbeitsverzeichnis zurueck, bevor der Ordner verschwindet.
class ArbeitsOrdner {
  public:
    // The old directory is read in the initialiser list, before the body changes it; afterwards it
    // could no longer be found out.
    explicit ArbeitsOrdner(const std::filesystem::path& neu)
        : alt_(std::filesystem::current_path()) {
        std::filesystem::current_path(neu);
    }
    ~ArbeitsOrdner() {
        std::error_code ignoriert;
        // Going back may fail, and the error_code keeps that from being thrown out of the
        // destructor.
        std::filesystem::current_path(alt_, ignoriert);
    }
    ArbeitsOrdner(const ArbeitsOrdner&) = delete;
    ArbeitsOrdner& operator=(const ArbeitsOrdner&) = delete;

  private:
    std::filesystem::path alt_;
};

TEST_F(Oeffnen, BlosserDateinameLegtKeinenOrdnerAn) {
    // A local of the test body ends before the members of the fixture, so the process has left the
    // folder by the time it is removed. Meanwhile the bare name resolves to the same file as pfad,
    // from which it is read back below.
    const ArbeitsOrdner hier(ordner.pfad());
    ASSERT_TRUE(protokoll.oeffnen("ets2.jsonl", fehler, plattform)) << fehler;
    // Without a folder part in the path there is nothing to look for and nothing to create.
    EXPECT_EQ(plattform.anzahl(Aufruf::ordnerErstellen), 0u);
    EXPECT_EQ(plattform.anzahl(Aufruf::istOrdner), 0u);
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    protokoll.schliessen();
    EXPECT_EQ(angehaengteZeile("", dateiLesen(pfad)).seq, 1u);
}

TEST_F(Oeffnen, JederAbrissWirdBisZumLetztenZeilenvorschubAbgeschnitten) {
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
    // Three records follow: an order, its delivery and a second order. The umlaut, the quote and
    // the negative mass in the last one make some cuts fall inside a multi-byte character or an
    // escape.
    ASSERT_TRUE(protokoll.schreibeAuftrag("Hamburg", "Wien", "Stahl", 18250, "eut2/1.18", fehler));
    const std::optional<std::string> auftragA = protokoll.letzterAuftrag();
    ASSERT_TRUE(protokoll.schreibeAblieferung(612.4, 431, 1854000, 2.5, fehler));
    ASSERT_TRUE(
        protokoll.schreibeAuftrag("M\xc3\xbcnchen", "Br\"no", "Milch", -5, "eut2/1.18", fehler));
    const std::optional<std::string> auftragB = protokoll.letzterAuftrag();
    const std::string sid = protokoll.stromkennung();
    protokoll.schliessen();
    const std::string voll = dateiLesen(pfad);
    // Indexed by the number of whole records: none open at 0, A after 1, none after the delivery,
    // B after 3.
    const std::optional<std::string> offenNach[] = {std::nullopt, auftragA, std::nullopt, auftragB};

    // The upper end is included, so the uncut file is tested as well.
    for (std::size_t laenge = 0; laenge <= voll.size(); ++laenge) {
        SCOPED_TRACE("Laenge " + std::to_string(laenge));
        const std::string abriss = voll.substr(0, laenge);
        const std::size_t letzterVorschub = abriss.rfind('\n');
        // Keeps everything up to and including the last line feed: of "x\ny" the first two bytes
        // remain. Without a line feed nothing remains, and npos must not go into the sum, where
        // adding 1 would wrap to 0 only by overflow.
        const std::string ganz =
            abriss.substr(0, letzterVorschub == std::string::npos ? 0 : letzterVorschub + 1);
        // The stream starts at 1 and has no gaps, so the number of line feeds is also the expected
        // last number. After a cut inside the third record that is 2, and the next line gets 3.
        const auto saetze = static_cast<std::size_t>(std::count(ganz.begin(), ganz.end(), '\n'));
        dateiSchreiben(pfad, abriss);

        Protokoll wieder;
        ASSERT_TRUE(wieder.oeffnen(pfad, fehler)) << fehler;
        ASSERT_EQ(dateiLesen(pfad), ganz);
        EXPECT_EQ(wieder.letzteNummer(), saetze);
        EXPECT_EQ(wieder.letzterAuftrag(), offenNach[saetze]);
        if (saetze > 0) {
            EXPECT_EQ(wieder.stromkennung(), sid);
        } else {
            // If no whole record is left, the old identifier went with the cut, and a new one has
            // to be drawn.
            EXPECT_TRUE(istNeueKennung(wieder.stromkennung()) && wieder.stromkennung() != sid);
        }
        ASSERT_TRUE(wieder.schreibeAbbruch(fehler)) << fehler;
        wieder.schliessen();
        const Zeilenkopf kopf = angehaengteZeile(ganz, dateiLesen(pfad));
        EXPECT_EQ(kopf.seq, saetze + 1);
        EXPECT_EQ(kopf.sid, wieder.stromkennung());
    }
}

TEST_F(Oeffnen, AuftragsSchluesselUeberstehtSchreibenUndZuruecklesen) {
    struct Auftrag {
        std::string von, nach, ladung;
        std::int64_t masseKg;
        std::string karte;
    };
    const Auftrag faelle[] = {
        {"Ham\"burg", "Wi\\en", "\\\"", 18250, "eut2/1.14"},
        {"\x01\x1f\x7f", "\n\r\t\b\f", "a\0b"s, 0, "ats/1.5"},
        {"M\xc3\xbcnchen", "G\xc3\xb6teborg", "\xc3\x84pfel \xf0\x9f\x8d\x8e", -5, "eut2/1.14"},
        {"\\u0041", "\xef\xbb\xbf", "/", std::numeric_limits<std::int64_t>::min(), "\x1f"},
        {"", "", "", std::numeric_limits<std::int64_t>::max(), ""},
        // Kein UTF-8: in der Zeile und im Schluessel dieselben Ersatzzeichen.
        {"K\xf6ln", "\xc3", "\xed\xa0\x80", 1, "eut2/\xff"},
    };
    std::size_t nummer = 0;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.von);
        // A file of its own gives each case a new stream without an earlier order.
        const std::string datei = ordner.unter("auftrag" + std::to_string(++nummer) + ".jsonl");
        ASSERT_TRUE(protokoll.oeffnen(datei, fehler)) << fehler;
        ASSERT_TRUE(protokoll.schreibeAuftrag(fall.von, fall.nach, fall.ladung, fall.masseKg,
                                              fall.karte, fehler))
            << fehler;
        const std::string geschrieben = protokoll.letzterAuftrag().value_or("");
        // The expected key is built from the replaced texts, because those are what the line
        // holds. A key made from the raw bytes would not match after reading back, and the same
        // order would be written twice.
        EXPECT_EQ(geschrieben,
                  auftragsSchluesselBilden(utf8Ersetzen(fall.von), utf8Ersetzen(fall.nach),
                                           utf8Ersetzen(fall.ladung), fall.masseKg,
                                           utf8Ersetzen(fall.karte)));
        protokoll.schliessen();

        // Nach dem Neustart wiederholt das Spiel denselben Auftrag: er ist schon geschrieben.
        Protokoll wieder;
        ASSERT_TRUE(wieder.oeffnen(datei, fehler)) << fehler;
        EXPECT_EQ(wieder.letzterAuftrag(), geschrieben);
        const std::string vorher = dateiLesen(datei);
        // The raw texts go in once more. The call must succeed without adding a line, since their
        // key equals the one read back.
        ASSERT_TRUE(wieder.auftragErfassen(fall.von, fall.nach, fall.ladung, fall.masseKg,
                                           fall.karte, fehler))
            << fehler;
        EXPECT_EQ(dateiLesen(datei), vorher);
    }
}

TEST_F(Oeffnen, GescheitertesWiederOeffnenLaesstKeineSenkeStehen) {
    struct Fall {
        const char* name;
        std::string zweiterInhalt;
        Aufruf stoerung;
    };
    const Fall faelle[] = {
        {"Zurueckgelesenes abgelehnt", zeile(2) + zeile(1), Aufruf::anzahl},
        {"Anhaengen scheitert", zeile(1), Aufruf::journalOeffnen},
    };
    const std::string zweiter = ordner.unter("zweiter.jsonl");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        dateiSchreiben(pfad, zeile(1));
        dateiSchreiben(zweiter, fall.zweiterInhalt);
        test::StoerPlattform stoer;
        Protokoll frisch;
        ASSERT_TRUE(frisch.oeffnen(pfad, fehler, stoer)) << fehler;
        // Aufruf::anzahl marks the case without an injected fault, where the content itself is
        // refused. Otherwise the first opening has already made calls of this kind, so the failure
        // is set for the one after those counted so far.
        if (fall.stoerung != Aufruf::anzahl) {
            stoer.scheitern(fall.stoerung, stoer.anzahl(fall.stoerung) + 1);
        }
        EXPECT_FALSE(frisch.oeffnen(zweiter, fehler, stoer));
        // Die alte Datei ist zu, nicht nur vergessen, und die neue auch.
        EXPECT_EQ(stoer.anzahl(Aufruf::schliessen), 2u);
        std::string meldung;
        EXPECT_FALSE(frisch.schreibeAbbruch(meldung));
        EXPECT_EQ(meldung, kKeineDatei);
        EXPECT_EQ(dateiLesen(pfad), zeile(1));
        // The second file keeps its content as well, whichever way the opening failed.
        EXPECT_EQ(dateiLesen(zweiter), fall.zweiterInhalt);
    }
}

TEST_F(Oeffnen, AusnahmeBeimWiederOeffnenLaesstKeineSenkeStehen) {
    dateiSchreiben(pfad, zeile(1));
    const std::string zweiter = ordner.unter("zweiter.jsonl");
    dateiSchreiben(zweiter, zeile(1) + "{");
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler, plattform)) << fehler;
    // The lone brace at the end of the second file forces a truncation. That fails, and fetching
    // the system's text for the message then throws, so oeffnen is left halfway by an exception
    // instead of returning false.
    plattform.scheitern(Aufruf::kuerzen, 1);
    plattform.systemTextWirft(1);
    EXPECT_THROW(protokoll.oeffnen(zweiter, fehler, plattform), std::bad_alloc);
    // Die alte Senke schriebe sonst mit leerer Stromkennung in die alte Datei.
    EXPECT_FALSE(protokoll.offen());
    std::string meldung;
    EXPECT_FALSE(protokoll.schreibeAbbruch(meldung));
    EXPECT_EQ(meldung, kKeineDatei);
    EXPECT_EQ(dateiLesen(pfad), zeile(1));
}

TEST_F(Oeffnen, ErneutesOeffnenSchliesstDieAlteDateiUndSchreibtInDieNeue) {
    const std::string zweiter = ordner.unter("zweiter.jsonl");
    dateiSchreiben(pfad, zeile(1));
    // Identifier and number differ from those in the first file. If old state were carried over,
    // the new line would not show kAndereSid with number 8.
    dateiSchreiben(zweiter, zeile(kAndereSid, 7, "abgebrochen"));
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler, plattform)) << fehler;
    ASSERT_TRUE(protokoll.oeffnen(zweiter, fehler, plattform)) << fehler;
    // One close belongs to the first file; the second is still open for the record that follows.
    EXPECT_EQ(plattform.anzahl(Aufruf::schliessen), 1u);
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    EXPECT_EQ(dateiLesen(pfad), zeile(1));
    const Zeilenkopf kopf =
        angehaengteZeile(zeile(kAndereSid, 7, "abgebrochen"), dateiLesen(zweiter));
    EXPECT_EQ(kopf.sid, kAndereSid);
    EXPECT_EQ(kopf.seq, 8u);
}

// Benutzerordner ausserhalb der ANSI-Codepage: genau dieser Ordner, kein "????" und kein
// "Lukasz" daneben; ein vorhandenes Fahrtenbuch unter "Mueller" mit Umlaut wird fortgesetzt.
TEST_F(Oeffnen, PfadeMitBuchstabenJederSchrift) {
    dateiSchreiben(ordner.unter("M\xc3\xbcller.jsonl"), zeile(4));
    for (const char* name :
         {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xe5\xb1\xb1\xe7\x94\xb0", "\xc5\x81ukasz"}) {
        const std::string neu = ordner.unter(std::string(name) + "/spiel/ets2.jsonl");
        Protokoll journal;
        ASSERT_TRUE(journal.oeffnen(neu, fehler)) << fehler;
        ASSERT_TRUE(journal.schreibeAbbruch(fehler)) << fehler;
        journal.schliessen();
        EXPECT_EQ(angehaengteZeile("", dateiLesen(neu)).seq, 1u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(ordner.pfad() / "Lukasz"));
    // Four entries are expected: the journal file written at the start and one folder for each of
    // the three names. A fifth would be a folder under a garbled name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ordner.pfad()),
                            std::filesystem::directory_iterator()),
              4);

    const std::string mueller = ordner.unter("M\xc3\xbcller.jsonl");
    ASSERT_TRUE(protokoll.oeffnen(mueller, fehler)) << fehler;
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    EXPECT_EQ(angehaengteZeile(zeile(4), dateiLesen(mueller)).seq, 5u);
}

// Zwei Griffe im selben Prozess, wie zwei Kopien der Bibliothek sie haetten: der zweite
// Schreiber wird abgewiesen, ohne die Datei anzufassen; Leser merken von der Sperre nichts.
TEST_F(Oeffnen, ZweiterSchreiberWirdAbgewiesenLeserNicht) {
    const std::string vorher = zeile(1) + zeile(2);
    dateiSchreiben(pfad, vorher);
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler, plattform)) << fehler;

    // Eine Zeile, die der erste gerade schreibt: der zweite schneidet sie nicht ab. Lesen geht.
    const std::string halb = "{\"v\":1,\"sid\":\"";
    // schreibeAbbruch would leave a complete line, so the half line is put there by hand while the
    // first journal still has the file open.
    dateiSchreiben(pfad, vorher + halb);
    Protokoll zweiter;
    EXPECT_FALSE(zweiter.oeffnen(pfad, fehler));
    EXPECT_EQ(fehler, test::schonOffen(pfad));
    EXPECT_FALSE(zweiter.offen());
    EXPECT_EQ(dateiLesen(pfad), vorher + halb);
    // Takes the half line away again, so that reopening starts from two whole records.
    dateiSchreiben(pfad, vorher);

    // Der erste schreibt weiter, auch nach erneutem Oeffnen seiner eigenen Datei.
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler, plattform)) << fehler;
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    // Mit seiner Senke geht die Sperre.
    protokoll.schliessen();
    ASSERT_TRUE(zweiter.oeffnen(pfad, fehler)) << fehler;
    // Two records were there and the first writer added one, which the second now reads back.
    EXPECT_EQ(zweiter.letzteNummer(), 3u);
}

TEST_F(Oeffnen, SchliessenGibtNurDieSenkeFrei) {
    // Closing must be harmless before any opening and when repeated.
    protokoll.schliessen();
    protokoll.schliessen();
    EXPECT_FALSE(protokoll.offen());

    dateiSchreiben(pfad, auftragsZeile(3, "A"));
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler, plattform)) << fehler;
    // The failed write leaves the number at 3, since no record 4 came into being, and marks the
    // journal as disturbed. Both must outlast closing.
    plattform.scheitern(Aufruf::schreiben, 1);
    ASSERT_FALSE(protokoll.schreibeAbbruch(fehler));
    protokoll.schliessen();
    protokoll.schliessen();
    // The second schliessen finds nothing left to close and must not close the same handle again.
    EXPECT_EQ(plattform.anzahl(Aufruf::schliessen), 1u);
    EXPECT_FALSE(protokoll.offen());
    // Unlike a refused opening, closing keeps identifier, number and open order readable.
    EXPECT_EQ(protokoll.stromkennung(), kSid);
    EXPECT_EQ(protokoll.letzteNummer(), 3u);
    EXPECT_EQ(protokoll.letzterAuftrag(), schluessel("A"));
    EXPECT_TRUE(protokoll.gestoert());
    std::string meldung;
    EXPECT_FALSE(protokoll.schreibeAbbruch(meldung));
    EXPECT_EQ(meldung, kKeineDatei);
    EXPECT_EQ(dateiLesen(pfad), auftragsZeile(3, "A"));
}

}  // namespace
}  // namespace fuhrlog
