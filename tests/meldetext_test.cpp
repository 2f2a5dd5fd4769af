#include "protokoll/meldetext.h"

#include <gtest/gtest.h>

#include <string>

namespace fuhrlog {
namespace {

using namespace std::string_literals;

TEST(Einzeilig, SteuerzeichenWerdenEscapes) {
    const struct {
        std::string text;
        std::string erwartet;
    } faelle[] = {
        {"C:\\Users\\M\xc3\xbcller\\.fuhrlog", "C:\\Users\\M\xc3\xbcller\\.fuhrlog"},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {"x\x1b[2J", "x\\u001b[2J"},
        {"vor\0nach"s, "vor\\u0000nach"},
        {"\x01\x1f\x7f", "\\u0001\\u001f\\u007f"},
        // C1 als UTF-8 (CSI, NEL); NBSP und Umlaute bleiben.
        {"a\xc2\x9b"
         "b\xc2\x85\xc2\xa0\xc3\xa4",
         "a\\u009bb\\u0085\xc2\xa0\xc3\xa4"},
        // Ein einzelnes C2 am Ende ist kein C1-Zeichen.
        {"\xc2", "\xc2"},
    };
    for (const auto& fall : faelle) EXPECT_EQ(einzeilig(fall.text), fall.erwartet) << fall.text;
}

TEST(DateiwertKurz, LangeWerteMitMarkeAnEinerZeichengrenze) {
    const std::string genau(kDateiwertLaenge, 'a');
    EXPECT_EQ(dateiwertKurz(genau), genau);
    EXPECT_EQ(dateiwertKurz(genau + "b"), genau + "... (65 Bytes)");
    // Ein "ae" (2 Bytes) ueber der Grenze faellt ganz weg.
    const std::string vorn(kDateiwertLaenge - 1, 'a');
    EXPECT_EQ(dateiwertKurz(vorn + "\xc3\xa4" + std::string(1 << 20, 'z')),
              vorn + "... (" + std::to_string(vorn.size() + 2 + (1 << 20)) + " Bytes)");
}

}  // namespace
}  // namespace fuhrlog
