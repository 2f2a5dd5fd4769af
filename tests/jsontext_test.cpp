/*
 * Checks the exact text that the JSON helpers produce for strings, whole numbers and decimals.
 * Tables pair an input with its expected output, and a failing row prints its input. The inputs
 * sit at the limits: control bytes, the ends of the integer types, rounding ties and the longest
 * decimal that still fits.
 */
#include "protokoll/jsontext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fuhrlog {
namespace {

using namespace std::string_literals;

TEST(Maskieren, ErsetztNurDieVorgeschriebenenBytes) {
    struct Fall {
        std::string eingabe;
        std::string erwartet;
    };
    // The row with \0 needs the s suffix, or the text would end at the NUL. Bytes from 0x7f
    // upwards pass through unchanged, even where they are not valid UTF-8.
    const Fall faelle[] = {
        {"", ""},
        {"a\tb", "a\\tb"},
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"\n\r", "\\n\\r"},
        {"a\0b"s, "a\\u0000b"},
        {"\x08\x0c", "\\u0008\\u000c"},
        {"\x1f\x1b", "\\u001f\\u001b"},
        {"\x7f/\xc3\xb6", "\x7f/\xc3\xb6"},
        {"\xff\x80", "\xff\x80"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(maskieren(fall.eingabe), fall.erwartet) << "Eingabe: " << fall.eingabe;
    }
}

TEST(GanzzahlText, RandwerteBeiderTypen) {
    EXPECT_EQ(ganzzahlText(std::int64_t{0}), "0");
    EXPECT_EQ(ganzzahlText(std::int64_t{-1}), "-1");
    // The smallest value has no positive counterpart in 64 bits, so a conversion that negates
    // first would overflow here.
    EXPECT_EQ(ganzzahlText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ganzzahlText(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(ganzzahlText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ganzzahlText(std::uint64_t{0}), "0");
}

TEST(KommazahlText, RundetDenExaktenBinaerwertHalbZurGeraden) {
    struct Fall {
        double wert;
        const char* erwartet;
    };
    // 12.25 and 0.75 are exact ties and go to the even digit, 12.2 and 0.8. The double for 12.35
    // lies just below its tie and the one for 0.05 just above, hence 12.3 and 0.1. Infinities, NaN
    // and numbers whose text is too long become 0.0.
    const Fall faelle[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1234.5, "1234.5"},
        {12.25, "12.2"},
        {0.75, "0.8"},
        {-3.75, "-3.8"},
        {12.35, "12.3"},
        {0.05, "0.1"},
        {99.95, "100.0"},
        {-0.04, "-0.0"},
        {1e-300, "0.0"},
        {37.0, "37.0"},
        {1e20, "100000000000000000000.0"},
        {1e62, "0.0"},
        {-std::ldexp(1.0, 203), "0.0"},
        {std::ldexp(1.0, 206), "0.0"},
        {std::numeric_limits<double>::infinity(), "0.0"},
        {-std::numeric_limits<double>::infinity(), "0.0"},
        {std::nan(""), "0.0"},
        {-std::nan(""), "0.0"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(kommazahlText(fall.wert), fall.erwartet) << "Wert: " << fall.wert;
    }
}

TEST(KommazahlText, GenauVierundsechzigBytePassenNochMitVorzeichenEinsWeniger) {
    // 2^203 hat 62 Stellen vor dem Komma: positiv 64 Bytes, negativ 65.
    const double gross = std::ldexp(1.0, 203);
    const std::string text = kommazahlText(gross);
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text.substr(0, 6), "128555");
    EXPECT_EQ(text.substr(62), ".0");
    EXPECT_EQ(kommazahlText(-std::ldexp(1.0, 202)).size(), 64u);  // 61 Stellen mit Vorzeichen
}

}  // namespace
}  // namespace fuhrlog
