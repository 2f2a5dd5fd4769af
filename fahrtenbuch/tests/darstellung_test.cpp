/*
 * Checks how numbers, CSV rows, the HTML report and the text output are rendered, mostly by
 * comparing with literal expected text. For whole reports the data runs from a generator in
 * beispiel through imSpeicher into auswerten, which reads the trips and sums them up; the result
 * goes to htmlBericht, berichtText or pruefungText. Tests for rejected logbooks first damage the
 * text at a known byte and then look for that place in the output. Time zones are passed in
 * explicitly, so the expected times do not depend on the machine.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>

#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/html.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "fahrtenbuch/tests/fester_versatz.h"

namespace fuhrlog {
namespace {

TEST(Zahlen, DeutscheSchreibweise) {
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{0}), "0");
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{999}), "999");
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{1000}), "1.000");
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{-1234567}), "-1.234.567");
    // This value has no signed 64-bit counterpart, so unsigned numbers must not be routed through
    // std::int64_t.
    EXPECT_EQ(ganzzahlDeutsch(std::numeric_limits<std::uint64_t>::max()),
              "18.446.744.073.709.551.615");
    EXPECT_EQ(kommazahlDeutsch(6124.04, 1), "6.124,0");
    // The value rounds to zero, and the minus sign has to go with it.
    EXPECT_EQ(kommazahlDeutsch(-0.04, 1), "0,0");
    // 1234.5 is exact in binary, a true tie; it goes to the even neighbour 1234 and not to 1235.
    EXPECT_EQ(kommazahlDeutsch(-1234.5, 0), "-1.234");
    // Rounding has to come before grouping: only the carry to 1000.0 creates the fourth digit that
    // needs a point.
    EXPECT_EQ(kommazahlDeutsch(999.96, 1), "1.000,0");
    // The amount is in cents: 1,854,000 whole units and 5 cents, which are padded to two digits.
    EXPECT_EQ(betragDeutsch(185400005), "1.854.000,05");
    // The whole part of -7 / 100 is 0 and has no sign, so the minus must come from the full
    // amount.
    EXPECT_EQ(betragDeutsch(-7), "-0,07");
    // The smallest value cannot be negated within std::int64_t; its magnitude fits only into an
    // unsigned type.
    EXPECT_EQ(betragDeutsch(std::numeric_limits<std::int64_t>::min()),
              "-92.233.720.368.547.758,08");
    // 71 * 60 = 4260 minutes, and 50 remain.
    EXPECT_EQ(dauerDeutsch(4310), "71 h 50 min");
    EXPECT_EQ(dauerDeutsch(5), "0 h 05 min");
    // The sign stands once in front; hours and minutes come from the magnitude 65, as 1 * 60 + 5.
    EXPECT_EQ(dauerDeutsch(-65), "-1 h 05 min");
}

// Printable UTF-8 such as the two bytes of the umlaut passes through, while ESC, BEL, DEL and the
// line feed become visible escapes.
TEST(Zahlen, KonsolenSicherEntschaerftSteuerzeichen) {
    // Dieselbe Regel wie im Log des Spiels (einzeilig); hier nur, dass sie auch gilt.
    EXPECT_EQ(konsolenSicher("K\xc3\xb6ln \x1b[2J\x07\x7f\n"),
              "K\xc3\xb6ln \\u001b[2J\\u0007\\u007f\\n");
}

// A field is quoted only if it contains a comma, a quote or a line break; other text, umlauts
// included, stays as it is.
TEST(Csv, FelderNachRfc4180) {
    EXPECT_EQ(csvFeld("Wien"), "Wien");
    EXPECT_EQ(csvFeld(""), "");
    EXPECT_EQ(csvFeld("A,B"), "\"A,B\"");
    // Two things happen here: the field is wrapped in quotes and each inner quote is doubled.
    EXPECT_EQ(csvFeld("sagt \"hallo\""), "\"sagt \"\"hallo\"\"\"");
    EXPECT_EQ(csvFeld("zwei\r\nZeilen"), "\"zwei\r\nZeilen\"");
    EXPECT_EQ(csvFeld("M\xc3\xbcnchen"), "M\xc3\xbcnchen");
}

// Was wie eine Formel beginnt, bleibt nur in der Tabelle Text; die CSV fuer Skripte traegt jeden
// Wert genau, sonst liesse sich "'-5+3" nicht von einem echten Namen unterscheiden.
TEST(Csv, FormelschutzNurInDerTabelle) {
    // The first case needs both rules at once, with the apostrophe inside the quotes. The last two
    // show that a leading apostrophe is not doubled and that an equals sign counts only at the
    // start.
    const struct {
        const char* wert;
        const char* skript;
        const char* tabelle;
    } faelle[] = {
        {"=HYPERLINK(\"x\")", "\"=HYPERLINK(\"\"x\"\")\"", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"-5+3", "-5+3", "'-5+3"},
        {"+49", "+49", "'+49"},
        {"@summe", "@summe", "'@summe"},
        {"'Ort", "'Ort", "'Ort"},
        {"Ort=1", "Ort=1", "Ort=1"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(csvFeld(fall.wert), fall.skript) << fall.wert;
        EXPECT_EQ(tabellenFeld(fall.wert), fall.tabelle) << fall.wert;
    }
}

TEST(Csv, ZeileJeFahrtMitAllenSpalten) {
    Fahrt f;
    f.angenommen = "2026-03-14T08:15:30Z";
    f.von = "Hamburg";
    f.nach = "Wien, Ost";
    f.ladung = "Rohre";
    // A negative mass is written as it is, neither clamped nor quoted.
    f.masseKg = -5;
    f.karte = "eut2/1.18";
    f.ausgang = Ausgang::abgeliefert;
    f.beendet = "2026-03-14T10:02:07Z";
    f.werte = {612.4, 431, 1854000, 2.5};
    // The header starts the string and each row is appended to it, so one comparison covers column
    // order, row order and the CRLF endings.
    std::string csv = csvKopf();
    csvZeileAnhaengen(csv, f);
    // A closing record without an order: its six order columns and its four value columns must be
    // empty rather than show default values such as 0.
    Fahrt ohne;
    ohne.mitAuftrag = false;
    ohne.ausgang = Ausgang::abgebrochen;
    ohne.beendet = "2026-03-15T00:00:00Z";
    csvZeileAnhaengen(csv, ohne);
    EXPECT_EQ(csv,
              "angenommen,von,nach,ladung,masseKg,karte,ergebnis,beendet,streckeKm,"
              "fahrzeitMinuten,erloesCents,schadenProzent\r\n"
              "2026-03-14T08:15:30Z,Hamburg,\"Wien, Ost\",Rohre,-5,eut2/1.18,abgeliefert,"
              "2026-03-14T10:02:07Z,612.4,431,1854000,2.5\r\n"
              ",,,,,,abgebrochen ohne Auftrag,2026-03-15T00:00:00Z,,,,\r\n");
}

// Shared by the report tests, so that months and times in their expected text are in UTC.
const UtcZone kUtc;

// The reports take pointers to both parts, so an object of this type has to live until the report
// has been built.
struct Ausgewertet {
    Lesung lesung;
    Zusammenfassung zusammenfassung;
};

Ausgewertet auswerten(std::string_view inhalt) {
    Statistik statistik;
    Ausgewertet a;
    // fahrtenLesen hands over the trips one at a time. The totals may be fetched only after it
    // returns, otherwise trips would be missing.
    a.lesung = fahrtenLesen(inhalt, [&](const Fahrt& f) { statistik.aufnehmen(f); });
    a.zusammenfassung = statistik.ergebnis();
    return a;
}

TEST(Html, MaskiertJedenText) {
    EXPECT_EQ(htmlMaskieren("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    // The explicit length 6 keeps the zero byte, at which a plain literal would end. NUL and ESC
    // turn into U+FFFD, while the tab stays.
    EXPECT_EQ(htmlMaskieren(std::string("a\0b\x1b\tc", 6)),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd\tc");
}

TEST(Html, BoeseTexteBleibenText) {
    // The hostile names come from the extra steps at the end of halbesJahr(true); the path given
    // below contains markup as well.
    const Ausgewertet a = auswerten(beispiel::imSpeicher(beispiel::halbesJahr(true)));
    const std::string html =
        htmlBericht({{"C:\\<b>ets2.jsonl", &a.lesung, &a.zusammenfassung}}, kUtc);
    // Das eine Skript des Programms steht zuletzt; davor darf keines stehen.
    EXPECT_EQ(html.find("<script"), html.rfind("<script>"));
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("<b>ets2"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("C:\\&lt;b&gt;ets2.jsonl"), std::string::npos);
    // Nichts von aussen: keine Verweise, keine Quellen.
    for (const char* verweis :
         {"href=", "<link", "<iframe", "<object", "url(", "@import", "http://", "https://"}) {
        // Walks through the occurrences and skips permitted ones. The loop ends at the first other
        // occurrence, which fails the test, or at npos.
        std::size_t stelle = html.find(verweis);
        // Die einzige Adresse ist der Namensraum von SVG, den kein Browser laedt; die einzigen
        // Verweise zeigen in die Seite.
        while (stelle != std::string::npos &&
               (html.compare(stelle, 26, "http://www.w3.org/2000/svg") == 0 ||
                html.compare(stelle, 7, "href=\"#") == 0)) {
            stelle = html.find(verweis, stelle + 1);
        }
        EXPECT_EQ(stelle, std::string::npos) << verweis;
    }
    // Guards the negative checks above: an empty report would satisfy those too, so the chart and
    // the months must really be there.
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find(">Monate</h3>"), std::string::npos);
}

TEST(Html, AbgelehntesFahrtenbuchIstAlsUnvollstaendigMarkiert) {
    std::string inhalt = beispiel::imSpeicher(beispiel::halbesJahr(false));
    // Looks for the first line end in the second half and inserts behind it. The line before stays
    // whole, and the bad text forms a line of its own.
    inhalt.insert(inhalt.find('\n', inhalt.size() / 2) + 1, "kaputt\n");
    const Ausgewertet a = auswerten(inhalt);
    ASSERT_FALSE(a.lesung.brauchbar);
    const std::string html = htmlBericht({{"x.jsonl", &a.lesung, &a.zusammenfassung}}, kUtc);
    EXPECT_NE(html.find("class=\"warnung\"><b>Achtung, Bericht unvollständig:</b>"),
              std::string::npos);
    // Die Meldung des Plug-ins woertlich, wie sie im Spiel-Log steht, sonst echte Umlaute.
    const std::size_t zitat = html.find(
        "„Die Datei enthaelt eine vollstaendige, aber "
        "unbrauchbare Zeile (kein gueltiges JSON-Objekt).");
    // Must stop the test here: with npos the substr call below would throw.
    ASSERT_NE(zitat, std::string::npos);
    // Cuts the quotation out, from its opening mark up to the closing one. The message keeps
    // spellings such as "enthaelt", which the following loop forbids in the rest of the report.
    const std::string ohneZitat = html.substr(0, zitat) + html.substr(html.find("“", zitat));
    for (const char* umschrieben :
         {"Datensaetze", "Auftraege", "Erloes", "Haeufigste", "unvollstaendig", "zaehlt",
          "Abbrueche", "spaeter", "naechsten", "Schluessel"}) {
        EXPECT_EQ(ohneZitat.find(umschrieben), std::string::npos) << umschrieben;
    }
    // The counterpart to the loop: the word must occur with its umlaut and not merely be absent in
    // the other spelling.
    EXPECT_NE(ohneZitat.find("Datensätze"), std::string::npos);
}

TEST(Html, BalkenDiagrammSkaliertAuchNegativeWerte) {
    // Without bars there is no empty frame but no output at all.
    EXPECT_EQ(balkenDiagramm("leer", {}, ""), "");
    const std::string svg =
        balkenDiagramm("t", {{"2026-01", 100, "100"}, {"2026-02", -50, "-50"}}, "");
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    // Positiver Balken von oben bis zur Nulllinie, negativer darunter in anderer Farbe.
    EXPECT_NE(svg.find("height=\"129.3\" fill=\"#2f6fb0\""), std::string::npos) << svg;
    // The title of a bar shows its label and the text passed along with it, not a number formatted
    // anew.
    EXPECT_NE(svg.find("fill=\"#c0523f\"><title>2026-02: -50</title>"), std::string::npos);
}

TEST(Text, PruefungUndBerichtNennenAblehnungMitStelle) {
    std::string inhalt = beispiel::imSpeicher(beispiel::halbesJahr(false));
    const std::size_t zweite = inhalt.find('\n') + 1;
    inhalt.insert(zweite, "{\"v\":2}\n");
    const Ausgewertet a = auswerten(inhalt);
    // The findings must be taken from the very bytes that were read, because the positions in
    // a.lesung refer to them.
    const std::string pruefung =
        pruefungText("x.jsonl", a.lesung, befundErheben(inhalt, a.lesung), kUtc);
    EXPECT_NE(pruefung.find("abgelehnt"), std::string::npos);
    EXPECT_NE(pruefung.find("Die Datei enthaelt eine vollstaendige, aber unbrauchbare Zeile "
                            "(Formatfassung 2 ist nicht diese (1))."),
              std::string::npos);
    EXPECT_NE(pruefung.find("Zeile 2, Byte " + std::to_string(zweite)), std::string::npos);
    const std::string bericht = berichtText("x.jsonl", a.lesung, a.zusammenfassung, kUtc);
    EXPECT_NE(bericht.find("!! Bericht unvollstaendig"), std::string::npos);
    EXPECT_NE(bericht.find("Ausgewertet ist nur der eine Datensatz davor."), std::string::npos);
    // Only the first order precedes the rejected line. Its closing record comes later and does not
    // count, so one trip is open.
    EXPECT_NE(bericht.find("noch offen              1"), std::string::npos) << bericht;
}

TEST(Text, BerichtZeigtSummenMonateUndRanglisten) {
    const Ausgewertet a = auswerten(beispiel::imSpeicher(beispiel::halbesJahr(false)));
    const std::string bericht = berichtText("x.jsonl", a.lesung, a.zusammenfassung, kUtc);
    const Summen& g = a.zusammenfassung.gesamt;
    EXPECT_NE(bericht.find("angenommen              60"), std::string::npos) << bericht;
    // The count is taken from the summary, so this checks that the report passes it on, not how it
    // was calculated.
    EXPECT_NE(bericht.find("abgebrochen             " + std::to_string(g.abgebrochen)),
              std::string::npos);
    EXPECT_NE(bericht.find("Erloes                  " + betragMitEinheit(g.erloesCents, "EUR")),
              std::string::npos);
    EXPECT_NE(bericht.find("Monate (UTC)"), std::string::npos);
    EXPECT_NE(bericht.find("  2026-01 "), std::string::npos);
    // Every third order of halbesJahr uses this route, at least 20 of 60, which puts it ahead of
    // the drawn pairs. The three bytes are the arrow U+2192.
    EXPECT_NE(bericht.find("1. Hamburg \xe2\x86\x92 Wien"), std::string::npos);
    EXPECT_NE(bericht.find("1. Stahlrohre"), std::string::npos);
}

// Eine Zone mit festem Abstand zu UTC, unabhaengig vom Rechner.
using test::FesterVersatz;

TEST(Zahlen, MehrzahlBetragUndDatum) {
    // Zero takes the plural; the singular is for 1 alone.
    EXPECT_EQ(mitZahl(0, "Ablieferung", "Ablieferungen"), "0 Ablieferungen");
    EXPECT_EQ(mitZahl(1, "Ablieferung", "Ablieferungen"), "1 Ablieferung");
    EXPECT_EQ(mitZahl(2, "Auftrag", "Auftraege"), "2 Auftraege");
    EXPECT_EQ(mitZahl(1000, "Byte", "Bytes"), "1.000 Bytes");
    // 1499600 cents are 14,996 units exactly, so the decimals are dropped instead of being written
    // as ",00".
    EXPECT_EQ(betragMitEinheit(1499600, "EUR"), "14.996 EUR");
    EXPECT_EQ(betragMitEinheit(-500, "$"), "-5 $");
    EXPECT_EQ(betragMitEinheit(1234, ""), "12,34");
    EXPECT_EQ(waehrungsKuerzel(waehrungDesSpiels("eut2")), "EUR");
    EXPECT_EQ(waehrungsKuerzel(waehrungDesSpiels("ats")), "USD");
    EXPECT_EQ(waehrungsKuerzel(waehrungDesSpiels("")), "");
    EXPECT_EQ(spielName("ats"), "American Truck Simulator");
    const FesterVersatz osten(60);
    // One hour of offset carries 23:05 past midnight, and day, month and year must all move along.
    EXPECT_EQ(zeitDeutsch("2026-12-31T23:05:00Z", osten), "01.01.2027 00:05");
    EXPECT_EQ(zeitDeutsch("2026-12-31T23:05:00Z", kUtc), "31.12.2026 23:05");
    // A time that cannot be read is shown unchanged, so the reader still sees what the logbook
    // contains.
    EXPECT_EQ(zeitDeutsch("irgendwann", osten), "irgendwann");
    EXPECT_EQ(zonenBeschreibung("2026-01-01T00:00:00Z", "2026-02-01T00:00:00Z", osten),
              "Ortszeit, UTC+1");
    EXPECT_EQ(zonenBeschreibung("2026-01-01T00:00:00Z", "2026-02-01T00:00:00Z", kUtc), "UTC");
}

TEST(Csv, TabelleFuerDeutscheTabellenkalkulationen) {
    Fahrt euro;
    // With the offset of one hour this becomes 00:15:30 on the next day, which shows that the date
    // is converted too.
    euro.angenommen = "2026-03-28T23:15:30Z";
    euro.von = "M\xc3\xbcnchen";
    // The table separates columns with semicolons, so here the semicolon is what forces quotes.
    euro.nach = "Wien; Ost";
    euro.ladung = "=1+1";
    euro.masseKg = 18250;
    euro.karte = "eut2/1.53";
    euro.ausgang = Ausgang::abgeliefert;
    euro.beendet = "2026-03-29T10:02:07Z";
    euro.werte = {612.4, 431, 1854000, 2.5};
    // Copies the first trip and changes only what matters: the game in karte selects the currency,
    // and 12345 cents keep their decimals as 123,45.
    Fahrt dollar = euro;
    dollar.karte = "ats/1.53";
    dollar.nach = "Reno";
    dollar.ladung = "Holz";
    dollar.werte = {100, 60, 12345, 0};
    Fahrt ohne;
    ohne.mitAuftrag = false;
    ohne.ausgang = Ausgang::abgebrochen;
    // An unreadable closing time is copied into its column, while the offset column beside it
    // stays empty.
    ohne.beendet = "kaputt";
    const FesterVersatz osten(60);
    // The header begins with the UTF-8 byte order mark, by which spreadsheet programs recognise
    // the encoding of the umlauts.
    std::string csv = tabellenKopf();
    tabellenZeileAnhaengen(csv, euro, osten);
    tabellenZeileAnhaengen(csv, dollar, osten);
    tabellenZeileAnhaengen(csv, ohne, osten);
    EXPECT_EQ(csv,
              "\xef\xbb\xbf"
              "Angenommen;Angenommen UTC-Versatz h;Von;Nach;Ladung;Masse kg;Spielfassung;Ergebnis;"
              "Beendet;Beendet UTC-Versatz h;Strecke km;Fahrzeit min;Erl\xc3\xb6s;W\xc3\xa4hrung;"
              "Schaden %\r\n"
              "2026-03-29 00:15:30;1;M\xc3\xbcnchen;\"Wien; Ost\";'=1+1;18250;eut2/1.53;"
              "abgeliefert;2026-03-29 11:02:07;1;612,4;431;18540;EUR;2,5\r\n"
              "2026-03-29 00:15:30;1;M\xc3\xbcnchen;Reno;Holz;18250;ats/1.53;abgeliefert;"
              "2026-03-29 11:02:07;1;100;60;123,45;USD;0\r\n"
              ";;;;;;;abgebrochen ohne Auftrag;kaputt;;;;;;\r\n");
}

// Wie Europe/Berlin am Ende der Sommerzeit 2026: bis 25.10. 01:00 UTC zwei Stunden vor UTC.
class OktoberZone final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        // At exactly 01:00 UTC the comparison is already false, so the new offset of 60 minutes
        // applies from that second on.
        const int minuten = sekunden < *zeitLesen("2026-10-25T01:00:00Z") ? 120 : 60;
        // Shifts the time and splits it as if it were UTC: 00:30 plus 120 minutes and 01:30 plus
        // 60 minutes both give 02:30.
        Ortszeit ort = utcZerlegen(sekunden + minuten * 60);
        // Has to be set afterwards, because utcZerlegen receives just the shifted seconds and
        // cannot know the offset.
        ort.versatzMinuten = minuten;
        return ort;
    }
};

// Zweimal 02:30 Ortszeit am 25.10.: erst der Versatz macht die Zeilen verschieden. Halbe und
// negative Stunden stehen mit Dezimalkomma.
TEST(Csv, TabelleNenntJeZeitIhrenVersatz) {
    const OktoberZone oktober;
    // 330 minutes are 5.5 hours and turn 01:30 into 07:00; -570 minutes are -9.5 hours and lead
    // back to 16:00 on the day before.
    const FesterVersatz indien(330), westen(-570);
    const struct {
        const char* zeit;
        // A reference, so that the overridden zerlegen is called. The zones are declared before
        // the table and outlive it.
        const Zeitzone& zone;
        const char* anfang;
    } faelle[] = {
        {"2026-10-25T00:30:00Z", oktober, "2026-10-25 02:30:00;2;"},
        {"2026-10-25T01:30:00Z", oktober, "2026-10-25 02:30:00;1;"},
        {"2026-10-25T01:30:00Z", kUtc, "2026-10-25 01:30:00;0;"},
        {"2026-10-25T01:30:00Z", indien, "2026-10-25 07:00:00;5,5;"},
        {"2026-10-25T01:30:00Z", westen, "2026-10-24 16:00:00;-9,5;"},
    };
    for (const auto& fall : faelle) {
        Fahrt fahrt;
        fahrt.angenommen = fall.zeit;
        std::string zeile;
        tabellenZeileAnhaengen(zeile, fahrt, fall.zone);
        // Compares the start of the row only, since the time and its offset are its first two
        // columns.
        EXPECT_EQ(zeile.rfind(fall.anfang, 0), 0u) << zeile;
    }
}

// Die schnelle Form der Brueche muss Zeichen fuer Zeichen schreiben, was {fmt} schreibt.
TEST(Csv, BruecheWieFmt) {
    // Chosen for the difficult forms: both zeros, sums with a binary remainder, and sizes at which
    // the output changes to an exponent.
    std::vector<double> werte = {0.0,     -0.0,  0.1,   0.3,       0.1 + 0.2, 535.6,
                                 1.9,     2.55,  -0.05, 100.0,     1e8,       1e12 + 0.01,
                                 9.99e12, 1e13,  1e15,  1e16,      1e-5,      -1e-300,
                                 123.456, 0.005, -12.5, 1.0 / 3.0, 2.675,     1e300};
    std::uint64_t zustand = 12345;
    for (int i = 0; i < 20000; ++i) {
        zustand = zustand * 6364136223846793005u + 1442695040888963407u;
        // The shift leaves 44 bits; subtracting 2^43 centres the range on zero, so about half of
        // the numbers are negative.
        const auto ganz = static_cast<std::int64_t>(zustand >> 20) - (std::int64_t{1} << 43);
        // Alternates between hundredths and thousandths; the next line adds smaller values with a
        // single decimal, between -9999.9 and 9999.9.
        werte.push_back(static_cast<double>(ganz) / (i % 2 == 0 ? 100 : 1000));
        werte.push_back(static_cast<double>(ganz % 100000) / 10);
    }
    for (const double wert : werte) {
        // Large enough: the shortest exact form of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308.
        char text[40];
        const std::string ist(text, kurzerBruch(text, wert));
        EXPECT_EQ(ist, fmt::format("{}", wert)) << wert;
    }
}

// Cent-Betraege unter zehn behalten ihre fuehrende Null, das Minus steht vor dem ganzen Betrag.
TEST(Csv, ErloesInGanzenEinheitenMitZweiStellen) {
    // The semicolons on both sides make sure that the whole field matches. They also show that a
    // negative amount gets no apostrophe, although text with a leading minus does.
    const std::pair<std::int64_t, std::string> faelle[] = {
        {1205, ";12,05;EUR;"}, {-5, ";-0,05;EUR;"}, {-1200, ";-12;EUR;"}, {99, ";0,99;EUR;"}};
    for (const auto& [cents, erwartet] : faelle) {
        Fahrt fahrt;
        fahrt.karte = "eut2/1.53";
        fahrt.ausgang = Ausgang::abgeliefert;
        fahrt.werte = {1, 1, cents, 0};
        std::string csv;
        tabellenZeileAnhaengen(csv, fahrt, FesterVersatz(0));
        EXPECT_NE(csv.find(erwartet), std::string::npos) << cents << ": " << csv;
    }
}

// Ein Byte ist, zwei Bytes sind: der Hinweis auf den abgerissenen Rest.
TEST(Text, RestHinweisInEinzahlUndMehrzahl) {
    // The complete text ends with a line feed, so whatever is appended starts a new line at byte
    // ganz.size(), counted from 0.
    const std::string ganz = beispiel::imSpeicher(beispiel::neunMonate());
    const std::pair<std::string, std::string> faelle[] = {
        {"{", "1 Byte ab Byte " + std::to_string(ganz.size()) + " ist kein vollstaendiger"},
        {"{\"", "2 Bytes ab Byte " + std::to_string(ganz.size()) + " sind kein vollstaendiger"},
    };
    for (const auto& [rest, erwartet] : faelle) {
        // The trips themselves do not matter here, so an empty callback is passed.
        const Lesung lesung = fahrtenLesen(ganz + rest, {});
        EXPECT_NE(restHinweis(lesung).find(erwartet), std::string::npos) << restHinweis(lesung);
    }
}

TEST(Html, TeilstricheSindRundUndSchliessenAllesEin) {
    EXPECT_EQ(teilstriche(0, 100), (std::vector<double>{0, 25, 50, 75, 100}));
    // 4.01 lies just above 4, so the marks go on to the next full step, 6.
    EXPECT_EQ(teilstriche(0, 4.01), (std::vector<double>{0, 2, 4, 6}));
    EXPECT_EQ(teilstriche(0, 761455), (std::vector<double>{0, 200000, 400000, 600000, 800000}));
    // A range without extent would give a step of zero; the axis from 0 to 1 takes its place.
    EXPECT_EQ(teilstriche(0, 0), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    for (const auto& [tief, hoch] : std::vector<std::pair<double, double>>{{0, 1},
                                                                           {0, 7},
                                                                           {-50, 100},
                                                                           {-3, 0},
                                                                           {0, 0.003},
                                                                           {0, 123456789},
                                                                           {-1e9, 1},
                                                                           {0, 99.9}}) {
        const std::vector<double> s = teilstriche(tief, hoch);
        // Stops the test before front() and back() are called on a list that might be empty.
        ASSERT_GE(s.size(), 3u) << tief << " " << hoch;
        EXPECT_LE(s.size(), 6u) << tief << " " << hoch;
        EXPECT_LE(s.front(), tief);
        EXPECT_GE(s.back(), hoch);
        // Compares exactly: the zero mark must not carry a rounding remainder, and it must be
        // present even if all values are negative, as in the range from -3 to 0.
        EXPECT_NE(std::find(s.begin(), s.end(), 0.0), s.end());
    }
    const std::string svg = balkenDiagramm("t", {{"Jan.", 761455, "x"}}, "\xe2\x82\xac");
    EXPECT_NE(svg.find(">800.000 \xe2\x82\xac</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">400.000 \xe2\x82\xac</text>"), std::string::npos);
    EXPECT_NE(svg.find(">0,25 km</text>"), balkenDiagramm("t", {{"a", 0, ""}}, "km").find("x"));
}

TEST(Html, TitelSpielFahrtenNeuesteZuerstMonatsregel) {
    const Ausgewertet a = auswerten(beispiel::imSpeicher(beispiel::halbesJahr(false)));
    // Keeps the three newest trips but goes on counting, which is where "3 von 60" comes from.
    LetzteFahrten letzte(3);
    // Reads a second, freshly generated text. It equals the first because the generator starts
    // from the same state each time.
    fahrtenLesen(beispiel::imSpeicher(beispiel::halbesJahr(false)),
                 [&](const Fahrt& f) { letzte.aufnehmen(f); });
    const std::vector<Fahrt> liste = letzte.neuesteZuerst();
    const std::string html = htmlBericht(
        {{"C:\\spiel\\ets2.jsonl", &a.lesung, &a.zusammenfassung, &liste, letzte.gesamt()}}, kUtc);
    EXPECT_NE(
        html.find("<h2>Euro Truck Simulator 2</h2>\n<p class=\"pfad\">C:\\spiel\\ets2.jsonl</p>"),
        std::string::npos);
    EXPECT_NE(html.find("Gezeigt sind die neuesten 3 von 60 Fahrten"), std::string::npos);
    // Neueste zuerst: die offene letzte Fahrt, dann die beiden davor.
    const std::size_t offen = html.find(zeitDeutsch(liste[0].angenommen, kUtc) + "</td>");
    // Orders of this generator are at least 51 hours apart, so the three times differ and each
    // points to its own row.
    const std::size_t zweite = html.find(zeitDeutsch(liste[1].angenommen, kUtc) + "</td>");
    const std::size_t dritte = html.find(zeitDeutsch(liste[2].angenommen, kUtc) + "</td>");
    ASSERT_NE(offen, std::string::npos);
    EXPECT_LT(offen, zweite);
    EXPECT_LT(zweite, dritte);
    // The newest trip is the last order of halbesJahr, the one without a closing step.
    EXPECT_EQ(liste[0].ausgang, Ausgang::offen);
    EXPECT_NE(html.find("<td class=\"offen\">offen</td>"), std::string::npos);
    EXPECT_NE(
        html.find("Ein Auftrag zählt im Monat seiner Annahme, eine Ablieferung oder ein "
                  "Abbruch mit Strecke, Fahrzeit, Erlös und Schaden im Monat des Abschlusses"),
        std::string::npos);
    EXPECT_NE(html.find(">Erlös je Monat in €</h3>"), std::string::npos);
    // The page shows the currency sign, whereas the text report writes EUR for the same amount.
    EXPECT_NE(html.find(betragMitEinheit(a.zusammenfassung.gesamt.erloesCents, "€")),
              std::string::npos);
}

TEST(Text, ZeilenAuszugMitMarke) {
    const struct {
        std::string_view zeile;
        // stelle counts bytes of the raw line, breite counts characters of the output.
        std::size_t stelle, breite;
        std::string_view text;
        // The column in the finished text. In the case with ESC, the six bytes before the position
        // become 1 + 2 + 1 + 2 + 1 + 6 = 13 characters.
        std::size_t spalte;
    } faelle[] = {
        {"{\"v\":1}", 0, 20, "{\"v\":1}", 0},
        {"{\"v\":1}", 5, 20, "{\"v\":1}", 5},
        {"{\"v\":1", 6, 20, "{\"v\":1", 6},  // hinter dem Ende
        {"a\tb\rc\x1b"
         "d",
         6, 20, "a\\tb\\rc\\u001bd", 13},
        {"M\xc3\xbcnchen\xfcx", 8, 20, "M\xc3\xbcnchen\\xFCx", 7},
        {"a\xc2\x9b"
         "b",
         3, 20, "a\\u009bb", 7},
        // Zwei Drittel vor der Stelle; "..." zaehlt nicht zur Breite.
        {"0123456789abcdefghij", 15, 9, "...9abcdefgh...", 9},
        {"0123456789abcdefghij", 1, 9, "012345678...", 1},
        {"0123456789abcdefghij", 19, 9, "...bcdefghij", 11},
    };
    for (const auto& f : faelle) {
        const Zeilenauszug a = zeilenAuszug(f.zeile, f.stelle, f.breite);
        EXPECT_EQ(a.text, f.text) << f.zeile;
        EXPECT_EQ(a.spalte, f.spalte) << f.zeile;
    }
}

TEST(Text, PruefungZeigtZeileMarkeUndHinweise) {
    std::string inhalt = beispiel::imSpeicher(beispiel::halbesJahr(false));
    // Finds the first München. Its two-byte umlaut is replaced by the single byte 0xFC, so the
    // broken byte lies at ue + 1 and the text becomes one byte shorter.
    const std::size_t ue = inhalt.find("M\xc3\xbcnchen");
    inhalt.replace(ue + 1, 2, "\xfc");
    // Steps behind the previous line feed. In the first line rfind would return npos, and adding 1
    // wraps to 0, which is right as well.
    const std::size_t anfang = inhalt.rfind('\n', ue) + 1;
    const Ausgewertet a = auswerten(inhalt);
    const std::string text =
        pruefungText("x.jsonl", a.lesung, befundErheben(inhalt, a.lesung), kUtc);
    EXPECT_NE(text.find("Stelle:                 Zeile " +
                        std::to_string(a.lesung.durchsicht.fehlerZeile) + ", Byte " +
                        std::to_string(ue + 1) + " (die Zeile beginnt bei Byte " +
                        std::to_string(anfang) + ")\n"),
              std::string::npos)
        << text;
    const std::size_t zeile = text.find("\n  Zeile:                  ");
    ASSERT_NE(zeile, std::string::npos) << text;
    // The mark has a line of its own directly below the excerpt, so the search continues from the
    // end of that excerpt.
    const std::size_t marke = text.find('\n', zeile + 1) + 1;
    const std::size_t ende = text.find('\n', marke);
    // Die Marke steht unter dem Byte, an dem das Plug-in die Zeile verwirft.
    const std::size_t byte = text.find("\\xFC", zeile) - (zeile + 1);
    // The whole line must consist of spaces and the mark. The byte distance equals the column only
    // as long as the excerpt holds nothing but ASCII before that place.
    EXPECT_EQ(text.substr(marke, ende - marke), std::string(byte, ' ') + "^") << text;
    EXPECT_NE(text.find("Hinweis:                1 Byte der Datei ist kein UTF-8, aber gueltiges "
                        "Windows-1252 (ANSI), zuerst Byte " +
                        std::to_string(ue + 1) + " (0xFC, in Windows-1252 \"\xc3\xbc\")."),
              std::string::npos)
        << text;
}

TEST(Befund, FensterUmDieStelleEinerLangenZeile) {
    // Eine Zeile von 100.000 Bytes, die erst am Ende scheitert: der Befund liest nur ein Stueck.
    const std::string lang = "{\"v\":1,\"sid\":\"" + std::string(100000, 'a') + "\"x}\n";
    const Lesung lesung = fahrtenLesen(lang, {});
    ASSERT_FALSE(lesung.brauchbar);
    const Befund b = befundErheben(lang, lesung);
    // The failure lies near the end of the line, so the window loses text in front but reaches the
    // line end behind.
    EXPECT_TRUE(b.vornGekuerzt);
    EXPECT_FALSE(b.hintenGekuerzt);
    // The window holds kBefundFenster bytes before the position, plus the two bytes "x}" from
    // there on.
    EXPECT_EQ(b.zeile.size(), kBefundFenster + 2);
    EXPECT_EQ(b.zeile.substr(b.stelleInZeile), "x}");
    const Zeilenauszug z =
        zeilenAuszug(b.zeile, b.stelleInZeile, 72, b.vornGekuerzt, b.hintenGekuerzt);
    // Was hinter der Stelle frei bleibt, geht an den Anfang: 72 Zeichen.
    EXPECT_EQ(z.text, "..." + std::string(69, 'a') + "\"x}");
    // Three dots, 69 letters and the quote come before it, so the column is 73 and still points at
    // the offending character.
    EXPECT_EQ(z.text.substr(z.spalte, 1), "x");
}

}  // namespace
}  // namespace fuhrlog
