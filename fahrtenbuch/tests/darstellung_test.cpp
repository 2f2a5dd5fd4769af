#include <gtest/gtest.h>

#include <limits>

#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/html.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/tests/beispiel.h"

namespace fuhrlog {
namespace {

TEST(Zahlen, DeutscheSchreibweise) {
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{0}), "0");
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{999}), "999");
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{1000}), "1.000");
    EXPECT_EQ(ganzzahlDeutsch(std::int64_t{-1234567}), "-1.234.567");
    EXPECT_EQ(ganzzahlDeutsch(std::numeric_limits<std::uint64_t>::max()),
              "18.446.744.073.709.551.615");
    EXPECT_EQ(kommazahlDeutsch(6124.04, 1), "6.124,0");
    EXPECT_EQ(kommazahlDeutsch(-0.04, 1), "0,0");
    EXPECT_EQ(kommazahlDeutsch(-1234.5, 0), "-1.234");
    EXPECT_EQ(kommazahlDeutsch(999.96, 1), "1.000,0");
    EXPECT_EQ(betragDeutsch(185400005), "1.854.000,05");
    EXPECT_EQ(betragDeutsch(-7), "-0,07");
    EXPECT_EQ(betragDeutsch(std::numeric_limits<std::int64_t>::min()),
              "-92.233.720.368.547.758,08");
    EXPECT_EQ(dauerDeutsch(4310), "71 h 50 min");
    EXPECT_EQ(dauerDeutsch(5), "0 h 05 min");
    EXPECT_EQ(dauerDeutsch(-65), "-1 h 05 min");
}

TEST(Zahlen, KonsolenSicherEntschaerftSteuerzeichen) {
    // Dieselbe Regel wie im Log des Spiels (einzeilig); hier nur, dass sie auch gilt.
    EXPECT_EQ(konsolenSicher("K\xc3\xb6ln \x1b[2J\x07\x7f\n"),
              "K\xc3\xb6ln \\u001b[2J\\u0007\\u007f\\n");
}

TEST(Csv, FelderNachRfc4180) {
    EXPECT_EQ(csvFeld("Wien"), "Wien");
    EXPECT_EQ(csvFeld(""), "");
    EXPECT_EQ(csvFeld("A,B"), "\"A,B\"");
    EXPECT_EQ(csvFeld("sagt \"hallo\""), "\"sagt \"\"hallo\"\"\"");
    EXPECT_EQ(csvFeld("zwei\r\nZeilen"), "\"zwei\r\nZeilen\"");
    EXPECT_EQ(csvFeld("M\xc3\xbcnchen"), "M\xc3\xbcnchen");
    // Was wie eine Formel beginnt, bleibt in der Tabelle Text.
    EXPECT_EQ(csvFeld("=HYPERLINK(\"x\")"), "\"'=HYPERLINK(\"\"x\"\")\"");
    EXPECT_EQ(csvFeld("+49"), "'+49");
    EXPECT_EQ(csvFeld("-Ort"), "'-Ort");
    EXPECT_EQ(csvFeld("@summe"), "'@summe");
    EXPECT_EQ(csvFeld("Ort=1"), "Ort=1");
}

TEST(Csv, ZeileJeFahrtMitAllenSpalten) {
    Fahrt f;
    f.angenommen = "2026-03-14T08:15:30Z";
    f.von = "Hamburg";
    f.nach = "Wien, Ost";
    f.ladung = "Rohre";
    f.masseKg = -5;
    f.karte = "eut2/1.18";
    f.ausgang = Ausgang::abgeliefert;
    f.beendet = "2026-03-14T10:02:07Z";
    f.werte = {612.4, 431, 1854000, 2.5};
    std::string csv = csvKopf();
    csvZeileAnhaengen(csv, f);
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

struct Ausgewertet {
    Lesung lesung;
    Zusammenfassung zusammenfassung;
};

Ausgewertet auswerten(std::string_view inhalt) {
    Statistik statistik;
    Ausgewertet a;
    a.lesung = fahrtenLesen(inhalt, [&](const Fahrt& f) { statistik.aufnehmen(f); });
    a.zusammenfassung = statistik.ergebnis();
    return a;
}

TEST(Html, MaskiertJedenText) {
    EXPECT_EQ(htmlMaskieren("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(htmlMaskieren(std::string("a\0b\x1b\tc", 6)),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd\tc");
}

TEST(Html, BoeseTexteBleibenText) {
    const Ausgewertet a = auswerten(beispiel::imSpeicher(beispiel::halbesJahr(true)));
    const std::string html = htmlBericht({{"C:\\<b>ets2.jsonl", &a.lesung, &a.zusammenfassung}});
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("<b>ets2"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("C:\\&lt;b&gt;ets2.jsonl"), std::string::npos);
    // Nichts von aussen: keine Verweise, keine Quellen.
    for (const char* verweis :
         {"href=", "<link", "<iframe", "<object", "url(", "@import", "http://", "https://"}) {
        std::size_t stelle = html.find(verweis);
        // Die einzige Adresse ist der Namensraum von SVG, den kein Browser laedt.
        while (stelle != std::string::npos &&
               html.compare(stelle, 26, "http://www.w3.org/2000/svg") == 0) {
            stelle = html.find(verweis, stelle + 1);
        }
        EXPECT_EQ(stelle, std::string::npos) << verweis;
    }
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("Monate (UTC)"), std::string::npos);
}

TEST(Html, AbgelehntesFahrtenbuchIstAlsUnvollstaendigMarkiert) {
    std::string inhalt = beispiel::imSpeicher(beispiel::halbesJahr(false));
    inhalt.insert(inhalt.find('\n', inhalt.size() / 2) + 1, "kaputt\n");
    const Ausgewertet a = auswerten(inhalt);
    ASSERT_FALSE(a.lesung.brauchbar);
    const std::string html = htmlBericht({{"x.jsonl", &a.lesung, &a.zusammenfassung}});
    EXPECT_NE(html.find("class=\"warnung\"><b>Achtung:</b> Bericht unvollstaendig"),
              std::string::npos);
    EXPECT_NE(html.find("(kein gueltiges JSON-Objekt)"), std::string::npos);
}

TEST(Html, BalkenDiagrammSkaliertAuchNegativeWerte) {
    EXPECT_EQ(balkenDiagramm("leer", {}), "");
    const std::string svg = balkenDiagramm("t", {{"2026-01", 100, "100"}, {"2026-02", -50, "-50"}});
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    // Positiver Balken von oben bis zur Nulllinie, negativer darunter in anderer Farbe.
    EXPECT_NE(svg.find("height=\"129.3\" fill=\"#2f6fb0\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("fill=\"#c0523f\"><title>2026-02: -50</title>"), std::string::npos);
}

TEST(Text, PruefungUndBerichtNennenAblehnungMitStelle) {
    std::string inhalt = beispiel::imSpeicher(beispiel::halbesJahr(false));
    const std::size_t zweite = inhalt.find('\n') + 1;
    inhalt.insert(zweite, "{\"v\":2}\n");
    const Ausgewertet a = auswerten(inhalt);
    const std::string pruefung = pruefungText("x.jsonl", a.lesung);
    EXPECT_NE(pruefung.find("abgelehnt"), std::string::npos);
    EXPECT_NE(pruefung.find("Die Datei enthaelt eine vollstaendige, aber unbrauchbare Zeile "
                            "(Formatfassung 2 ist nicht diese (1))."),
              std::string::npos);
    EXPECT_NE(pruefung.find("Zeile 2, Byte " + std::to_string(zweite)), std::string::npos);
    const std::string bericht = berichtText("x.jsonl", a.lesung, a.zusammenfassung);
    EXPECT_NE(bericht.find("!! Bericht unvollstaendig"), std::string::npos);
    EXPECT_NE(bericht.find("nur die 1 Datensaetze davor"), std::string::npos);
    EXPECT_NE(bericht.find("noch offen              1"), std::string::npos) << bericht;
}

TEST(Text, BerichtZeigtSummenMonateUndRanglisten) {
    const Ausgewertet a = auswerten(beispiel::imSpeicher(beispiel::halbesJahr(false)));
    const std::string bericht = berichtText("x.jsonl", a.lesung, a.zusammenfassung);
    const Summen& g = a.zusammenfassung.gesamt;
    EXPECT_NE(bericht.find("angenommen              60"), std::string::npos) << bericht;
    EXPECT_NE(bericht.find("abgebrochen             " + std::to_string(g.abgebrochen)),
              std::string::npos);
    EXPECT_NE(bericht.find("Erloes                  " + betragDeutsch(g.erloesCents)),
              std::string::npos);
    EXPECT_NE(bericht.find("Monate (UTC)"), std::string::npos);
    EXPECT_NE(bericht.find("  2026-01 "), std::string::npos);
    EXPECT_NE(bericht.find("1. Hamburg \xe2\x86\x92 Wien"), std::string::npos);
    EXPECT_NE(bericht.find("1. Stahlrohre"), std::string::npos);
}

}  // namespace
}  // namespace fuhrlog
