// Das Sitzungsskript des Wirts: was es annimmt, was es mit Zeilennummer ablehnt.
#include "wirt/skript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace fuhrlog::wirt {
namespace {

// Expects the text to parse and hands back its steps. A failure is reported with the parser's
// message but does not stop here: ASSERT_* needs a void function, so the check is an EXPECT and
// the caller gets whatever was filled in. Callers that index into the result therefore check its
// size first.
std::vector<SkriptZeile> lesen(const std::string& text) {
    std::vector<SkriptZeile> schritte;
    std::string fehler;
    EXPECT_TRUE(skriptLesen(text, "s.jsonl", schritte, fehler)) << fehler;
    return schritte;
}

// Counterpart of lesen: expects a rejection and returns the message. The name "s.jsonl" passed in
// here is the prefix the expected messages start with.
std::string fehlerVon(const std::string& text) {
    std::vector<SkriptZeile> schritte;
    std::string fehler;
    EXPECT_FALSE(skriptLesen(text, "s.jsonl", schritte, fehler));
    return fehler;
}

// Feeds one step with nine attributes through the parser and checks the stored member for each
// type at the edge of its range, so that a detour through a narrower or rounding type shows up.
TEST(Skript, JederWerttypKommtMitSeinenBytesAn) {
    // The adjacent raw literals join into one line without breaks. That matters because a step is
    // one line of the script; a line break between two attributes would cut the JSON object apart.
    const auto schritte = lesen(R"({"schritt":"konfiguration","id":"job","attribute":[)"
                                R"({"name":"b","typ":"bool","wert":2},)"
                                R"({"name":"i","typ":"s32","wert":-1},)"
                                R"({"name":"u","typ":"u32","wert":4294967295},)"
                                R"({"name":"g","typ":"u64","wert":18446744073709551615},)"
                                R"({"name":"f","typ":"float","wert":0.1},)"
                                R"({"name":"d","typ":"double","wert":"-inf"},)"
                                R"({"name":"t","typ":"text","wert":null,"index":0},)"
                                R"({"name":"s","typ":"s64","wert":-9223372036854775808},)"
                                R"({"name":"r","typ":7}]})");
    // Ends the test early on a wrong count, since schritte[0] below would otherwise reach into an
    // empty vector. The same holds for the nine attributes further down.
    ASSERT_EQ(schritte.size(), 1u);
    // std::get throws if the step is of another kind, which gtest reports as a failure. The
    // reference points into schritte, so that vector has to stay alive for the rest of the test.
    const auto& liste = std::get<Konfiguration>(schritte[0].schritt).attribute;
    ASSERT_TRUE(liste.vorhanden);
    const auto& a = liste.eintraege;
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].typ, scs::kTypBool);
    // A bool travels as a byte: 2 must arrive as 2 and not be normalised to 1, so a script can
    // pass on odd bytes.
    EXPECT_EQ(a[0].daten.wahr, 2);
    EXPECT_EQ(a[1].daten.s32, -1);
    EXPECT_EQ(a[2].daten.u32, 0xFFFFFFFFu);
    // 18446744073709551615 does not fit a double exactly; read through one it would become 2^64
    // and no longer match.
    EXPECT_EQ(a[3].daten.u64, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(a[4].daten.f, 0.1f);
    // JSON has no literal for infinity, so the script writes it as the text "-inf".
    EXPECT_TRUE(std::isinf(a[5].daten.d) && a[5].daten.d < 0);
    EXPECT_EQ(a[6].typ, scs::kTypText);
    // A null text is kept as "no text", which is different from an empty string.
    EXPECT_FALSE(a[6].text.has_value());
    // An index of 0 given in the script is a real index. Attribute 7 below has no "index" field
    // and gets kKeinIndex instead, so 0 must not double as the mark for "none".
    EXPECT_EQ(a[6].index, 0u);
    EXPECT_EQ(a[7].daten.s64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(a[7].index, scs::kKeinIndex);
    // A number as "typ" is taken as a raw type code and needs no "wert".
    EXPECT_EQ(a[8].typ, 7u);
}

// The two lines differ just in the "attribute" field: left out, vorhanden is false; given as [],
// it is true although there are no entries.
TEST(Skript, OhneListeIstEtwasAnderesAlsLeereListe) {
    const auto schritte = lesen(
        "{\"schritt\":\"ereignis\",\"id\":\"job.cancelled\"}\n"
        "{\"schritt\":\"ereignis\",\"id\":\"job.cancelled\",\"attribute\":[]}\n");
    ASSERT_EQ(schritte.size(), 2u);
    EXPECT_FALSE(std::get<Spielereignis>(schritte[0].schritt).attribute.vorhanden);
    EXPECT_TRUE(std::get<Spielereignis>(schritte[1].schritt).attribute.vorhanden);
}

TEST(Skript, KommentareLeerzeilenUndCrlfZaehlenBeiDenZeilennummernMit) {
    const auto schritte = lesen(
        "# Kopf\r\n"
        "\r\n"
        "{\"schritt\":\"init\",\"api\":\"1.01\",\"spiel\":\"eut2\",\"fassung\":\"1.18\"}\r\n"
        "   # eingerueckt\n"
        "{\"schritt\":\"shutdown\"}");
    ASSERT_EQ(schritte.size(), 2u);
    EXPECT_EQ(schritte[0].zeile, 3u);
    EXPECT_EQ(schritte[1].zeile, 5u);
    const auto& init = std::get<Init>(schritte[0].schritt);
    // The part before the dot goes into the upper 16 bits, the part after it into the lower 16 as
    // a plain number: "1.01" gives 0x10001, and "1.18" gives 0x10012 because 18 is 0x12.
    EXPECT_EQ(init.api, 0x10001u);
    EXPECT_EQ(init.fassung, 0x10012u);
    // The line has no "log" field, so this pins the default.
    EXPECT_TRUE(init.mitLog);
}

TEST(Skript, FehlerNennenDateiZeileUndGrund) {
    // A valid init placed before the faulty line, so the steps up to that point are accepted and
    // the message can be traced to the case alone.
    const std::string init = R"({"schritt":"init","api":"1.01","spiel":"eut2","fassung":"1.18"})";
    struct Fall {
        std::string zeile;
        std::string meldung;
    };
    // The number cases sit just outside their range: 2147483648 for s32, 256 for a bool byte, -1
    // for the unsigned types. Attributes are counted from 1, so a missing name in the second entry
    // is reported as "Attribut 2". The last row shows that the plug-in counts as loaded from the
    // start: "laden" without an earlier "entladen" is refused.
    const Fall faelle[] = {
        {"kaputt", "keine JSON-Zeile mit einem Objekt"},
        {"[1]", "keine JSON-Zeile mit einem Objekt"},
        {R"({"schritt":"inti"})", "unbekannter Schritt \"inti\""},
        {R"({"id":"job"})", "Feld \"schritt\" fehlt"},
        {R"({"schritt":"shutdown","jetzt":true})", "unbekanntes Feld \"jetzt\""},
        {R"({"schritt":"init","api":"1.01","spiel":"eut2"})", "Feld \"fassung\" fehlt"},
        {R"({"schritt":"init","api":"1.x","spiel":"eut2","fassung":"1.18"})",
         "Feld \"api\" muss eine Fassung wie \"1.18\" oder eine Zahl bis 4294967295 sein"},
        {R"({"schritt":"init","api":1,"spiel":"eut2","fassung":"1.18","log":"nein"})",
         "Feld \"log\" muss true oder false sein"},
        {R"({"schritt":"konfiguration","id":5})", "Feld \"id\" muss ein Text sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":{}})",
         "Feld \"attribute\" muss eine Liste sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"s32","wert":2147483648}]})",
         "Attribut 1: Feld \"wert\" muss eine ganze Zahl von -2147483648 bis 2147483647 sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"u32","wert":1.5}]})",
         "Attribut 1: Feld \"wert\" muss eine ganze Zahl von 0 bis 4294967295 sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"u64","wert":-1}]})",
         "Attribut 1: Feld \"wert\" muss eine ganze Zahl von 0 bis 18446744073709551615 sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"bool","wert":256}]})",
         "Attribut 1: Feld \"wert\" muss true, false oder ein Byte von 0 bis 255 sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"text","wert":1}]})",
         "Attribut 1: Feld \"wert\" muss ein Text oder null sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"double","wert":"viel"}]})",
         "Attribut 1: Feld \"wert\" muss eine Zahl oder \"nan\", \"inf\", \"-inf\" sein"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"float"}]})",
         "Attribut 1: Feld \"wert\" fehlt"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"text","wert":"x"},{"typ":"text","wert":"y"}]})",
         "Attribut 2: Feld \"name\" fehlt"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":6,"wert":1}]})",
         "Attribut 1: ein roher Typcode nimmt kein Feld \"wert\""},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"vektor","wert":1}]})",
         "Attribut 1: unbekannter Typ \"vektor\" (bool, s32, u32, u64, float, double, text, s64 "
         "oder ein Typcode)"},
        {R"({"schritt":"konfiguration","id":"job","attribute":[{"name":"a","typ":"s32","wert":1,"index":-1}]})",
         "Attribut 1: Feld \"index\" muss eine ganze Zahl von 0 bis 4294967295 sein"},
        {R"({"schritt":"anmeldung_ablehnen","nummer":0})",
         "Feld \"nummer\" muss eine ganze Zahl von 1 bis 1000000 sein"},
        {R"({"schritt":"anmeldung_ablehnen","ergebnis":0})",
         "Feld \"ergebnis\" 0 waere keine Ablehnung"},
        {R"({"schritt":"auftraege"})", "Feld \"anzahl\" fehlt"},
        {R"({"schritt":"laden"})", "das Plug-in ist schon geladen"},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(fehlerVon("# erst ein Kommentar\n" + init + "\n" + fall.zeile + "\n"),
                  "s.jsonl:3: " + fall.meldung)
            << fall.zeile;
    }
}

// The parser tracks whether the plug-in is loaded. After "entladen" a second "entladen" is refused
// like the other plug-in steps, until "laden" comes.
TEST(Skript, NachEntladenBrauchtJederPluginSchrittErstLaden) {
    const std::string kopf = "{\"schritt\":\"entladen\"}\n";
    for (const char* zeile : {R"({"schritt":"shutdown"})", R"({"schritt":"entladen"})",
                              R"({"schritt":"ereignis","id":"job.cancelled"})",
                              R"({"schritt":"auftraege","anzahl":1})"}) {
        EXPECT_EQ(fehlerVon(kopf + zeile),
                  "s.jsonl:2: das Plug-in ist nicht geladen (erst \"laden\")");
    }
    // Eine Ablehnung vorzumerken geht auch ohne Plug-in.
    EXPECT_EQ(lesen(kopf + R"({"schritt":"anmeldung_ablehnen"})" + "\n" + R"({"schritt":"laden"})" +
                    "\n" + R"({"schritt":"shutdown"})")
                  .size(),
              4u);
}

TEST(Skript, OhneSchrittIstEsKeinSkript) {
    // The message has no line number, as no single line is at fault when the whole script holds
    // just comments and blank lines.
    EXPECT_EQ(fehlerVon("# nur ein Kommentar\n\n"), "s.jsonl: das Skript enthaelt keinen Schritt");
}

TEST(Fassung, TextUndGrenzen) {
    struct Fall {
        const char* text;
        bool gut;
        std::uint32_t fassung;
    };
    // Both parts may go up to 65535, so "65535.65535" fills all 32 bits and "65536.0" is refused.
    // Signs, spaces, a missing part or a third part are refused as well. A leading zero passes in
    // "1.01", but "000001.0" does not, although its value would fit.
    const Fall faelle[] = {
        {"1.18", true, 0x10012}, {"1.01", true, 0x10001},
        {"2.0", true, 0x20000},  {"65535.65535", true, 0xFFFFFFFF},
        {"0.0", true, 0},        {"1", false, 0},
        {"1.", false, 0},        {".1", false, 0},
        {"1.x", false, 0},       {"65536.0", false, 0},
        {"1.2.3", false, 0},     {"+1.0", false, 0},
        {" 1.0", false, 0},      {"000001.0", false, 0},
    };
    for (const Fall& fall : faelle) {
        std::uint32_t fassung = 0;
        EXPECT_EQ(fassungLesen(fall.text, fassung), fall.gut) << fall.text;
        // After a rejection the output value is not compared; the 0 in those rows is a filler and
        // promises nothing to callers.
        if (fall.gut) {
            EXPECT_EQ(fassung, fall.fassung) << fall.text;
        }
    }
}

}  // namespace
}  // namespace fuhrlog::wirt
