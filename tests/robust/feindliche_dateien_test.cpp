// Feindliche Fahrtenbuecher: riesige, tief geschachtelte und kaputte Zeilen. Kein Absturz, kein
// Stapelueberlauf, die richtige Ablehnung oder Annahme, und eine abgelehnte Datei bleibt wie sie
// war.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "protokoll/jsontext.h"
#include "protokoll/protokoll.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/tempordner.h"
#include "tests/robust/journal_hilfen.h"

namespace fuhrlog::test {
namespace {

using namespace std::string_literals;

// Equals 18446744073709551615, the number spelled out in the refusal message expected further
// down; adding 1 to it wraps to 0.
constexpr std::uint64_t kGroesste = std::numeric_limits<std::uint64_t>::max();

// Passed to the fixture's Protokoll as its clock. Each call gives the same value, so nothing that
// depends on it varies from run to run.
std::int64_t festeUhr() {
    return 1700000000;
}

// The two helpers cover the two outcomes of opening a file: refused and untouched, or accepted and
// continued. Both overwrite pfad first and leave protokoll closed, so one test can call them
// repeatedly and in any order on the same object.
class FeindlicheDatei : public ::testing::Test {
  protected:
    // meldung must match the whole error text, so a refusal for another reason fails too. The
    // checks are EXPECT, so a loop over several inputs goes on after a failure.
    void ablehnungErwarten(const std::string& inhalt, const std::string& meldung) {
        dateiSchreiben(pfad, inhalt);
        std::string fehler;
        EXPECT_FALSE(protokoll.oeffnen(pfad, fehler));
        EXPECT_EQ(fehler, meldung);
        EXPECT_FALSE(protokoll.offen());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents on a mismatch,
        // and some inputs here are megabytes long.
        EXPECT_TRUE(dateiLesen(pfad) == inhalt) << "abgelehnte Datei veraendert";
    }

    // Oeffnet, haengt einen Datensatz an und prueft, dass der naechste Start ihn mit der
    // erwarteten Nummer findet.
    void fortsetzenErwarten(const std::string& inhalt, std::uint64_t naechsteNummer,
                            std::size_t behalteneBytes) {
        // behalteneBytes is the length of the prefix of inhalt that must survive unchanged. With 0
        // the prefix checks hold for any content, and only the number and the stream id are
        // tested.
        dateiSchreiben(pfad, inhalt);
        std::string fehler;
        ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
        ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
        protokoll.schliessen();
        const std::string nachher = dateiLesen(pfad);
        ASSERT_GE(nachher.size(), behalteneBytes);
        EXPECT_TRUE(nachher.compare(0, behalteneBytes, inhalt, 0, behalteneBytes) == 0);
        // A second object has no memory of the first, so its number and stream id must come from
        // the file alone. The id of protokoll is read after schliessen, so it has to outlive the
        // close.
        Protokoll wieder;
        ASSERT_TRUE(wieder.oeffnen(pfad, fehler)) << fehler;
        EXPECT_EQ(wieder.letzteNummer(), naechsteNummer);
        EXPECT_EQ(wieder.stromkennung(), protokoll.stromkennung());
    }

    // The order matters: pfad is built from ordner, so ordner must be declared first. Destruction
    // runs backwards, so protokoll is gone before the folder object.
    TempOrdner ordner;
    std::string pfad = ordner.unter("ets2.jsonl");
    Protokoll protokoll{festeUhr};
};

TEST_F(FeindlicheDatei, MillionGeschachtelteKlammernOhneStapelueberlauf) {
    const std::string vorne = datensatz(1);
    // Each case ends in a line feed, which makes the brackets a complete line; without it they
    // would be a torn rest and be cut off instead of refused. The second case is balanced and
    // valid JSON, but an array and not an object, so it is refused as well.
    const std::string faelle[] = {
        vorne + std::string(1000000, '[') + "\n",
        vorne + std::string(1000000, '[') + std::string(1000000, ']') + "\n",
        vorne + std::string(500000, '{') + "\n",
    };
    for (const auto& inhalt : faelle) {
        ablehnungErwarten(inhalt, unbrauchbar("kein gueltiges JSON-Objekt"));
    }
    // Gueltig geschachtelt in einem unbekannten Feld: ein Datensatz wie jeder andere.
    const std::string tief =
        "{\"v\":1,\"sid\":\"" + std::string(kKennung) +
        "\",\"seq\":2,\"zeit\":\"z\",\"art\":\"a\",\"x\":" + std::string(1000000, '[') +
        std::string(1000000, ']') + "}\n";
    fortsetzenErwarten(vorne + tief, 3, vorne.size() + tief.size());
}

TEST_F(FeindlicheDatei, TiefeSchachtelungBleibtEinDatensatz) {
    // The innermost value is a string holding brackets and an escaped quote. Code that tracks
    // depth without skipping strings, or that ends the string at the escaped quote, would miscount
    // here.
    const auto geschachtelt = [](std::size_t tiefe) {
        return "\"x\":" + std::string(tiefe, '[') + "\"]]\\\"[[\"" + std::string(tiefe, ']');
    };
    for (const std::size_t tiefe : {127u, 128u, 100000u}) {
        // The expected number 2 shows that the nested line counted as record 1; had it been
        // dropped, the appended record would get another number.
        fortsetzenErwarten(datensatz(1, "neu", geschachtelt(tiefe)), 2, 0);
    }
}

TEST_F(FeindlicheDatei, HundertMegabyteRestWirdAbgeschnitten) {
    const std::string vorne = datensatz(6);
    fortsetzenErwarten(vorne + "{\"v\":1,\"ladung\":\"" + std::string(100u << 20, 'a'), 7,
                       vorne.size());
    // The prefix check alone doesn't say what follows record 6. The exact size does: one record of
    // the length of datensatz(7), and no byte of the 104857600 letters.
    EXPECT_EQ(dateiLesen(pfad).size(), vorne.size() + datensatz(7).size());
}

// Einmal geparst; unter ASan ohne Optimierung kostet das allein rund 50 Sekunden.
TEST_F(FeindlicheDatei, HundertMegabyteZeileIstEinDatensatz) {
    const std::string riesig(100u << 20, 'a');
    const std::string inhalt = datensatz(6) + datensatz(7, "auftrag", "\"von\":\"" + riesig + "\"");
    dateiSchreiben(pfad, inhalt);
    std::string fehler;
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
    EXPECT_EQ(protokoll.letzteNummer(), 7u);
    ASSERT_TRUE(protokoll.letzterAuftrag().has_value());
    // Only the start is compared: the text must begin with the complete "von" value, and what
    // comes after it is left open here.
    EXPECT_EQ(protokoll.letzterAuftrag()->compare(0, riesig.size(), riesig), 0);
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    protokoll.schliessen();
    // Die riesige Zeile bleibt Byte fuer Byte, der Abbruch steht als eine Zeile dahinter.
    const std::string nachher = dateiLesen(pfad);
    ASSERT_GT(nachher.size(), inhalt.size());
    EXPECT_TRUE(nachher.compare(0, inhalt.size(), inhalt) == 0);
    const std::string hinten = nachher.substr(inhalt.size());
    // The first line feed must be the last byte, so exactly one line was added. For an empty
    // hinten, size() - 1 would wrap to npos and the check would pass; the ASSERT_GT above rules
    // that out.
    EXPECT_EQ(hinten.find('\n'), hinten.size() - 1) << hinten;
    // The comma belongs to the search text, otherwise a number such as 80 would match too.
    EXPECT_NE(hinten.find("\"seq\":8,"), std::string::npos) << hinten;
}

TEST_F(FeindlicheDatei, MillionLeerzeilenBleibenUndZaehlenNicht) {
    std::string inhalt = datensatz(3);
    // A third of the lines hold a space, a tab and a carriage return, the others nothing. The
    // appended record must get 5, directly after 4, and all blank lines must stay in place.
    for (int i = 0; i < 1000000; ++i) inhalt += (i % 3 == 0) ? " \t\r\n" : "\n";
    inhalt += datensatz(4);
    fortsetzenErwarten(inhalt, 5, inhalt.size());

    std::string nurLeer;
    for (int i = 0; i < 1000000; ++i) nurLeer += "\r\n";
    // A file of blank lines has no record to take a number or stream id from: the number stays 0,
    // and opening still has to supply an id of 16 characters.
    Protokoll frisch;
    dateiSchreiben(pfad, nurLeer);
    std::string fehler;
    ASSERT_TRUE(frisch.oeffnen(pfad, fehler)) << fehler;
    EXPECT_EQ(frisch.letzteNummer(), 0u);
    EXPECT_EQ(frisch.stromkennung().size(), 16u);
}

TEST_F(FeindlicheDatei, NulBytesInZeilenWerdenAbgelehntAmEndeAbgeschnitten) {
    const std::string vorne = datensatz(1);
    // The s suffix takes the length from the literal; as a plain C string the text would end at
    // the first NUL.
    const std::string roh = "{\"v\":1,\"sid\":\"a\0b\",\"seq\":2,\"zeit\":\"z\",\"art\":\"a\"}\n"s;
    ablehnungErwarten(vorne + roh, unbrauchbar("kein gueltiges JSON-Objekt"));
    ablehnungErwarten(vorne + "\0\0\0\n"s, unbrauchbar("kein gueltiges JSON-Objekt"));
    ablehnungErwarten(vorne + datensatz(2).insert(5, 1, '\0'),
                      unbrauchbar("kein gueltiges JSON-Objekt"));
    // Nach einem Absturz steht am Dateiende oft ein Block Nullen: ein Rest ohne Zeilenende.
    fortsetzenErwarten(vorne + std::string(4096, '\0'), 2, vorne.size());
    // Maskiert ist NUL ein gewoehnliches Zeichen und bleibt in der Stromkennung erhalten.
    fortsetzenErwarten(datensatz(1, "a", {}, "x\\u0000y"), 2, 0);
    EXPECT_EQ(protokoll.stromkennung(), "x\0y"s);
}

TEST_F(FeindlicheDatei, UngueltigesUtf8InTextenWirdAbgelehnt) {
    const char* kaputt[] = {
        "\xff",              // nie gueltig
        "\xc3\x28",          // Folgebyte fehlt
        "\xc0\xaf",          // ueberlange Form
        "\xed\xa0\x80",      // Ersatzzeichen fuer UTF-16
        "\xf4\x90\x80\x80",  // jenseits von U+10FFFF
        "\xe2\x82",          // abgerissen
    };
    // Each fragment sits in a line that is otherwise well formed and complete, so the bad bytes
    // are the only ground for refusal.
    for (const char* bytes : kaputt) {
        ablehnungErwarten(datensatz(1) + datensatz(2, "auftrag", "\"von\":\""s + bytes + "\""),
                          unbrauchbar("kein gueltiges JSON-Objekt"));
    }
    // Ausserhalb jedes Datensatzes, im abgerissenen Rest, stoert es nicht.
    fortsetzenErwarten(datensatz(1) + "\xff\xfe\xc3", 2, datensatz(1).size());
    fortsetzenErwarten(datensatz(1, "auftrag", "\"von\":\"M\xc3\xbcnchen\""), 2, 0);
}

// Der Wirt reicht Texte ungeprueft herein; eine Zeile, die der Leser ablehnt, saehe der naechste
// Start als unbrauchbare Zeile und verweigerte die ganze Datei.
TEST_F(FeindlicheDatei, KaputtesUtf8VomWirtMachtDieDateiNichtUnbrauchbar) {
    // No file is written beforehand, so oeffnen has to succeed on a path where nothing exists yet.
    std::string fehler;
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
    ASSERT_TRUE(protokoll.schreibeAuftrag("M\xfcnchen", "\xed\xa0\x80", "Holz\xe2\x82", 1,
                                          "eut2/1.18", fehler));
    ASSERT_TRUE(
        protokoll.schreibeAuftrag("M\xc3\xbcnchen", "Wien", "Holz", 2, "eut2/1.18", fehler));
    protokoll.schliessen();
    Protokoll wieder;
    ASSERT_TRUE(wieder.oeffnen(pfad, fehler)) << fehler;
    EXPECT_EQ(wieder.letzteNummer(), 2u);
    std::vector<GelesenerDatensatz> saetze;
    const std::string inhalt = dateiLesen(pfad);
    ASSERT_TRUE(datensaetzeLesen(inhalt, saetze, fehler)) << fehler;
    // EF BF BD is U+FFFD in UTF-8. Replacement goes byte by byte: the single FC becomes one such
    // character, the three bytes ED A0 80 become three.
    EXPECT_NE(inhalt.find("\"von\":\"M\xef\xbf\xbdnchen\""), std::string::npos);
    EXPECT_NE(inhalt.find("\"nach\":\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""), std::string::npos);
    // Wohlgeformtes bleibt Byte fuer Byte.
    EXPECT_NE(inhalt.find("\"von\":\"M\xc3\xbcnchen\""), std::string::npos);
}

TEST(Utf8Ersetzen, NurWasDerLeserAblehntWirdErsetzt) {
    const std::string ersatz = "\xef\xbf\xbd";
    struct Fall {
        std::string eingabe;
        std::string erwartet;
    };
    // The sequence F4 8F BF BF is U+10FFFF, the last valid code point, and stays; F4 90 80 80 lies
    // just beyond and becomes four replacements. The literal with 80 is split before the b,
    // because b is a hex digit and would be read as part of the escape.
    const Fall faelle[] = {
        {"Wien \x7f", "Wien \x7f"},
        {"\xc3\xb6\xe2\x82\xac\xf0\x9f\x9a\x9a\xf4\x8f\xbf\xbf",
         "\xc3\xb6\xe2\x82\xac\xf0\x9f\x9a\x9a\xf4\x8f\xbf\xbf"},
        {"\xff", ersatz},
        {"a\x80"
         "b",
         "a" + ersatz + "b"},
        {"\xc0\xaf", ersatz + ersatz},
        {"\xe0\x80\xaf", ersatz + ersatz + ersatz},
        {"\xed\xa0\x80", ersatz + ersatz + ersatz},
        {"\xf4\x90\x80\x80", ersatz + ersatz + ersatz + ersatz},
        {"\xe2\x82", ersatz + ersatz},
        {"x\xf0\x9f\x9a", "x" + ersatz + ersatz + ersatz},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(utf8Ersetzen(fall.eingabe), fall.erwartet) << fall.eingabe;
        const std::string zeile = "{\"t\":\"" + utf8Ersetzen(fall.eingabe) + "\"}";
        // The third argument turns exceptions off, so a parse error comes back as a discarded
        // value. This ties the replacement to what the JSON parser really accepts.
        EXPECT_FALSE(nlohmann::json::parse(zeile, nullptr, false).is_discarded()) << fall.eingabe;
        // istWohlgeformtesUtf8 must agree with the table: true exactly where the expected text
        // equals the input.
        EXPECT_EQ(istWohlgeformtesUtf8(fall.eingabe), fall.eingabe == fall.erwartet);
    }
}

// Nach der groessten Nummer kaeme 0, und die Datei waere unlesbar: schon das Oeffnen lehnt ab.
TEST_F(FeindlicheDatei, DieGroessteNummerWirdBeimOeffnenAbgelehnt) {
    const std::string meldung =
        "Die laufende Nummer der Datei hat schon ihren groessten Wert (18446744073709551615). Es "
        "wird nichts geschrieben und nichts geaendert.";
    ablehnungErwarten(datensatz(kGroesste - 1) + datensatz(kGroesste), meldung);
    // The torn rest would normally be cut off, but the refusal has to come before any change to
    // the file.
    ablehnungErwarten(datensatz(kGroesste) + "{\"v\":1,", meldung);
    ablehnungErwarten(datensatz(kGroesste) + "\n  \n", meldung);
    // Here the falling number is reported and not the limit, although the largest value was read
    // first.
    ablehnungErwarten(datensatz(kGroesste) + datensatz(0),
                      "Die laufende Nummer faellt zurueck (0 nach 18446744073709551615).");
}

TEST_F(FeindlicheDatei, EineNummerVorDerGrenzeGehtNochEinDatensatz) {
    const std::string inhalt = datensatz(kGroesste - 1);
    dateiSchreiben(pfad, inhalt);
    std::string fehler;
    ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
    EXPECT_EQ(protokoll.letzteNummer(), kGroesste);
    // The same object must refuse the second record while still open, with a message different
    // from the one given on opening.
    EXPECT_FALSE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(fehler,
              "Die laufende Nummer hat ihren groessten Wert erreicht. Es wird nichts mehr "
              "geschrieben, weil die naechste Zeile die Datei unlesbar machen wuerde.");
    protokoll.schliessen();
    const std::string nachher = dateiLesen(pfad);
    Protokoll wieder;
    EXPECT_FALSE(wieder.oeffnen(pfad, fehler));
    EXPECT_TRUE(dateiLesen(pfad) == nachher);
}

}  // namespace
}  // namespace fuhrlog::test
