/*
 * Pins down which lines are accepted, which are refused, for what exact reason and at which byte.
 * Tables of input and expectation drive zeilePruefen in the first two tests and zeileLesen in the
 * third; the last holds schreiberzeileLesen against parserzeileLesen. Many rows come from kGut or
 * zeileMit, so that they differ from a good line only in the point under test. Each round of a
 * loop starts with fresh result objects, so no row depends on the one before.
 */
#include "protokoll/zeilenpruefung.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "protokoll/zeilenwege.h"

namespace fuhrlog {
namespace {

using namespace std::string_literals;

// The first test compares these texts whole, so rewording a message in the checked code means
// rewording it here as well.
const std::string kKeinObjektText = "kein gueltiges JSON-Objekt";
// One text covers a missing field, a wrong type, a sign, a fraction or exponent, and a number
// above 2^64-1. An integer in range that is not 1, such as 0 or 2, gets the text about the
// Formatfassung instead.
const std::string kV = "Feld \"v\" fehlt oder ist keine ganze Zahl";
const std::string kSid = "Feld \"sid\" fehlt oder ist leer";
const std::string kSeq = "Feld \"seq\" fehlt oder ist keine ganze Zahl";
const std::string kZeit = "Feld \"zeit\" fehlt oder ist leer";
const std::string kArt = "Feld \"art\" fehlt oder ist leer";

// Its last character is the closing brace; rows cut it off with substr to append further fields or
// to leave the object open.
const std::string kGut =
    R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":7,"zeit":"2026-03-14T08:15:30Z","art":"auftrag"})";

// Die fuenf Kopffelder als rohe JSON-Werte; nullopt laesst das Feld weg.
using Felder = std::map<std::string, std::optional<std::string>>;

// Builds an object from the five standard fields and swaps in the raw text from aenderungen. The
// text is inserted unchecked, so a string needs its own quotes, and a row can smuggle in broken
// JSON or a second field. A key outside the five has no effect, because only the standard list is
// walked.
std::string zeileMit(const Felder& aenderungen) {
    // The array fixes the order of the fields in the line; iterating over the map would sort them
    // by name.
    const std::pair<const char*, const char*> standard[] = {{"v", "1"},
                                                            {"sid", R"("5c0e9a17b2d43f68")"},
                                                            {"seq", "7"},
                                                            {"zeit", R"("2026-03-14T08:15:30Z")"},
                                                            {"art", R"("auftrag")"}};
    std::string zeile = "{";
    for (const auto& [schluessel, wert] : standard) {
        std::optional<std::string> roh = wert;
        // A found entry replaces the default even when it is nullopt, which is what makes the next
        // line drop the field.
        if (const auto it = aenderungen.find(schluessel); it != aenderungen.end()) roh = it->second;
        if (!roh) continue;
        // The size is 1 while only the brace is there, so the comma depends on what was written
        // and not on the position. With "v" left out, the line begins {"sid": without a stray
        // comma.
        if (zeile.size() > 1) zeile += ',';
        zeile += '"' + std::string(schluessel) + "\":" + *roh;
    }
    return zeile + "}";
}

// An input that must be refused, with the complete text expected as the reason.
struct Abgelehnt {
    std::string zeile;
    std::string grund;
};

// The rows also fix the order of the checks: JSON syntax first, then v, sid, seq, zeit and art.
// {"v":2} lacks four fields and still reports the Formatfassung, so the value of v is judged
// before sid is looked for.
TEST(ZeilePruefen, AblehnungenMitIhremGrund) {
    // The byte rows each break UTF-8 differently: \xff occurs in no sequence, \x80 continues
    // nothing, \xc0\xaf is an overlong slash, \xc3 lacks its second byte, and \xed\xa0\x80 encodes
    // a surrogate. Rows with a NUL need the s suffix; as plain literals they would end at that
    // byte and test a different line.
    const Abgelehnt faelle[] = {
        // Kein einzelnes Objekt
        {"", kKeinObjektText},
        {"\xef\xbb\xbf", kKeinObjektText},
        {kGut + "x", kKeinObjektText},
        {kGut + kGut, kKeinObjektText},
        {kGut + " {}", kKeinObjektText},
        {"[" + kGut + "]", kKeinObjektText},
        {R"("text")", kKeinObjektText},
        {"17", kKeinObjektText},
        {"null", kKeinObjektText},
        {kGut + " // Kommentar", kKeinObjektText},
        {"/* Kommentar */" + kGut, kKeinObjektText},
        {kGut.substr(0, kGut.size() - 1) + ",}", kKeinObjektText},
        {kGut.substr(0, kGut.size() - 1), kKeinObjektText},
        {zeileMit({{"sid", "\"\xff\""}}), kKeinObjektText},
        {zeileMit({{"sid", "\"a\x80z\""}}), kKeinObjektText},
        {zeileMit({{"sid", "\"\xc0\xaf\""}}), kKeinObjektText},
        {zeileMit({{"sid", "\"\xc3\""}}), kKeinObjektText},
        {zeileMit({{"sid", "\"\xed\xa0\x80\""}}), kKeinObjektText},
        {zeileMit({{"sid", R"("\x41")"}}), kKeinObjektText},
        {zeileMit({{"sid", "\"a\tb\""}}), kKeinObjektText},
        // NUL ist weder in einem Text noch zwischen den Zeichen gueltig
        {kGut + "\0xyz"s, kKeinObjektText},
        {kGut + "\0"s + kGut, kKeinObjektText},
        {kGut + "\0"s, kKeinObjektText},
        {"\0"s + kGut, kKeinObjektText},
        {zeileMit({{"sid", "\"a\0b\""s}}), kKeinObjektText},
        // "v"
        {zeileMit({{"v", std::nullopt}}), kV},
        {zeileMit({{"v", "1.0"}}), kV},
        {zeileMit({{"v", "1e0"}}), kV},
        {zeileMit({{"v", "-1"}}), kV},
        {zeileMit({{"v", "-0"}}), kV},
        {zeileMit({{"v", R"("1")"}}), kV},
        {zeileMit({{"v", "true"}}), kV},
        {zeileMit({{"v", "null"}}), kV},
        {zeileMit({{"v", "[1]"}}), kV},
        {zeileMit({{"v", "18446744073709551616"}}), kV},
        {zeileMit({{"v", "0"}}), "Formatfassung 0 ist nicht diese (1)"},
        {zeileMit({{"v", "2"}}), "Formatfassung 2 ist nicht diese (1)"},
        {zeileMit({{"v", "18446744073709551615"}}),
         "Formatfassung 18446744073709551615 ist nicht diese (1)"},
        // "sid"
        {zeileMit({{"sid", std::nullopt}}), kSid},
        {zeileMit({{"sid", R"("")"}}), kSid},
        {zeileMit({{"sid", "12"}}), kSid},
        {zeileMit({{"sid", "null"}}), kSid},
        // "seq"
        {zeileMit({{"seq", std::nullopt}}), kSeq},
        {zeileMit({{"seq", "18446744073709551616"}}), kSeq},
        {zeileMit({{"seq", "-1"}}), kSeq},
        {zeileMit({{"seq", "-0"}}), kSeq},
        {zeileMit({{"seq", "7.0"}}), kSeq},
        {zeileMit({{"seq", "7e0"}}), kSeq},
        {zeileMit({{"seq", R"("7")"}}), kSeq},
        {zeileMit({{"seq", "false"}}), kSeq},
        // "zeit"
        {zeileMit({{"zeit", std::nullopt}}), kZeit},
        {zeileMit({{"zeit", R"("")"}}), kZeit},
        {zeileMit({{"zeit", "0"}}), kZeit},
        // "art"
        {zeileMit({{"art", std::nullopt}}), kArt},
        {zeileMit({{"art", R"("")"}}), kArt},
        {zeileMit({{"art", "{}"}}), kArt},
        // Reihenfolge: nur der erste Mangel zaehlt
        {"{}", kV},
        {zeileMit({{"v", std::nullopt}, {"sid", std::nullopt}}), kV},
        {zeileMit({{"v", "1.0"}, {"art", std::nullopt}}), kV},
        {R"({"v":2})", "Formatfassung 2 ist nicht diese (1)"},
        {zeileMit({{"sid", R"("")"}, {"seq", std::nullopt}}), kSid},
        {zeileMit({{"seq", "-1"}, {"zeit", std::nullopt}, {"art", std::nullopt}}), kSeq},
        {zeileMit({{"zeit", R"("")"}, {"art", R"("")"}}), kZeit},
    };
    for (const auto& fall : faelle) {
        Zeilenkopf kopf;
        // Filled beforehand, so that a refusal which forgets to set the reason fails the
        // comparison below.
        std::string grund = "alter Grund";
        EXPECT_FALSE(zeilePruefen(fall.zeile, kopf, grund)) << fall.zeile;
        EXPECT_EQ(grund, fall.grund) << fall.zeile;
    }
}

// An input that must be accepted. Of its header sid, seq and art are compared; that zeit needs no
// date format shows in the row with "gestern".
struct Angenommen {
    std::string zeile;
    Zeilenkopf erwartet;
};

TEST(ZeilePruefen, AngenommeneZeilenGebenIhrenKopf) {
    // Reopens the good line and appends feld0 to feld19, each with a nested value, to show that
    // unknown fields do not disturb the header.
    std::string zwanzigMehr = kGut.substr(0, kGut.size() - 1);
    for (int i = 0; i < 20; ++i) zwanzigMehr += ",\"feld" + std::to_string(i) + "\":[null,{}]";
    zwanzigMehr += '}';

    const Zeilenkopf gut{"5c0e9a17b2d43f68", 7, "auftrag"};
    const Angenommen faelle[] = {
        {kGut, gut},
        {kGut + "\r", gut},
        {" \t" + kGut + " \t\r", gut},
        {"\xef\xbb\xbf" + kGut, gut},
        {R"({ "art" : "auftrag" , "zeit" : "2026-03-14T08:15:30Z" , "seq" : 7 ,)"
         R"( "sid" : "5c0e9a17b2d43f68" , "v" : 1 })",
         gut},
        {zwanzigMehr, gut},
        {zeileMit({{"seq", "0"}}), {"5c0e9a17b2d43f68", 0, "auftrag"}},
        {zeileMit({{"seq", "18446744073709551615"}}), {"5c0e9a17b2d43f68", UINT64_MAX, "auftrag"}},
        {zeileMit({{"zeit", R"("gestern")"}, {"art", R"("tankstopp")"}}),
         {"5c0e9a17b2d43f68", 7, "tankstopp"}},
        {zeileMit({{"sid", R"("a\"b\\c\u00e4\u0000\/")"}}), {"a\"b\\c\xc3\xa4\0/"s, 7, "auftrag"}},
        {zeileMit({{"sid", "\"K\xc3\xb6ln\""}, {"art", R"("abgebrochen")"}}),
         {"K\xc3\xb6ln", 7, "abgebrochen"}},
        // Ein wiederholter Schluessel zaehlt mit seinem letzten Wert, wie beim Parsen.
        {zeileMit({{"seq", R"("x","seq":7)"}}), gut},
        {zeileMit({{"sid", R"("erste","sid":"5c0e9a17b2d43f68")"}}), gut},
        // Tiefe Schachtelung in einem unbekannten Feld ist gueltig.
        {kGut.substr(0, kGut.size() - 1) + ",\"tief\":" + std::string(100000, '[') +
             std::string(100000, ']') + "}",
         gut},
    };
    for (const auto& fall : faelle) {
        Zeilenkopf kopf;
        std::string grund = "alter Grund";
        // ASSERT ends the test here, since the header of a refused line would only add misleading
        // failures.
        ASSERT_TRUE(zeilePruefen(fall.zeile, kopf, grund)) << fall.zeile << "\n" << grund;
        EXPECT_EQ(kopf.sid, fall.erwartet.sid) << fall.zeile;
        EXPECT_EQ(kopf.seq, fall.erwartet.seq) << fall.zeile;
        EXPECT_EQ(kopf.art, fall.erwartet.art) << fall.zeile;
        // Success must leave the reason as it was, so callers cannot use its content to tell
        // whether a line passed.
        EXPECT_EQ(grund, "alter Grund") << fall.zeile;
    }
}

// Wo eine Zeile scheitert: das Byte, an dem der Parser abbricht, ein NUL-Byte, sonst der Anfang.
TEST(ZeileLesen, StelleDesFehlers) {
    // Offsets count bytes from 0. In {"v":01} the 0 sits at 5 and is a complete number, so parsing
    // stops at the 1, at 6. In the \xff row the text before the bad byte is 15 long. The row with
    // seq -1 is valid JSON that fails a field check, hence 0.
    const struct {
        std::string zeile;
        std::size_t stelle;
    } faelle[] = {
        {kGut + "x", kGut.size()},
        {kGut + "\0xyz"s, kGut.size()},
        {kGut + " \0"s, kGut.size() + 1},
        {"\0"s + kGut, 0},
        {R"({"v":1,"sid":"a)"
         "\xff"
         R"("})",
         15},
        {R"({"v":01})", 6},
        {"[1]", 0},
        {zeileMit({{"seq", "-1"}}), 0},
    };
    for (const auto& fall : faelle) {
        Zeilenfelder felder;
        Zeilenkopf kopf;
        std::string grund;
        // No row expects 99, so a position that was never written shows up even where 0 is
        // expected.
        std::size_t stelle = 99;
        EXPECT_FALSE(zeileLesen(fall.zeile, felder, kopf, grund, stelle)) << fall.zeile;
        EXPECT_EQ(stelle, fall.stelle) << fall.zeile;
    }
}

// Zeilen des Schreibers liest der schnelle Weg; er muss dieselben Felder ergeben wie der Parser.
TEST(ZeileLesen, SchnellerWegGibtDieFelderDesParsers) {
    // Ends right after the colon of "art", so that each row supplies the value of art and the
    // fields that follow it. Here seq is already at the 64-bit maximum.
    const std::string kopf = R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":18446744073709551615,)"
                             R"("zeit":"2026-03-14T08:15:30Z","art":)";
    // These rows sit on the limits of the fast path: the escapes it must decode, a raw \x7f,
    // masseKg at the signed minimum and the unsigned maximum, negative minutes, and decimals with
    // one digit after the point, including -0.0.
    const std::string zeilen[] = {
        kopf + R"("abgebrochen"})",
        kopf + R"("auftrag","von":"K\"o\\ln\t\n\r\u0000\u001f","nach":"K)"
               "\xc3\xb6"
               R"(ln )"
               "\x7f"
               R"(",)"
               R"("ladung":"","masseKg":-9223372036854775808,"karte":"eut2/1.18"})",
        kopf + R"("auftrag","von":"a","nach":"b","ladung":"c","masseKg":18446744073709551615,)"
               R"("karte":"d"})",
        kopf + R"("abgeliefert","streckeKm":612.4,"fahrzeitMinuten":-431,"erloesCents":0,)"
               R"("schadenProzent":-0.0})",
        kopf + R"("abgeliefert","streckeKm":99999999999999.9,"fahrzeitMinuten":1,)"
               R"("erloesCents":1,"schadenProzent":-0.3})",
    };
    for (const auto& zeile : zeilen) {
        Zeilenfelder schnell;
        Zeilenfelder parser;
        std::size_t stelle = 0;
        // Asserted separately, because a fast path that refused the line would leave nothing to
        // compare.
        ASSERT_TRUE(schreiberzeileLesen(zeile, schnell)) << zeile;
        ASSERT_TRUE(parserzeileLesen(zeile, parser, stelle)) << zeile;
        EXPECT_TRUE(schnell == parser) << zeile;
    }
    // Knapp daneben: der schnelle Weg lehnt ab, der Parser entscheidet.
    const std::string daneben[] = {
        kopf + R"( "abgebrochen"})",
        kopf + R"("abgebrochen"} )",
        kopf + R"("abgebrochen"})"
               "\r",
        kopf + R"("abgebrochen","x":1})",
        kopf + R"("pause"})",
        R"({"v":01,"sid":"a","seq":1,"zeit":"z","art":"abgebrochen"})",
        R"({"v":1,"sid":"a\/","seq":1,"zeit":"z","art":"abgebrochen"})",
        R"({"v":1,"sid":"a\u00E4","seq":1,"zeit":"z","art":"abgebrochen"})",
        R"({"v":1,"sid":"a","seq":18446744073709551616,"zeit":"z","art":"abgebrochen"})",
        kopf + R"("auftrag","von":"a","nach":"b","ladung":"c","masseKg":-0,"karte":"d"})",
        kopf + R"("abgeliefert","streckeKm":1.25,"fahrzeitMinuten":1,"erloesCents":1,)"
               R"("schadenProzent":0.1})",
        "\xef\xbb\xbf" + kopf + R"("abgebrochen"})",
        // Ein rohes Steuerzeichen in einem Text ist kein JSON; der Schreiber maskiert es.
        kopf + R"("auftrag","von":"a)"
               "\x01"
               R"(","nach":"b","ladung":"c","masseKg":1,)"
               R"("karte":"d"})",
        kopf + R"("auftrag","von":"a","nach":"b","ladung":"c","masseKg":1,"karte":")"
               "\x1f"
               R"("})",
        R"({"v":1,"sid":"a)"
        "\x1f"
        R"(","seq":1,"zeit":"z","art":"abgebrochen"})",
        kopf + R"("abgeliefert","streckeKm":999999999999999.9,"fahrzeitMinuten":1,)"
               R"("erloesCents":1,"schadenProzent":0.1})",
    };
    for (const auto& zeile : daneben) {
        Zeilenfelder schnell;
        // Only the refusal is checked; what felder holds afterwards is left open.
        EXPECT_FALSE(schreiberzeileLesen(zeile, schnell)) << zeile;
    }
}

}  // namespace
}  // namespace fuhrlog
