/*
 * Builds the journals for the rescue tests as plain strings, damages or re-encodes them, runs the
 * program in the same process and looks at the files it leaves. datensatz makes one line; the
 * longer journals are chains of it, so a test can derive both the damaged input and the expected
 * result from the same text. The functions keep no state between calls and may be used in any
 * order.
 */
#include "fahrtenbuch/tests/rettung_hilfen.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "fahrtenbuch/befehle/befehle.h"
#include "protokoll/pfad_utf8.h"

namespace fuhrlog::test {

// Values go into the JSON unescaped, so a quote or backslash in them would break the line. The
// hour is the last digit of nummer: record 6 is at 06:15:30, record 12 at 02:15:30 again.
std::string datensatz(std::string_view kennung, std::uint64_t nummer, std::string_view art,
                      std::string_view von, std::string_view nach) {
    std::string zeile = "{\"v\":1,\"sid\":\"" + std::string(kennung) +
                        "\",\"seq\":" + std::to_string(nummer) + ",\"zeit\":\"2026-03-14T0" +
                        std::to_string(nummer % 10) + ":15:30Z\",\"art\":\"" + std::string(art) +
                        "\"";
    // Other kinds, such as abgebrochen, get no further fields and end after art.
    if (art == "auftrag") {
        zeile += ",\"von\":\"" + std::string(von) + "\",\"nach\":\"" + std::string(nach) +
                 "\",\"ladung\":\"Holz\",\"masseKg\":18250,\"karte\":\"eut2/1.50\"";
    } else if (art == "abgeliefert") {
        zeile +=
            ",\"streckeKm\":612.4,\"fahrzeitMinuten\":431,\"erloesCents\":1854000,"
            "\"schadenProzent\":2.5";
    }
    return zeile + "}\n";
}

// Record 5 holds the one character outside ASCII, as two bytes. A hex escape swallows all hex
// digits that follow; here the n ends it.
std::string fahrtenbuch(std::string_view kennung) {
    return datensatz(kennung, 1, "auftrag", "Kiel", "Graz") + datensatz(kennung, 2, "abgeliefert") +
           datensatz(kennung, 3, "auftrag", "Graz", "Wien") + datensatz(kennung, 4, "abgebrochen") +
           datensatz(kennung, 5, "auftrag", "Wien", "M\xc3\xbcnchen") +
           datensatz(kennung, 6, "abgeliefert");
}

std::string zweiStroemeMitFremderZeile() {
    return fahrtenbuch() + "Hallo\n" + datensatz(kAndereKennung, 1, "abgebrochen");
}

std::string zeileVon(const std::string& inhalt, std::size_t zeile) {
    std::istringstream zeilen(inhalt);
    std::string text;
    for (std::size_t i = 0; i < zeile; ++i) std::getline(zeilen, text);
    return text;
}

// Line numbers count from 1 in the input. Every kept line gets a line feed, even a last one that
// had none.
std::string ohneZeilen(const std::string& inhalt, const std::vector<std::size_t>& zeilen) {
    std::istringstream eingabe(inhalt);
    std::string text, ergebnis;
    for (std::size_t i = 1; std::getline(eingabe, text); ++i) {
        if (std::find(zeilen.begin(), zeilen.end(), i) == zeilen.end()) ergebnis += text + "\n";
    }
    return ergebnis;
}

// Nur die Zeichen, die die Testdaten brauchen: ASCII und ue.
std::string alsWindows1252(std::string_view utf8) {
    std::string ergebnis;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // substr shortens itself at the end of the text, so a lone last byte is compared without
        // reading past it.
        if (utf8.substr(i, 2) == "\xc3\xbc") {
            ergebnis += '\xfc';
            ++i;
        } else {
            ergebnis += utf8[i];
        }
    }
    return ergebnis;
}

std::string alsUtf16(std::string_view utf8, bool grossesEnde, bool bom) {
    std::string ergebnis;
    // Splits one 16-bit unit: 0x004b becomes 4b 00, or 00 4b with grossesEnde. The mark 0xfeff
    // takes the same way, so its bytes show the order.
    const auto einheit = [&](unsigned wert) {
        const char hoch = static_cast<char>(wert >> 8), tief = static_cast<char>(wert & 0xff);
        ergebnis += grossesEnde ? hoch : tief;
        ergebnis += grossesEnde ? tief : hoch;
    };
    if (bom) einheit(0xfeff);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.substr(i, 2) == "\xc3\xbc") {
            einheit(0xfc);
            ++i;
        } else {
            // Without the cast a byte from 0x80 up could turn negative where char is signed, and
            // its high half would be wrong.
            einheit(static_cast<unsigned char>(utf8[i]));
        }
    }
    return ergebnis;
}

Lauf fahrtenbuchLauf(std::vector<std::string> argumente) {
    // The program name must come first, as in a real argv, and before the pointers are taken: an
    // insert afterwards would leave them dangling.
    argumente.insert(argumente.begin(), "fahrtenbuch");
    std::vector<const char*> argv;
    for (const auto& a : argumente) argv.push_back(a.c_str());
    std::ostringstream aus, fehler;
    const int rueckgabe =
        fahrtenbuchAusfuehren(static_cast<int>(argv.size()), argv.data(), aus, fehler);
    return {rueckgabe, aus.str(), fehler.str()};
}

std::vector<std::string> dateienMitEndung(const std::string& ordner, std::string_view endung) {
    std::vector<std::string> gefunden;
    for (const auto& eintrag : std::filesystem::directory_iterator(pfadAusUtf8(ordner))) {
        const std::string name = utf8AusPfad(eintrag.path().filename());
        // The length is checked first, because the unsigned difference would wrap around for a
        // name shorter than endung.
        if (name.size() >= endung.size() &&
            std::string_view(name).substr(name.size() - endung.size()) == endung)
            gefunden.push_back(utf8AusPfad(eintrag.path()));
    }
    // directory_iterator promises no order; sorting makes the result the same on each system.
    std::sort(gefunden.begin(), gefunden.end());
    return gefunden;
}

}  // namespace fuhrlog::test
