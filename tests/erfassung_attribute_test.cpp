/*
 * Checks how values are fetched by name from a host's attribute list and how a double becomes a
 * 64-bit integer. The lookup tests are tables: a row's function fills a fresh list, the lookup
 * runs on it, and the result is compared exactly. Entries that carry an index are passed over, and
 * the first remaining entry with the exact name decides, even if its type does not fit. A missing
 * or unsuitable entry yields 0.0 or an empty text, not an error. The rounding test covers ties,
 * NaN and values beyond the integer range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "erfassung/attribute.h"
#include "tests/plugin_testwirt.h"

namespace fuhrlog {
namespace {

using test::Attribute;

// One row: fuellen builds the list, name is what gets looked up, and erwartet is compared without
// tolerance.
struct ZahlFall {
    const char* beschreibung;
    std::function<void(Attribute&)> fuellen;
    const char* name;
    double erwartet;
};

TEST(ZahlAttribut, LiestJedenZahlentypUndSonstNull) {
    // Two rows pin conversions that are easily changed by accident. The largest u64 is not
    // representable as a double and becomes 2^64, or 18446744073709551616. A float 0.1f is widened
    // as it is, to 0.10000000149011612, and not tidied up to 0.1.
    const ZahlFall faelle[] = {
        {"leere Liste", [](Attribute&) {}, "cargo.mass", 0.0},
        {"bool 1", [](Attribute& a) { a.wahr("x", 1); }, "x", 1.0},
        {"bool Byte 2", [](Attribute& a) { a.wahr("x", 2); }, "x", 1.0},
        {"bool 0", [](Attribute& a) { a.wahr("x", 0); }, "x", 0.0},
        {"s32 -1", [](Attribute& a) { a.s32("x", -1); }, "x", -1.0},
        {"u32 max", [](Attribute& a) { a.u32("x", 0xFFFFFFFFu); }, "x", 4294967295.0},
        {"u64 max", [](Attribute& a) { a.u64("x", std::numeric_limits<std::uint64_t>::max()); },
         "x", 18446744073709551616.0},
        {"s64 min", [](Attribute& a) { a.s64("x", std::numeric_limits<std::int64_t>::min()); }, "x",
         -9223372036854775808.0},
        {"float 0.1 nicht neu gerundet", [](Attribute& a) { a.f32("x", 0.1f); }, "x",
         0.10000000149011612},
        {"double", [](Attribute& a) { a.f64("x", 12345.5); }, "x", 12345.5},
        {"Text ist keine Zahl", [](Attribute& a) { a.text("x", "12"); }, "x", 0.0},
        {"Typ 0", [](Attribute& a) { a.roh("x", 0); }, "x", 0.0},
        {"Typ 7", [](Attribute& a) { a.roh("x", 7); }, "x", 0.0},
        {"Typ 14", [](Attribute& a) { a.roh("x", 14); }, "x", 0.0},
        {"nur als Feldelement", [](Attribute& a) { a.f32("x", 5.0f, 0); }, "x", 0.0},
        {"Feldelement wird uebergangen", [](Attribute& a) { a.f32("x", 5.0f, 0).f32("x", 7.0f); },
         "x", 7.0},
        {"erster von zweien", [](Attribute& a) { a.f64("x", 1.0).f64("x", 2.0); }, "x", 1.0},
        {"falscher Typ sucht nicht weiter", [](Attribute& a) { a.text("x", "a").f64("x", 2.0); },
         "x", 0.0},
        {"laengerer Name passt nicht", [](Attribute& a) { a.f64("cargo.mass", 3.0); }, "cargo",
         0.0},
        {"andere Schreibung passt nicht", [](Attribute& a) { a.f64("Cargo", 3.0); }, "cargo", 0.0},
    };
    for (const auto& fall : faelle) {
        Attribute attribute;
        // The list is new for each row, so entries of an earlier row cannot be found by a later
        // one.
        fall.fuellen(attribute);
        EXPECT_EQ(zahlAttribut(attribute.liste(), fall.name), fall.erwartet) << fall.beschreibung;
    }
    // A null list is a valid input and counts as empty.
    EXPECT_EQ(zahlAttribut(nullptr, "x"), 0.0);
}

struct TextFall {
    const char* beschreibung;
    std::function<void(Attribute&)> fuellen;
    const char* erwartet;
};

TEST(TextAttribut, NurSkalarerTextZaehlt) {
    // The lookup stops at the first scalar entry named "cargo". With a number first and the text
    // "B" second the result is therefore empty, while an indexed "A" before a scalar "B" is
    // skipped and gives "B".
    const TextFall faelle[] = {
        {"leere Liste", [](Attribute&) {}, ""},
        {"Text", [](Attribute& a) { a.text("cargo", "Stahl"); }, "Stahl"},
        {"Nullzeiger", [](Attribute& a) { a.text("cargo", nullptr); }, ""},
        {"Zahl", [](Attribute& a) { a.f64("cargo", 1.0); }, ""},
        {"nur als Feldelement", [](Attribute& a) { a.text("cargo", "A", 0); }, ""},
        {"Feldelement wird uebergangen",
         [](Attribute& a) { a.text("cargo", "A", 3).text("cargo", "B"); }, "B"},
        {"erster von zweien", [](Attribute& a) { a.text("cargo", "A").text("cargo", "B"); }, "A"},
        {"Zahl zuerst sucht nicht weiter",
         [](Attribute& a) { a.s32("cargo", 1).text("cargo", "B"); }, ""},
        {"laengerer Name", [](Attribute& a) { a.text("cargo.mass", "A"); }, ""},
        {"Grossschreibung", [](Attribute& a) { a.text("CARGO", "A"); }, ""},
        {"nach anderen Eintraegen",
         [](Attribute& a) { a.f64("cargo.mass", 1.0).text("source.city", "x").text("cargo", "C"); },
         "C"},
    };
    for (const auto& fall : faelle) {
        Attribute attribute;
        fall.fuellen(attribute);
        EXPECT_EQ(textAttribut(attribute.liste(), "cargo"), fall.erwartet) << fall.beschreibung;
    }
    EXPECT_EQ(textAttribut(nullptr, "cargo"), "");
}

// The lookup passes on UTF-8 bytes, quotes, backslashes and control characters as they are.
// Escaping belongs to writing a line; doing it here too would escape twice.
TEST(TextAttribut, NimmtDieBytesUnveraendert) {
    Attribute attribute;
    attribute.text("cargo", "M\xc3\xbcnchen \"\\\x01");
    EXPECT_EQ(textAttribut(attribute.liste(), "cargo"), "M\xc3\xbcnchen \"\\\x01");
}

// Ties go away from zero: 2.5 gives 3 and -2.5 gives -3. Results outside the 64-bit range stop at
// its edge, and NaN gives 0.
TEST(RundeKaufmaennisch, HaelftenVonDerNullWegInDoubleGerechnet) {
    constexpr auto maxi = std::numeric_limits<std::int64_t>::max();
    constexpr auto mini = std::numeric_limits<std::int64_t>::min();
    constexpr double unendlich = std::numeric_limits<double>::infinity();
    // The large rows follow from double spacing. At 4503599627370497 neighbours are 1 apart, so
    // adding 0.5 is a tie that rounds to the even 4503599627370498. 9223372036854774784 is the
    // largest double below 2^63 and must survive unchanged, while 2^63 itself no longer fits and
    // becomes the maximum.
    const struct {
        double x;
        std::int64_t erwartet;
    } faelle[] = {
        {2.5, 3},
        {-2.5, -3},
        {-0.5, -1},
        {0.5, 1},
        {1.4999, 1},
        {-1.4999, -1},
        {0.0, 0},
        {-0.0, 0},
        {-0.4, 0},
        // Die Addition rundet selbst: 0.49999999999999994 + 0.5 ist 1.0.
        {0.49999999999999994, 1},
        {4503599627370497.0, 4503599627370498},
        {std::nan(""), 0},
        {-std::nan(""), 0},
        {unendlich, maxi},
        {-unendlich, mini},
        {1e300, maxi},
        {-1e300, mini},
        {9223372036854775808.0, maxi},
        {9223372036854774784.0, 9223372036854774784},
        {-9223372036854775808.0, mini},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(rundeKaufmaennisch(fall.x), fall.erwartet) << "x = " << fall.x;
    }
}

}  // namespace
}  // namespace fuhrlog
