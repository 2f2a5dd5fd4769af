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
        // Die Grenzen von C1 (U+0080, U+009F) und ihre Nachbarn DEL und NBSP.
        {"\x7f\xc2\x80\xc2\x9f\xc2\xa0", "\\u007f\\u0080\\u009f\xc2\xa0"},
        // C1 als UTF-8 (CSI, NEL); NBSP und Umlaute bleiben.
        {"a\xc2\x9b"
         "b\xc2\x85\xc2\xa0\xc3\xa4",
         "a\\u009bb\\u0085\xc2\xa0\xc3\xa4"},
        // Zeilen- und Absatztrenner; ihre Nachbarn U+2027 und U+202F bleiben.
        {"a\xe2\x80\xa8"
         "b\xe2\x80\xa9\xe2\x80\xa7\xe2\x80\xaf",
         "a\\u2028b\\u2029\xe2\x80\xa7\xe2\x80\xaf"},
        // Schreibrichtung: mit RLO zeigt ein Betrachter "rechnungexe.txt".
        {"rechnung\xe2\x80\xaetxt.exe", "rechnung\\u202etxt.exe"},
        {"\xe2\x80\xaa\xe2\x80\xac\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c",
         "\\u202a\\u202c\\u2066\\u2069\\u200e\\u200f\\u061c"},
        // Knapp daneben: U+2065 und U+206A sind keine Richtungszeichen.
        {"\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x81\xa5\xe2\x81\xaa"},
    };
    for (const auto& fall : faelle) EXPECT_EQ(einzeilig(fall.text), fall.erwartet) << fall.text;
}

TEST(Einzeilig, WohlgeformtesUtf8BleibtByteFuerByte) {
    const std::string faelle[] = {
        "M\xc3\xbcnchen \xe2\x86\x92 \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",
        // Vier Bytes: ein Lastwagen und das letzte Zeichen ueberhaupt (U+10FFFF).
        "\xf0\x9f\x9a\x9a \xf4\x8f\xbf\xbf",
        // Die Grenzen der Tabelle: U+0800, U+D7FF, U+E000, U+10000.
        "\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80",
        "/home/m/.fuhrlog/ets2.jsonl",
    };
    for (const auto& text : faelle) EXPECT_EQ(einzeilig(text), text) << text;
}

// Jedes Byte, das zu keinem wohlgeformten Zeichen gehoert, einzeln; was danach wieder stimmt,
// bleibt.
TEST(Einzeilig, KeinUtf8WirdJeByteEscape) {
    const struct {
        std::string text;
        std::string erwartet;
    } faelle[] = {
        // CSI aus Windows-1252 oder Latin-1, ohne C2 davor.
        {"a\x9b[2Jb", "a\\x9B[2Jb"},
        {"M\xfcnchen", "M\\xFCnchen"},
        {"\x80\xbf", "\\x80\\xBF"},
        // Ueberlang: "/" und NUL in zwei Bytes, "/" in drei und vier.
        {"\xc0\xaf\xc1\xbf\xc0\x80", "\\xC0\\xAF\\xC1\\xBF\\xC0\\x80"},
        {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        {"\xf0\x80\x80\xaf", "\\xF0\\x80\\x80\\xAF"},
        // UTF-16-Ersatz (U+D800, U+DFFF) und ueber U+10FFFF.
        {"\xed\xa0\x80\xed\xbf\xbf", "\\xED\\xA0\\x80\\xED\\xBF\\xBF"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xf5\xfe\xff", "\\xF5\\xFE\\xFF"},
        // Abgerissen: am Ende, vor ASCII, vor einem neuen Zeichen. Ein C2 allein ist kein C1.
        {"\xc2", "\\xC2"},
        {"\xe2\x80", "\\xE2\\x80"},
        {"\xe2\x80x", "\\xE2\\x80x"},
        {"\xf0\x9f\x9a\xc3\xa4", "\\xF0\\x9F\\x9A\xc3\xa4"},
        // Abgerissenes U+2028 vor einem Zeilenwechsel.
        {"\xe2\x80\n", "\\xE2\\x80\\n"},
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
