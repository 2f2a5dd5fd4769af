/*
 * Checks the exact bytes that auftragsSchluesselBilden builds from the five values of a job. The
 * texts go in raw and the mass in decimal, joined by the byte 0x1f. One test compares a table of
 * inputs with spelled-out keys, the other shows two different inputs that give the same key.
 */
#include "protokoll/auftragsschluessel.h"

#include <gtest/gtest.h>

namespace fuhrlog {
namespace {

using namespace std::string_literals;

// Five values need four separators, so empty texts and mass 0 still give 1f 1f 1f 30 1f. The s
// suffix keeps the NUL in the last case, where a plain literal would end at it.
TEST(AuftragsSchluessel, TeileRohMitEinheitentrenner) {
    struct Fall {
        std::string von;
        std::string nach;
        std::string ladung;
        std::int64_t masseKg;
        std::string karte;
        std::string erwartet;
    };
    // Die Literale sind nach jedem \x1f getrennt, sonst frisst der Hex-Escape die Folgeziffern.
    const Fall faelle[] = {
        {"", "", "", 0, "",
         "\x1f\x1f\x1f"
         "0\x1f"},
        {"A", "B", "C", 12000, "eut2/1.14",
         "A\x1f"
         "B\x1f"
         "C\x1f"
         "12000\x1f"
         "eut2/1.14"},
        {"A", "B", "C", -5, "ats/1.5",
         "A\x1f"
         "B\x1f"
         "C\x1f"
         "-5\x1f"
         "ats/1.5"},
        {"a\"b\\c", " K\xc3\xb6ln ", "x\ty", INT64_MIN, "eut2/1.14",
         "a\"b\\c\x1f"
         " K\xc3\xb6ln \x1f"
         "x\ty\x1f"
         "-9223372036854775808\x1f"
         "eut2/1.14"},
        {"a\0b"s, "", "", 1, "",
         "a\0b\x1f\x1f\x1f"
         "1\x1f"s},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(
            auftragsSchluesselBilden(fall.von, fall.nach, fall.ladung, fall.masseKg, fall.karte),
            fall.erwartet)
            << "von: " << fall.von;
    }
}

// Der Trenner wird in Texten nicht maskiert; solche Wertesaetze fallen zusammen.
TEST(AuftragsSchluessel, TrennerImTextMachtSchluesselGleich) {
    // Both sides come out as a, 1f, b, 1f, c, 1f, 1f, 0, 1f.
    EXPECT_EQ(auftragsSchluesselBilden("a\x1f"
                                       "b",
                                       "c", "", 0, ""),
              auftragsSchluesselBilden("a",
                                       "b\x1f"
                                       "c",
                                       "", 0, ""));
}

}  // namespace
}  // namespace fuhrlog
