// Der reine Kern des Zuruecklesens: Ordner eines Pfades und Durchsicht von Bytes.
#include "protokoll/durchsicht.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "protokoll/auftragsschluessel.h"
#include "protokoll/pfad.h"

namespace fuhrlog {
namespace {

// The folder is what stands before the last separator, and a run of separators is dropped as a
// whole: "a/b\\\\/c" gives "a/b". A root keeps its separator, so "C:/x.jsonl" gives "C:/" and not
// "C:", and a bare file name gives an empty folder.
TEST(OrdnerTeil, BeideTrennerUndWurzelBleibt) {
    struct Fall {
        std::string pfad;
        std::string ordner;
    };
    const Fall faelle[] = {
        {"C:\\x.jsonl", "C:\\"},
        {"C:/x.jsonl", "C:/"},
        {"C:\\Users\\a\\.fuhrlog\\spiel\\ets2.jsonl", "C:\\Users\\a\\.fuhrlog\\spiel"},
        {"/x", "/"},
        {"/home/a/x", "/home/a"},
        {"a/b", "a"},
        {"a\\\\b", "a"},
        {"a//b", "a"},
        {"a\\b/c", "a\\b"},
        {"a/b\\\\/c", "a/b"},
        {"\\\\server\\freigabe\\x", "\\\\server\\freigabe"},
        {"ets2.jsonl", ""},
        {"", ""},
        // Die Wurzel ist ihr eigener Ordner; dort endet das Hinaufsteigen beim Anlegen.
        {"/", "/"},
        {"C:\\", "C:\\"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(ordnerTeil(fall.pfad), fall.ordner) << "Pfad: " << fall.pfad;
    }
}

// Drops the last byte without looking at it. The text must not be empty, because pop_back on an
// empty string is undefined. It works on its own copy, so the caller's line stays whole.
std::string ohneLf(std::string text) {
    text.pop_back();
    return text;
}

// With a one-digit seq the line is 57 bytes long including its line feed. The tests derive
// expected offsets from zeile(n).size(), so a change of this text moves them along.
std::string zeile(std::uint64_t seq) {
    return "{\"v\":1,\"sid\":\"s\",\"seq\":" + std::to_string(seq) +
           ",\"zeit\":\"z\",\"art\":\"abgebrochen\"}\n";
}

// The content is 57 bytes of record, 2 bytes of blank line, 57 bytes of record and a torn rest of
// 6 bytes. The message starts with a marker text to show that success leaves it alone.
TEST(Durchsehen, BeobachterSiehtJedenDatensatzMitZeileUndVersatz) {
    const std::string inhalt = zeile(1) + "\r\n" + zeile(2) + "{\"v\":1";
    std::vector<std::size_t> zeilen, versaetze;
    Durchsicht ergebnis;
    std::string fehler = "unberuehrt";
    ASSERT_TRUE(durchsehen(inhalt, ergebnis, fehler, [&](const GeleseneZeile& gelesen) {
        zeilen.push_back(gelesen.zeile);
        versaetze.push_back(gelesen.versatz);
        EXPECT_EQ(gelesen.felder.seq.ohneVorzeichen, gelesen.kopf.seq);
    }));
    EXPECT_EQ(fehler, "unberuehrt");
    EXPECT_EQ(zeilen, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(versaetze, (std::vector<std::size_t>{0, zeile(1).size() + 2}));
    EXPECT_EQ(ergebnis.datensaetze, 2u);
    // The rest without a line feed is left out: 122 - 6 = 116 bytes are complete.
    EXPECT_EQ(ergebnis.vollstaendigeLaenge, inhalt.size() - 6);
}

TEST(Durchsehen, AblehnungNenntZeileUndVersatzIhresAnfangs) {
    const std::string inhalt = zeile(1) + "\n" + zeile(3) + zeile(2) + zeile(4);
    Durchsicht ergebnis;
    std::string fehler;
    ASSERT_FALSE(durchsehen(inhalt, ergebnis, fehler));
    EXPECT_EQ(fehler, "Die laufende Nummer faellt zurueck (2 nach 3).");
    EXPECT_EQ(ergebnis.fehlerZeile, 4u);
    EXPECT_EQ(ergebnis.fehlerVersatz, zeile(1).size() + 1 + zeile(3).size());
}

// The text of von goes in unescaped, so callers must pass one that is valid inside a JSON string
// as it stands.
std::string auftrag(std::uint64_t seq, std::string_view von) {
    return "{\"v\":1,\"sid\":\"s\",\"seq\":" + std::to_string(seq) +
           ",\"zeit\":\"z\",\"art\":\"auftrag\",\"von\":\"" + std::string(von) +
           "\",\"nach\":\"b\",\"ladung\":\"c\",\"masseKg\":12.7,\"karte\":\"k\"}\n";
}

// Compares the ten result fields that the tests here rely on. The message is a separate output and
// has to be compared by the caller. A field added to Durchsicht must be added here too, or a
// difference between piece sizes would go unnoticed.
bool gleich(const Durchsicht& a, const Durchsicht& b) {
    return a.stromkennung == b.stromkennung && a.letzteNummer == b.letzteNummer &&
           a.offenerAuftrag == b.offenerAuftrag && a.datensaetze == b.datensaetze &&
           a.vollstaendigeLaenge == b.vollstaendigeLaenge && a.gelesen == b.gelesen &&
           a.fehlerZeile == b.fehlerZeile && a.fehlerVersatz == b.fehlerVersatz &&
           a.fehlerStelle == b.fehlerStelle && a.lesefehler == b.lesefehler;
}

// Eine Zeile, die ueber ein Stueck hinausgeht, liest der Parser im Fluss: jedes Urteil, jede
// Stelle und jeder Wert muss derselbe sein wie in einem Stueck.
TEST(Durchsehen, StueckgrenzenAendernNichts) {
    // 354 bytes with its line feed, longer than the largest fixed piece of 301 below, so it
    // crosses a border at each of those sizes. Its unknown art and extra field are accepted.
    const std::string lang =
        "{\"v\":1,\"sid\":\"s\",\"seq\":9,\"zeit\":\"z\",\"art\":\"x\",\"f\":\"" +
        std::string(300, 'a') + "\"}\n";
    // For refused content, stelle is the offset of the failing byte in the whole input: the x in
    // "falsches Zeichen" is at 57 + 7 = 64. "Feldfehler" is valid JSON with an unfit value, so
    // there the start of the line is expected. Usable cases leave stelle at 0 and it is not
    // checked. Strings holding a NUL are given their length, as they would otherwise end at it. A
    // rest is not judged: ohneLf(lang) carries number 9 after 10 and still does no harm.
    const struct {
        const char* name;
        std::string inhalt;
        bool brauchbar;
        std::size_t stelle;
    } faelle[] = {
        {"mit Rest", auftrag(1, "A") + zeile(2) + auftrag(3, "B") + "{\"v\":1,", true, 0},
        {"Leerzeilen und CR", zeile(1) + " \t\r\n\n" + zeile(2) + "\r\n" + lang, true, 0},
        {"BOM nach Leerraum", zeile(1) + " \xef\xbb\xbf" + zeile(2), false, zeile(1).size() + 1},
        {"BOM am Anfang", "\xef\xbb\xbf" + zeile(1) + lang, true, 0},
        {"NUL hinter dem Objekt", zeile(1) + ohneLf(zeile(2)) + std::string("\0x\n", 3), false,
         zeile(1).size() + zeile(2).size() - 1},
        {"NUL am Ende der Zeile", zeile(1) + ohneLf(zeile(2)) + std::string("\0\n", 2), false,
         zeile(1).size() + zeile(2).size() - 1},
        {"falsches Zeichen", zeile(1) + "{\"v\":1,x}\n", false, zeile(1).size() + 7},
        {"Rest mit NUL", zeile(1) + std::string("{\0", 2), true, 0},
        {"Rest mitten in einem langen Text", lang + zeile(10) + ohneLf(lang), true, 0},
        {"nur Leerraum als Rest", zeile(1) + "   ", true, 0},
        {"Feldfehler", lang + zeile(10) + "{\"v\":2}\n" + zeile(11), false,
         lang.size() + zeile(10).size()},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // This first run is the reference for the runs in pieces below, so its own verdict and
        // position are checked against the table first.
        Durchsicht ganz;
        std::string fehlerGanz;
        EXPECT_EQ(durchsehen(fall.inhalt, ganz, fehlerGanz), fall.brauchbar) << fehlerGanz;
        if (fall.brauchbar) {
            // The count of bytes read includes a torn rest, unlike vollstaendigeLaenge.
            EXPECT_EQ(ganz.gelesen, fall.inhalt.size());
        } else {
            EXPECT_EQ(ganz.fehlerStelle, fall.stelle);
        }
        for (const std::size_t stueck : {1u, 2u, 3u, 7u, 64u, 301u}) {
            Durchsicht teile;
            std::string fehlerTeile;
            EXPECT_EQ(durchsehen(fall.inhalt, teile, fehlerTeile, {}, stueck), fall.brauchbar)
                << stueck;
            EXPECT_TRUE(gleich(ganz, teile)) << stueck;
            EXPECT_EQ(fehlerGanz, fehlerTeile) << stueck;
        }
        // Eine Quelle, die weniger liefert als verlangt, ohne am Ende zu sein.
        for (const std::size_t hoechstens : {1u, 5u, 100u}) {
            // Asked for 64 bytes, this source may hand over just 1 or 5 and still report success.
            // The reader has to go on from the new offset and must not take a short count for the
            // end. Here the end shows as a count of 0, which copy returns when versatz equals the
            // size; for a larger versatz it would throw.
            const Lesefunktion knapp = [&](std::uint64_t versatz, char* puffer, std::size_t laenge,
                                           std::size_t& gelesen) {
                gelesen = fall.inhalt.copy(puffer, std::min(laenge, hoechstens), versatz);
                return true;
            };
            Durchsicht teile;
            std::string fehlerTeile;
            EXPECT_EQ(stueckweiseDurchsehen(knapp, teile, fehlerTeile, {}, 64), fall.brauchbar)
                << hoechstens;
            EXPECT_TRUE(gleich(ganz, teile)) << hoechstens;
            EXPECT_EQ(fehlerGanz, fehlerTeile) << hoechstens;
        }
    }
}

// Nach der groessten Nummer kaeme 0: die ganze Datei ist abgelehnt, an der Zeile mit ihr, auch
// hinter Leerzeilen und einem Rest. Ein Beobachter hat trotzdem jeden Datensatz gesehen.
TEST(Durchsehen, GroessteNummerLehntDieDateiAb) {
    // The largest value of 64 bits without a sign, so adding one would wrap to 0.
    const std::string groesste = zeile(18446744073709551615u);
    const std::string meldung =
        "Die laufende Nummer der Datei hat schon ihren groessten Wert (18446744073709551615). Es "
        "wird nichts geschrieben und nichts geaendert.";
    for (const std::string& dahinter :
         {std::string(), std::string("\n \r\n"), std::string("{\"v\":1,")}) {
        const std::string inhalt = zeile(1) + "\n" + groesste + dahinter;
        for (const std::size_t stueck : {std::size_t{1}, std::size_t{7}, inhalt.size()}) {
            SCOPED_TRACE(dahinter + " in Stuecken von " + std::to_string(stueck));
            Durchsicht ergebnis;
            std::string fehler;
            // Counts the observer's calls: both records arrive, the one with the largest number
            // included, although the result is a refusal.
            std::size_t gesehen = 0;
            EXPECT_FALSE(durchsehen(
                inhalt, ergebnis, fehler, [&](const GeleseneZeile&) { ++gesehen; }, stueck));
            EXPECT_EQ(fehler, meldung);
            EXPECT_EQ(gesehen, 2u);
            EXPECT_EQ(ergebnis.datensaetze, 2u);
            EXPECT_EQ(ergebnis.fehlerZeile, 3u);
            // The refusal points at the start of the line with the largest number, 57 + 1 = 58,
            // and not at the end of the input, where blank lines or a rest may still follow.
            EXPECT_EQ(ergebnis.fehlerVersatz, zeile(1).size() + 1);
            EXPECT_EQ(ergebnis.fehlerStelle, zeile(1).size() + 1);
            EXPECT_FALSE(ergebnis.lesefehler);
        }
    }
    // One below the largest value is still accepted, because one more number can follow it.
    Durchsicht ergebnis;
    std::string fehler;
    EXPECT_TRUE(durchsehen(zeile(18446744073709551614u), ergebnis, fehler)) << fehler;
}

TEST(Durchsehen, LesefehlerLaesstDieMeldungUnberuehrt) {
    const std::string inhalt = zeile(1) + zeile(2);
    // The piece size below is 57 + 3 = 60 bytes, so the first read brings the first record and 3
    // bytes of the second. The failure of the second read therefore strikes in the middle of a
    // line, after a record has already been taken.
    std::size_t aufrufe = 0;
    const Lesefunktion lesen = [&](std::uint64_t versatz, char* puffer, std::size_t laenge,
                                   std::size_t& gelesen) {
        if (++aufrufe == 2) return false;
        gelesen = inhalt.copy(puffer, laenge, versatz);
        return true;
    };
    Durchsicht ergebnis;
    std::string fehler = "unberuehrt";
    EXPECT_FALSE(stueckweiseDurchsehen(lesen, ergebnis, fehler, {}, zeile(1).size() + 3));
    // A false result has two meanings, and lesefehler tells them apart. On a read error the
    // message keeps its old text, so a caller must check lesefehler before showing it.
    EXPECT_TRUE(ergebnis.lesefehler);
    EXPECT_EQ(fehler, "unberuehrt");
}

// Eine Quelle, die mehr Bytes meldet als Platz war, ist kaputt: Lesefehler, nie ein Blick hinter
// das Stueck.
TEST(Durchsehen, QuelleMitZuVielenBytesIstEinLesefehler) {
    const std::string inhalt = zeile(1) + zeile(2);
    const Lesefunktion zuviel = [&](std::uint64_t versatz, char* puffer, std::size_t laenge,
                                    std::size_t& gelesen) {
        // The first read is honest; later ones report one byte more than was copied. A full piece
        // of 16 bytes is thus reported as 17, while the buffer itself is not overrun.
        gelesen = inhalt.copy(puffer, laenge, versatz) + (versatz > 0 ? 1 : 0);
        return true;
    };
    Durchsicht ergebnis;
    std::string fehler = "unberuehrt";
    EXPECT_FALSE(stueckweiseDurchsehen(zuviel, ergebnis, fehler, {}, 16));
    EXPECT_TRUE(ergebnis.lesefehler);
    EXPECT_EQ(fehler, "unberuehrt");
}

// Wird die Datei kuerzer, waehrend eine lange Zeile im Fluss gelesen wird, kommt ihr
// Zeilenvorschub nie: sie ist ein abgerissener Rest wie jeder andere.
TEST(Durchsehen, LangeZeileOhneEndeBeimZweitenLesenIstRest) {
    const std::string lang =
        "{\"v\":1,\"sid\":\"s\",\"seq\":2,\"zeit\":\"z\",\"art\":\"x\",\"f\":\"" +
        std::string(300, 'a') + "\"}\n";
    const std::string inhalt = zeile(1) + lang;
    bool geschrumpft = false;
    const Lesefunktion schrumpfend = [&](std::uint64_t versatz, char* puffer, std::size_t laenge,
                                         std::size_t& gelesen) {
        // Before the change the source ends at 57 + 354 = 411 bytes, afterwards at 57 + 100 = 157,
        // in the middle of the long line.
        const std::size_t ende = geschrumpft ? zeile(1).size() + 100 : inhalt.size();
        // The comparison has to come before the subtraction: both values are unsigned, so ende -
        // versatz would wrap to a huge length once versatz lies behind the new end.
        gelesen =
            versatz < ende ? inhalt.copy(puffer, std::min(laenge, ende - versatz), versatz) : 0;
        // Hat der Leser den Zeilenvorschub einmal gesehen, ist die Datei danach kuerzer.
        if (versatz + gelesen == inhalt.size()) geschrumpft = true;
        return true;
    };
    Durchsicht ergebnis;
    std::string fehler;
    EXPECT_TRUE(stueckweiseDurchsehen(schrumpfend, ergebnis, fehler, {}, 64)) << fehler;
    // Makes sure that the source really shrank during the run; without that the values below would
    // say nothing about this case.
    ASSERT_TRUE(geschrumpft);
    // The long line no longer counts as a record: complete are the 57 bytes of the first line,
    // read are the 157 bytes that were left.
    EXPECT_EQ(ergebnis.datensaetze, 1u);
    EXPECT_EQ(ergebnis.vollstaendigeLaenge, zeile(1).size());
    EXPECT_EQ(ergebnis.gelesen, zeile(1).size() + 100);
}

// Auftraege genau in der Gestalt des Schreibers liest die Durchsicht erst am Ende, und nur den
// letzten offenen; seine Zeile muss dafuer jedes neue Stueck ueberstehen, auch wenn danach nur
// noch Zeilen kommen, die den vollen Weg gehen, oder die Datei abgelehnt wird.
TEST(Durchsehen, OffenerAuftragDesSchreibersUeberStueckgrenzen) {
    // The escaped quotes in ladung and the negative mass make sure that the late reading decodes
    // the line fully and does not merely copy its bytes.
    const auto schreiberAuftrag = [](std::uint64_t seq, std::string_view von) {
        return "{\"v\":1,\"sid\":\"5c0e9a17b2d43f68\",\"seq\":" + std::to_string(seq) +
               ",\"zeit\":\"2026-03-14T08:15:30Z\",\"art\":\"auftrag\",\"von\":\"" +
               std::string(von) +
               "\",\"nach\":\"Wien\",\"ladung\":\"Bier \\\"Pils\\\"\",\"masseKg\":-18250,"
               "\"karte\":\"eut2/1.18\"}\n";
    };
    const auto schreiberAbbruch = [](std::uint64_t seq) {
        return "{\"v\":1,\"sid\":\"5c0e9a17b2d43f68\",\"seq\":" + std::to_string(seq) +
               ",\"zeit\":\"2026-03-14T08:15:30Z\",\"art\":\"abgebrochen\"}\n";
    };
    // Eine Art, die der Schreiber nie schreibt, und Leerraum: der volle Weg, der Auftrag bleibt.
    const auto fremd = [](std::uint64_t seq) {
        return "{\"v\":1, \"sid\":\"5c0e9a17b2d43f68\",\"seq\":" + std::to_string(seq) +
               ",\"zeit\":\"z\",\"art\":\"x\"}\r\n";
    };
    // Jobs 1 and 3 are closed by the records 2 and 4, job 5 stays open. Its key must be the one in
    // the result, not that of an earlier job.
    std::string vorn = schreiberAuftrag(1, "Hamburg") + schreiberAbbruch(2) +
                       schreiberAuftrag(3, "Göteborg") + schreiberAbbruch(4) +
                       schreiberAuftrag(5, "Łódź") + "\n";
    // Mehr als ein Stueck hinter dem Auftrag, also mindestens ein neues.
    for (std::uint64_t seq = 6; seq <= 15; ++seq) vorn += fremd(seq);
    // Built from the decoded texts, with plain quotes around Pils, as the key holds raw text.
    const std::string schluessel =
        auftragsSchluesselBilden("Łódź", "Wien", "Bier \"Pils\"", -18250, "eut2/1.18");
    // In "abgelehnt dahinter" the cancellation carries number 3 after 15 and is refused. Had it
    // taken effect before the check of its number, job 5 would no longer be open. The last case
    // refuses an empty object, which lacks the required fields.
    const struct {
        const char* name;
        std::string inhalt;
        bool brauchbar;
    } faelle[] = {
        {"angenommen", vorn + "{\"v\":1,", true},
        {"abgelehnt dahinter", vorn + schreiberAbbruch(3), false},
        {"abgelehnt ohne Rest", vorn + "{}\n", false},
    };
    for (const auto& fall : faelle) {
        // The ten foreign lines behind the job take 4 * 64 + 6 * 65 = 646 bytes, more than the
        // largest fixed piece of 500. Only the last size holds everything at once.
        for (const std::size_t stueck : {std::size_t{1}, std::size_t{230}, std::size_t{300},
                                         std::size_t{500}, fall.inhalt.size()}) {
            SCOPED_TRACE(std::string(fall.name) + " in Stuecken von " + std::to_string(stueck));
            Durchsicht ergebnis;
            std::string fehler;
            EXPECT_EQ(durchsehen(fall.inhalt, ergebnis, fehler, {}, stueck), fall.brauchbar)
                << fehler;
            EXPECT_EQ(ergebnis.offenerAuftrag, schluessel);
            EXPECT_EQ(ergebnis.stromkennung, "5c0e9a17b2d43f68");
            // 15 is the last accepted number in all three cases; the refused 3 must not replace
            // it.
            EXPECT_EQ(ergebnis.letzteNummer, 15u);
        }
    }
}

// Ein abgelehnter Auftrag, dessen erste Felder noch gelesen wurden, aendert den offenen davor
// nicht, ob dieser den Blick ohne Kopie nahm oder den vollen Weg.
TEST(Durchsehen, AbgelehnterAuftragLaesstDenOffenenDavor) {
    const std::string schreiber =
        "{\"v\":1,\"sid\":\"s\",\"seq\":1,\"zeit\":\"z\",\"art\":\"auftrag\",\"von\":\"A\","
        "\"nach\":\"B\",\"ladung\":\"C\",\"masseKg\":5,\"karte\":\"k\"}\n";
    // Differs from the line above by a single space after the first comma. That is enough to leave
    // the writer's form and send the line through the parser.
    const std::string voll =
        "{\"v\":1, \"sid\":\"s\",\"seq\":1,\"zeit\":\"z\",\"art\":\"auftrag\",\"von\":\"A\","
        "\"nach\":\"B\",\"ladung\":\"C\",\"masseKg\":5,\"karte\":\"k\"}\n";
    // Number 2 and von are fine, the failure comes with the 7 where nach needs a text. By then "X"
    // has been read and must not get into the key of the open job.
    const std::string kaputt =
        "{\"v\":1,\"sid\":\"s\",\"seq\":2,\"zeit\":\"z\",\"art\":\"auftrag\",\"von\":\"X\","
        "\"nach\":7}\n";
    const std::string schluessel = auftragsSchluesselBilden("A", "B", "C", 5, "k");
    for (const std::string& erste : {schreiber, voll}) {
        SCOPED_TRACE(erste);
        Durchsicht ergebnis;
        std::string fehler;
        EXPECT_FALSE(durchsehen(erste + kaputt, ergebnis, fehler));
        EXPECT_EQ(ergebnis.fehlerZeile, 2u);
        EXPECT_EQ(ergebnis.offenerAuftrag, schluessel);
    }
}

// Beide Beobachter sehen bei jeder Stueckgroesse fuer jede Zeile genau die Felder, die zeileLesen
// aus ihr liest: Zeilen des Schreibers (mit Maskierungen, negativen Zahlen, jeder Art nach
// einer anderen, damit kein Feld der vorigen stehen bleibt) wie Zeilen des vollen Wegs.
TEST(Durchsehen, BeobachterSehenDieFelderJederZeile) {
    const std::string kopf = "{\"v\":1,\"sid\":\"5c0e9a17b2d43f68\",\"seq\":";
    // The numbers sit at the edges of their types: the smallest signed 64-bit value in the second
    // line, the largest unsigned one in the fifth. The third line carries no fields of its own, so
    // a value left over from the second would show up there.
    const std::vector<std::string> zeilen = {
        kopf +
            "1,\"zeit\":\"2026-03-14T08:15:30Z\",\"art\":\"auftrag\",\"von\":"
            "\"A\\tB\\\"C\\u001f\\\\\","
            "\"nach\":\"Łódź\",\"ladung\":\"\",\"masseKg\":-18250,\"karte\":\"eut2\\r\\n\"}",
        kopf +
            "2,\"zeit\":\"2026-03-14T09:00:00Z\",\"art\":\"abgeliefert\",\"streckeKm\":-0.5,"
            "\"fahrzeitMinuten\":0,\"erloesCents\":-9223372036854775808,\"schadenProzent\":99.9}",
        kopf + "3,\"zeit\":\"z\",\"art\":\"abgebrochen\"}",
        // Leerraum: der volle Weg, mit einem Feld, das der Schreiber nie schreibt.
        kopf + "4, \"zeit\":\"z\\u00e9\",\"art\":\"auftrag\",\"von\":\"x\",\"masseKg\":1e3}",
        kopf +
            "5,\"zeit\":\"z\",\"art\":\"abgeliefert\",\"streckeKm\":12345678901234.5,"
            "\"fahrzeitMinuten\":18446744073709551615,\"erloesCents\":7,\"schadenProzent\":0.0}",
    };
    std::string inhalt;
    std::vector<Zeilenfelder> erwartet;
    // The lines are kept without a line feed, because zeileLesen takes a line without it; the
    // joined input adds it. What zeileLesen returns is the yardstick for both observers.
    for (const std::string& z : zeilen) {
        inhalt += z + "\n";
        Zeilenfelder felder;
        Zeilenkopf kopfFelder;
        std::string grund;
        std::size_t stelle = 0;
        ASSERT_TRUE(zeileLesen(z, felder, kopfFelder, grund, stelle)) << grund;
        erwartet.push_back(felder);
    }
    // A few values are checked against literals, since an error shared by zeileLesen and the
    // observers would not show in the comparison between them.
    EXPECT_EQ(erwartet[0].von.text, "A\tB\"C\x1f\\");
    EXPECT_EQ(erwartet[0].karte.text, "eut2\r\n");
    EXPECT_EQ(erwartet[1].erloesCents.mitVorzeichen, std::numeric_limits<std::int64_t>::min());
    for (const std::size_t stueck :
         {std::size_t{1}, std::size_t{7}, std::size_t{64}, inhalt.size()}) {
        SCOPED_TRACE("Stuecke von " + std::to_string(stueck));
        std::vector<Zeilenfelder> gelesen;
        std::vector<Zeilenfelder> gesehen;
        std::vector<std::string> arten;
        Durchsicht ergebnis;
        std::string fehler;
        ASSERT_TRUE(durchsehen(
            inhalt, ergebnis, fehler, [&](const GeleseneZeile& z) { gelesen.push_back(z.felder); },
            stueck))
            << fehler;
        ASSERT_TRUE(sichten(
            inhalt, ergebnis, fehler,
            [&](const GeseheneZeile& z) {
                // A fresh element per record keeps values of the line before out of the copy. It
                // is added first, so gesehen.size() is already the number of the current record;
                // seq and line number both run from 1 to 5 and must equal it.
                gesehen.emplace_back();
                uebernehmen(z.felder, gesehen.back());
                arten.emplace_back(z.kopf.art);
                EXPECT_EQ(z.kopf.sid, "5c0e9a17b2d43f68");
                EXPECT_EQ(z.kopf.seq, gesehen.size());
                EXPECT_EQ(z.zeile, gesehen.size());
            },
            stueck))
            << fehler;
        // Comparing whole vectors also covers count and order: a record skipped or reported twice
        // at some piece size would fail here.
        EXPECT_EQ(gelesen, erwartet);
        EXPECT_EQ(gesehen, erwartet);
        EXPECT_EQ(arten, (std::vector<std::string>{"auftrag", "abgeliefert", "abgebrochen",
                                                   "auftrag", "abgeliefert"}));
    }
}

}  // namespace
}  // namespace fuhrlog
