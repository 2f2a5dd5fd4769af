// Der HTML-Bericht fuer lange Laufbahnen: Pruefsumme des Skripts, Datenblock aller Fahrten,
// Jahre statt Monaten, Inhalt, Fuss. Wie die Seite im Browser wirkt, prueft html_im_browser.py.
#include "fahrtenbuch/darstellung/html.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/darstellung/html_skript.h"
#include "fahrtenbuch/darstellung/pruefsumme.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "fahrtenbuch/tests/fester_versatz.h"

namespace fuhrlog {
namespace {

const UtcZone kUtc;

// Writes the high half of each byte first: 0xba gives 11 and 10, thus "ba". 32 bytes become 64
// lowercase digits, the form of the expected values below.
std::string hex(const std::array<std::uint8_t, 32>& summe) {
    static constexpr char kZiffern[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : summe) {
        text += kZiffern[b >> 4];
        text += kZiffern[b & 15];
    }
    return text;
}

TEST(Pruefsumme, Sha256UndBase64NachDenBekanntenWerten) {
    // Die Laengen um 56 und 64 Bytes fuellen den letzten Block verschieden auf.
    const struct {
        // A std::string, because the long inputs are built with a count. The padding needs one
        // byte and eight bytes of length: 55 + 1 + 8 = 64 just fits into one block, 56 already
        // needs a second.
        std::string eingabe;
        const char* summe;
    } faelle[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(1000, 'a'),
         "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(hex(sha256(fall.eingabe)), fall.summe) << fall.eingabe.size();
    }
    // Lengths 0 to 6 meet every remainder of a division by 3 at least twice: remainder 1 ends in
    // two equals signs, remainder 2 in one, remainder 0 in none.
    const std::pair<const char*, const char*> base[] = {{"", ""},
                                                        {"f", "Zg=="},
                                                        {"fo", "Zm8="},
                                                        {"foo", "Zm9v"},
                                                        {"foob", "Zm9vYg=="},
                                                        {"fooba", "Zm9vYmE="},
                                                        {"foobar", "Zm9vYmFy"}};
    for (const auto& [eingabe, text] : base) EXPECT_EQ(base64(eingabe), text) << eingabe;
    // The Base64 text is made from the 32 raw bytes, not from their hex digits: the first three,
    // ba 78 16, become "ungW".
    EXPECT_EQ(skriptPruefsumme("abc"), "sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

// Owns the results by value. The reports below receive pointers to lesung and zusammenfassung, so
// an Ausgewertet has to live until htmlBericht returns.
struct Ausgewertet {
    Lesung lesung;
    Zusammenfassung zusammenfassung;
    std::vector<Fahrt> fahrten;
};

// Feeds the statistics, the list and, if given, the data block in a single pass. Entry i of
// fahrten therefore belongs to row i of daten, which the comparisons below rely on.
Ausgewertet auswerten(const std::vector<beispiel::Schritt>& schritte,
                      FahrtenDaten* daten = nullptr) {
    Statistik statistik;
    Ausgewertet a;
    a.lesung = fahrtenLesen(beispiel::imSpeicher(schritte), [&](const Fahrt& f) {
        statistik.aufnehmen(f);
        a.fahrten.push_back(f);
        if (daten != nullptr) daten->aufnehmen(f);
    });
    // Taken after the reading has ended, since the statistics would otherwise lack the later
    // rides.
    a.zusammenfassung = statistik.ergebnis();
    return a;
}

// Das Skript zwischen dem letzten <script> und seinem </script>.
std::string_view eingebettetesSkript(std::string_view html) {
    // The data blocks carry attributes in their start tag and so do not match "<script>"; the 8 is
    // the length of that tag. The page must contain such an element, and the returned view points
    // into html, which has to outlive it.
    const std::size_t anfang = html.rfind("<script>") + 8;
    return html.substr(anfang, html.find("</script>", anfang) - anfang);
}

TEST(HtmlSkript, DiePolicyErlaubtGenauDasEingebetteteSkript) {
    const Ausgewertet a = auswerten(beispiel::halbesJahr(false));
    const std::string html = htmlBericht({{"x.jsonl", &a.lesung, &a.zusammenfassung}}, kUtc);
    const std::string_view skript = eingebettetesSkript(html);
    // An ASSERT, because the checksum and the searches below say something about the real script
    // only if exactly this text was cut out.
    ASSERT_EQ(skript, fahrtenSkript());
    // The closing quote and bracket belong to the searched text: a further source after the
    // checksum would make the search fail.
    const std::string policy = "default-src 'none'; style-src 'unsafe-inline'; script-src '" +
                               skriptPruefsumme(skript) + "'\">";
    EXPECT_NE(html.find(policy), std::string::npos);
    // Eine Policy, die ein um ein Byte anderes Skript erlaubte, passte nicht.
    std::string anders(skript);
    // Flips the lowest bit of the middle byte, so the length stays the same and only the content
    // differs.
    anders[anders.size() / 2] ^= 1;
    EXPECT_EQ(html.find(skriptPruefsumme(anders)), std::string::npos);
    // Das Skript setzt Namen nur als Text, nie als HTML.
    EXPECT_EQ(skript.find("innerHTML"), std::string_view::npos);
    // An HTML parser ends the element at the first closing script tag, even inside a string
    // literal of the script. Without any "</" that cannot happen early.
    EXPECT_EQ(skript.find("</"), std::string_view::npos);
}

TEST(HtmlDaten, TexteSindImSkriptelementHarmlosUndKommenGenauZurueck) {
    const struct {
        std::string text;
        const char* json;
    } faelle[] = {
        {"München", "\"München\""},
        {"</script><script>", "\"\\u003c/script\\u003e\\u003cscript\\u003e\""},
        {"<!--x-->", "\"\\u003c!--x--\\u003e\""},
        {"A&B \"C\" \\", "\"A\\u0026B \\\"C\\\" \\\\\""},
        {"a\xe2\x80\xa8"
         "b\xe2\x80\xa9",
         "\"a\\u2028b\\u2029\""},
        {std::string("\x01\n\x1f", 3), "\"\\u0001\\u000a\\u001f\""},
        // Andere Zeichen mit E2 vorn bleiben, auch ein abgeschnittenes am Ende.
        {"1\xe2\x86\x92"
         "2\xe2\x80",
         "\"1\xe2\x86\x92"
         "2\xe2\x80\""},
    };
    for (const auto& fall : faelle) {
        std::string json;
        jsonTextAnhaengen(json, fall.text);
        EXPECT_EQ(json, fall.json) << fall.text;
        // The text cut off after E2 80 is not valid UTF-8 and the JSON parser would throw, so for
        // it just the written form is compared. back() needs a character, so no empty text may
        // join the cases.
        if (fall.text.back() != '\x80') {
            EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), fall.text);
        }
    }
}

// Sommerzeit ab 2026-03-29T01:00:00Z, mitten in einem UTC-Tag.
class Sommerzeit final : public Zeitzone {
  public:
    static constexpr std::int64_t kWechsel = 1'774'746'000;
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        // The second of the change already counts as summer: 00:59:59 UTC shows 01:59:59, one
        // second later the clock shows 03:00:00. An offset determined once per UTC day would be
        // wrong for part of this day.
        const int versatz = sekunden < kWechsel ? 60 : 120;
        Ortszeit ort = utcZerlegen(sekunden + versatz * 60);
        ort.versatzMinuten = versatz;
        return ort;
    }
};

TEST(HtmlDaten, AlleFahrtenMitNamenZeitenUndZahlen) {
    const Sommerzeit zone;
    FahrtenDaten daten(zone);
    // Die Fahrten reichen ueber den Wechsel; zuletzt ein Abbruch ohne Auftrag davor.
    std::vector<beispiel::Schritt> schritte = beispiel::grenzfaelle();
    // Guards the test data: if the first ride lay after the change, the winter offset would not be
    // tested at all.
    ASSERT_LT(schritte.front().sekunden, Sommerzeit::kWechsel);
    // Placed 60 seconds after the last step so that it is read as the final ride; the last check
    // of the test looks at exactly this row.
    schritte.push_back(beispiel::abbruch(schritte.back().sekunden + 60));
    const Ausgewertet a = auswerten(schritte, &daten);
    ASSERT_GT(a.fahrten.size(), 10'000u);
    ASSERT_EQ(daten.anzahl(), a.fahrten.size());

    std::string block;
    daten.anhaengen(block, "€");
    // Without this character nothing in the block can close the script element around it.
    EXPECT_EQ(block.find('<'), std::string::npos);
    const nlohmann::json json = nlohmann::json::parse(block);
    EXPECT_EQ(json["waehrung"], "€");
    // The order matters: the lower two bits of column 9 are an index into this list.
    EXPECT_EQ(json["ergebnisse"],
              (nlohmann::json{"abgeliefert", "abgebrochen", "offen", "ohne Abschluss"}));
    const auto& namen = json["namen"];
    const auto& fahrten = json["fahrten"];
    ASSERT_EQ(fahrten.size(), a.fahrten.size());
    for (std::size_t i = 0; i < a.fahrten.size(); ++i) {
        const Fahrt& f = a.fahrten[i];
        // Columns as checked here: 0 is the time, 1 to 3 are positions in namen, 4 the mass, 5 the
        // distance, 7 the revenue in cents and 9 the result. A change to the column order has to
        // be followed here and in the script that reads them.
        const auto& zeile = fahrten[i];
        // A ride without an order has no time of acceptance, so its end stands in for it.
        const std::int64_t sekunden = *zeitLesen(f.mitAuftrag ? f.angenommen : f.beendet);
        // Column 0 counts local minutes since 1970: the offset is added before dividing, and
        // seconds are dropped. The moment of the change, 1'774'746'000, gives 29'579'100 minutes
        // plus 120, thus 29'579'220.
        ASSERT_EQ(zeile[0].get<std::int64_t>(),
                  (sekunden + zone.zerlegen(sekunden).versatzMinuten * 60) / 60)
            << i;
        if (f.mitAuftrag) {
            ASSERT_EQ(namen[zeile[1].get<std::size_t>()], f.von) << i;
            ASSERT_EQ(namen[zeile[2].get<std::size_t>()], f.nach) << i;
            ASSERT_EQ(namen[zeile[3].get<std::size_t>()], f.ladung) << i;
            ASSERT_EQ(zeile[4], f.masseKg);
        } else {
            // Missing values are null and not 0, which would point to the first name or look like
            // an empty load.
            ASSERT_TRUE(zeile[1].is_null() && zeile[4].is_null()) << i;
        }
        ASSERT_EQ(zeile[7].is_null(), !f.werte.erloesCents) << i;
        if (f.werte.erloesCents) {
            ASSERT_EQ(zeile[7], *f.werte.erloesCents);
        }
        if (f.werte.streckeKm) {
            ASSERT_EQ(zeile[5].get<double>(), *f.werte.streckeKm);
        }
        // The value packs two things: bits 0 and 1 hold the outcome, bit 2 with the value 4 marks
        // a ride without an order.
        const int ergebnis = zeile[9].get<int>();
        ASSERT_EQ(json["ergebnisse"][ergebnis & 3], ausgangText(f.ausgang)) << i;
        ASSERT_EQ((ergebnis & 4) != 0, !f.mitAuftrag) << i;
    }
    // Jeder Name nur einmal.
    EXPECT_LT(namen.size(), 20u);
    // 5 is 4 for the missing order plus 1 for "abgebrochen", the ride appended above.
    EXPECT_EQ(fahrten.back()[9], 5);
}

// Mehr Namen, als die Tabelle anfangs Plaetze hat: nach jedem Wachsen findet jeder Name seine
// alte Nummer wieder, auch der leere und solche, die sich nur am Ende unterscheiden.
TEST(HtmlDaten, VieleNamenJeEinmalInDerReihenfolgeIhresAuftretens) {
    const UtcZone zone;
    FahrtenDaten daten(zone);
    std::vector<std::string> erwartet = {""};
    for (int i = 0; i < 3000; ++i) erwartet.push_back("Ort " + std::to_string(i));
    std::vector<Fahrt> fahrten;
    for (std::size_t i = 0; i + 1 < erwartet.size(); ++i) {
        Fahrt f;
        f.angenommen = "2026-01-01T00:00:00Z";
        // Every round brings one new name through von, so the table has to grow while the rides
        // are being taken in.
        f.von = erwartet[i + 1];
        // Ein frueherer Name, also einer, der vor dem letzten Wachsen kam.
        f.nach = erwartet[i / 2];
        // The index is at most i + 1, so ladung never runs ahead of von. For i = 10 it is 70 % 12
        // = 10, for i = 2000 it is 14'000 % 2002 = 1988: the hits are scattered over old and
        // recent names.
        f.ladung = erwartet[(i * 7) % (i + 2)];
        daten.aufnehmen(f);
        fahrten.push_back(f);
    }
    std::string block;
    daten.anhaengen(block, "");
    const nlohmann::json json = nlohmann::json::parse(block);
    std::vector<std::string> reihenfolge;
    std::set<std::string> gesehen;
    // The expected order is derived from the rides, in the sequence von, nach, ladung, and not
    // from erwartet: the first ride already mentions entry 1 before entry 0. insert reports true
    // only for the first occurrence.
    for (const Fahrt& f : fahrten) {
        for (const std::string* name : {&f.von, &f.nach, &f.ladung}) {
            if (gesehen.insert(*name).second) reihenfolge.push_back(*name);
        }
    }
    EXPECT_EQ(json["namen"].get<std::vector<std::string>>(), reihenfolge);
    for (std::size_t i = 0; i < fahrten.size(); ++i) {
        // Checks the numbers in the rows as well, since a correct list of names would not reveal a
        // row pointing to a wrong entry after the table has grown.
        ASSERT_EQ(json["namen"][json["fahrten"][i][1].get<std::size_t>()], fahrten[i].von) << i;
        ASSERT_EQ(json["namen"][json["fahrten"][i][2].get<std::size_t>()], fahrten[i].nach) << i;
        ASSERT_EQ(json["namen"][json["fahrten"][i][3].get<std::size_t>()], fahrten[i].ladung) << i;
    }
}

TEST(HtmlDaten, ZahlenKommenGenauUndKurzZurueck) {
    const UtcZone zone;
    FahrtenDaten daten(zone);
    // Chosen for their digits: 0.1 + 0.2 needs 17 significant digits to come back exactly, and
    // 9007199254740993 lies just above 2^53 and is rounded to ...992 as a double before the test
    // even starts.
    const double werte[] = {0.0,  -0.0,        12.0, 321.5, -7.3,  0.1 + 0.2,
                            1e-7, 123456789.1, 1e15, 1e300, -2.05, 9007199254740993.0};
    for (const double wert : werte) {
        Fahrt f;
        f.angenommen = "2026-01-01T00:00:00Z";
        f.ausgang = Ausgang::abgeliefert;
        f.werte.streckeKm = wert;
        // JSON has no infinity, so column 8 has to become null; written out as text it would make
        // the whole block unreadable.
        f.werte.schadenProzent = std::numeric_limits<double>::infinity();
        daten.aufnehmen(f);
    }
    std::string block;
    daten.anhaengen(block, "");
    const nlohmann::json json = nlohmann::json::parse(block);
    for (std::size_t i = 0; i < std::size(werte); ++i) {
        // Compares without tolerance, so a single lost digit shows. The sign of -0.0 is not
        // covered, because -0.0 == 0.0 holds.
        EXPECT_EQ(json["fahrten"][i][5].get<double>(), werte[i]) << werte[i];
        EXPECT_TRUE(json["fahrten"][i][8].is_null());
    }
    // The commas on both sides show that no further digits follow: 321.5 stays short, and 12.0 is
    // written as 12 without a decimal point.
    EXPECT_NE(block.find(",321.5,"), std::string::npos);
    EXPECT_NE(block.find(",-7.3,"), std::string::npos);
    EXPECT_NE(block.find(",12,"), std::string::npos);
}

TEST(Html, FahrtenDaneben) {
    const Sommerzeit zone;
    FahrtenDaten daten(zone);
    const Ausgewertet a = auswerten(beispiel::grenzfaelle(), &daten);
    // The last five rides in reverse, so the newest comes first; this needs at least five rides in
    // the example.
    std::vector<Fahrt> neueste(a.fahrten.rbegin(), a.fahrten.rbegin() + 5);
    const std::string html = htmlBericht(
        {{"x.jsonl", &a.lesung, &a.zusammenfassung, &neueste, a.fahrten.size(), &daten}}, zone);
    // Die Zeilen stehen oben, vor allem Sichtbaren (so gehen sie schon beim Lesen in die Datei);
    // der Rest des Datenblocks steht vor der Tabelle, die das Skript ersetzt, und nennt die
    // Zeilen. Nichts in beiden beendet sie.
    const auto element = [&html](const std::string& anfang) {
        // Returns the position of the start tag and the content up to the next end tag. The view
        // points into html, which therefore must stay unchanged.
        const std::size_t block = html.find(anfang);
        EXPECT_NE(block, std::string::npos) << anfang;
        const std::size_t ende = html.find("</script>", block);
        return std::pair(block, std::string_view(html).substr(block + anfang.size(),
                                                              ende - block - anfang.size()));
    };
    const auto [zeilenStelle, zeilen] =
        element("<script type=\"application/json\" id=\"teil1-zeilen\">");
    const auto [metaStelle, meta] = element(
        "<script type=\"application/json\" data-fahrten=\"teil1-liste\" "
        "data-zeilen=\"teil1-zeilen\">");
    EXPECT_LT(zeilenStelle, html.find("<nav"));
    EXPECT_GT(html.find("<div id=\"teil1-liste\">"), metaStelle);
    for (const std::string_view inhalt : {zeilen, meta}) {
        EXPECT_EQ(inhalt.find("<"), std::string_view::npos);
    }
    // The rows form a complete JSON array of their own and are parsed without the other block.
    EXPECT_EQ(nlohmann::json::parse(zeilen).size(), a.fahrten.size());
    // The rows refer to names by position, so this list has to match the one in the undivided
    // block, which the lambda builds on the spot.
    EXPECT_EQ(nlohmann::json::parse(meta)["namen"], nlohmann::json::parse([&daten] {
                  std::string alles;
                  daten.anhaengen(alles, "€");
                  return alles;
              }())["namen"]);
    // The 5 is the length of neueste; the total is the number passed separately, since the
    // report's list does not hold all rides.
    EXPECT_NE(html.find("Gezeigt sind die neuesten 5 von " +
                        ganzzahlDeutsch(std::uint64_t{a.fahrten.size()}) + " Fahrten"),
              std::string::npos);
}

TEST(Html, LangeLaufbahnInJahrenDasNeuesteJahrOffen) {
    // 100.000 Datensaetze reichen ueber dreizehn Jahre, neun Monate nicht ueber eines.
    const Ausgewertet lang = auswerten(beispiel::vieleFahrten(100'000));
    const Ausgewertet kurz = auswerten(beispiel::neunMonate());
    const std::string html = htmlBericht({{"lang.jsonl", &lang.lesung, &lang.zusammenfassung},
                                          {"kurz.jsonl", &kurz.lesung, &kurz.zusammenfassung}},
                                         kUtc);
    const std::size_t anfang = html.find("<section id=\"teil1\">");
    const std::size_t zweiter = html.find("<section id=\"teil2\">");
    ASSERT_NE(zweiter, std::string::npos);
    // Cut down to the first logbook: the second one shows months, and a search through the whole
    // page would find its headings too.
    const std::string_view erster = std::string_view(html).substr(anfang, zweiter - anfang);
    EXPECT_NE(erster.find(">Erlös je Jahr in €</h3>"), std::string_view::npos);
    EXPECT_EQ(erster.find("Erlös je Monat"), std::string_view::npos);
    EXPECT_NE(html.find(">Erlös je Monat in €</h3>", zweiter), std::string::npos);
    // Je Jahr ein Balken, von 2026 bis 2039, und je Jahr ein aufklappbarer Teil.
    const auto& jahre = lang.zusammenfassung.jahre;
    // The years use the same row type as the months, so the field monat holds a bare year here.
    ASSERT_EQ(jahre.front().monat, "2026");
    ASSERT_EQ(jahre.back().monat, "2039");
    for (const Monatszeile& j : jahre) {
        EXPECT_NE(erster.find("<title>" + j.monat + ": "), std::string_view::npos) << j.monat;
        EXPECT_NE(erster.find("<summary><b>" + j.monat + "</b>"), std::string_view::npos);
    }
    // Das neueste Jahr oben und als einziges offen.
    EXPECT_NE(erster.find("<details open><summary><b>2039</b>"), std::string_view::npos);
    std::size_t offen = 0;
    for (std::size_t s = html.find("<details open>"); s != std::string::npos;
         s = html.find("<details open>", s + 1)) {
        ++offen;
    }
    // Counted over the whole page with its two logbooks: one open part for each, and in the first
    // one that is 2039.
    EXPECT_EQ(offen, 2u);
    EXPECT_NE(erster.find("<tr><th>Summe 2030</th>"), std::string_view::npos);
}

// Je eine abgelieferte Fahrt am 15. der genannten Monate seit Januar 2026 (0 ist Januar 2026).
std::vector<beispiel::Schritt> fahrtenInMonaten(const std::vector<int>& monate) {
    std::vector<beispiel::Schritt> schritte;
    for (const int m : monate) {
        Ortszeit t;
        // Months are counted on from January 2026: 3 is April 2026, 23 gives year 2026 + 1 and
        // month 12, 24 is January 2027 plus one year. The 15th keeps a shift by a time zone from
        // reaching another month.
        t.jahr = 2026 + m / 12;
        t.monat = m % 12 + 1;
        t.tag = 15;
        const std::int64_t s = kalenderSekunden(t);
        schritte.push_back(beispiel::auftrag(s, "Wien", "Linz", "Milch", 1000));
        schritte.push_back(beispiel::ablieferung(s + 3600, 180, 120, 50'000, 0));
    }
    return schritte;
}

TEST(Html, ZweiJahreInMonatenDarueberInJahrenLueckenAlsLeereBalken) {
    // The limit lies between the second and third case: 0 to 23 are 24 months and stay months, 0
    // to 24 are 25 and become years. The names include gaps such as Feb. 2026 or 2027, which have
    // no ride but still need a bar.
    const struct {
        std::vector<int> monate;
        std::vector<std::string> balken;
    } faelle[] = {
        {{0, 3}, {"Jan. 2026", "Feb. 2026", "März 2026", "Apr. 2026"}},
        {{0, 23}, {"Jan. 2026", "Juli 2026", "Dez. 2027"}},
        {{0, 24}, {"2026", "2027", "2028"}},
        {{0, 48}, {"2026", "2027", "2028", "2029", "2030"}},
    };
    for (const auto& fall : faelle) {
        const Ausgewertet a = auswerten(fahrtenInMonaten(fall.monate));
        const std::string html = htmlBericht({{"x.jsonl", &a.lesung, &a.zusammenfassung}}, kUtc);
        // The expected form is read from the first label: a year has four characters, a month
        // label has more.
        const bool jahre = fall.balken.front().size() == 4;
        EXPECT_NE(html.find(jahre ? ">Erlös je Jahr in €</h3>" : ">Erlös je Monat in €</h3>"),
                  std::string::npos)
            << fall.balken.front();
        for (const std::string& name : fall.balken) {
            EXPECT_NE(html.find("<title>" + name + ": "), std::string::npos) << name;
        }
    }
}

TEST(Html, InhaltOben) {
    const Ausgewertet a = auswerten(beispiel::neunMonate());
    const Ausgewertet b = auswerten(beispiel::neunMonate("ats/1.53"));
    const std::string html = htmlBericht({{"ets2.jsonl", &a.lesung, &a.zusammenfassung},
                                          {"ats.jsonl", &b.lesung, &b.zusammenfassung}},
                                         kUtc);
    const std::size_t nav = html.find("<nav aria-label=\"Inhalt\">");
    ASSERT_NE(nav, std::string::npos);
    EXPECT_LT(nav, html.find("<section"));
    EXPECT_NE(html.find("<a href=\"#teil1\"><b>Euro Truck Simulator 2</b></a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"#teil2\"><b>American Truck Simulator</b></a>"),
              std::string::npos);
    // Jeder Verweis oben hat sein Ziel.
    for (std::size_t s = html.find("href=\"#"); s != std::string::npos;
         s = html.find("href=\"#", s + 1)) {
        // Seven characters precede the name in href="#, so the id starts at s + 7 and runs to the
        // next quote.
        const std::size_t ende = html.find('"', s + 7);
        const std::string id = html.substr(s + 7, ende - s - 7);
        EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << id;
    }
}

// Drei Auftraege in ATS, der letzte offen; fast runde Meilen, von Hand umgerechnet.
std::vector<beispiel::Schritt> dreiInAts() {
    constexpr std::int64_t t = 1'770'000'000;  // 2026-02-02
    // Distances are in kilometres and amounts in cents: 500'000 and 1'000'000 make 15.000 $, 160.9
    // and 804.7 km make 965.6 km, and 120 and 60 minutes make 3 h 00 min. The last order has no
    // delivery and therefore does not enter these sums.
    return {beispiel::auftrag(t, "Reno", "Tucson", "Holz", 10'000, "ats/1.53"),
            beispiel::ablieferung(t + 3600, 160.9, 120, 500'000, 1),
            beispiel::auftrag(t + 7200, "Tucson", "Reno", "Stahl", 20'000, "ats/1.53"),
            beispiel::ablieferung(t + 9000, 804.7, 60, 1'000'000, 1),
            beispiel::auftrag(t + 10'000, "Reno", "Elko", "Milch", 16'192, "ats/1.53")};
}

// Im ganzen Abschnitt dieselben Einheiten: Kacheln, Diagramm, Monate, Tabelle der Fahrten, der
// offene Auftrag und was das Skript umrechnen soll.
TEST(Html, AtsInMeilenUndPfundMetrischInKmUndKg) {
    FahrtenDaten daten(kUtc);
    const Ausgewertet a = auswerten(dreiInAts(), &daten);
    const struct {
        bool metrisch;
        std::vector<std::string> da;
        // Texts that must not appear anywhere on the page; they catch a table or tile that was
        // left in the other unit.
        std::vector<std::string> nicht;
    } faelle[] = {
        // 965,6 km sind 599,996 mi, 15.000 $ darauf 25,0007 $/mi; 160,9 km 99,979 mi, 5.000 $
        // darauf 50,011 $/mi; 10.000 kg sind 22.046,2 lb, 16.192 kg 35.697,4 lb.
        {false,
         {"<span>Strecke</span><b>600,0 mi</b>", "<span>Erlös je mi</span><b>25,00 $/mi</b>",
          "<td>Holz</td><td>22.046 lb</td><td>100,0 mi</td>",
          "<td>Stahl</td><td>44.092 lb</td><td>500,0 mi</td>", "Milch, 35.697 lb, angenommen",
          "<h3>Strecke je Monat in mi</h3>", "<th>Strecke mi</th>", "<th>$/mi</th>",
          "<td>600,0</td><td>3 h 00 min</td><td>15.000 $</td><td>25,00</td>",
          "<tr><td>Reno → Tucson</td><td>1</td><td>5.000 $</td><td>100,0</td><td>50,01</td></tr>",
          "data-einheiten=\"meilen\""},
         {" km<", " kg<", "Strecke km"}},
        // 15.000 $ auf 965,6 km sind 15,534 $/km, 5.000 $ auf 160,9 km 31,075 $/km.
        {true,
         {"<span>Strecke</span><b>965,6 km</b>", "<span>Erlös je km</span><b>15,53 $/km</b>",
          "<td>Holz</td><td>10.000 kg</td><td>160,9 km</td>",
          "<td>Stahl</td><td>20.000 kg</td><td>804,7 km</td>", "Milch, 16.192 kg, angenommen",
          "<h3>Strecke je Monat in km</h3>", "<th>Strecke km</th>", "<th>$/km</th>",
          "<tr><td>Reno → Tucson</td><td>1</td><td>5.000 $</td><td>160,9</td><td>31,08</td></tr>"},
         {" mi<", " lb<", "data-einheiten="}},
    };
    for (const auto& fall : faelle) {
        // Both runs use the same a and daten, so the stored values stay metric and the unit is
        // chosen only when the page is written.
        const std::string html = htmlBericht(
            {{"ats.jsonl", &a.lesung, &a.zusammenfassung, &a.fahrten, a.fahrten.size(), &daten}},
            kUtc, {}, {fall.metrisch, ""});
        for (const std::string& text : fall.da) {
            EXPECT_NE(html.find(text), std::string::npos) << fall.metrisch << " " << text;
        }
        for (const std::string& text : fall.nicht) {
            EXPECT_EQ(html.find(text), std::string::npos) << fall.metrisch << " " << text;
        }
    }
}

// Die erste Zeile im Koerper der Tabelle nach der Ueberschrift mit dieser id.
std::string ersteZeile(const std::string& html, std::string_view id) {
    const std::size_t titel = html.find("<h3 id=\"" + std::string(id) + "\">");
    // A recognisable text in place of a row, so a missing table shows up clearly in the
    // comparison.
    if (titel == std::string::npos) return "(fehlt)";
    // The 8 skips "<tbody>" and the line break, so the result starts at "<tr>". It ends at the
    // next line break, which means a row must be written on a single line.
    const std::size_t anfang = html.find("<tbody>\n<tr>", titel) + 8;
    return html.substr(anfang, html.find('\n', anfang) - anfang);
}

// Namen aus dem Fahrtenbuch bleiben Text; Summen je Strecke und Ladung, die Spitzen mit der Zeit
// in der Zone des Berichts.
TEST(Html, ErtraegeUndBestenlisten) {
    constexpr std::int64_t t = 1'770'000'000;  // 2026-02-02 02:40 UTC
    const std::string linz = "<b>Linz</b>";
    const Ausgewertet a = auswerten({
        beispiel::auftrag(t, "Wien", linz, "Milch & Honig", 1000),
        beispiel::ablieferung(t + 3600, 300, 60, 3'000'000, 0),
        beispiel::auftrag(t + 7200, "Graz", "Wien", "Holz", 1000),
        beispiel::ablieferung(t + 10'800, 1000, 60, 2'000'000, 0),
        beispiel::auftrag(t + 14'400, "Wien", linz, "Holz", 1000),
        beispiel::ablieferung(t + 18'000, 200, 60, 1'500'000, 0),
    });
    // Two hours ahead of UTC. The lists below show the time of delivery: t + 3600 is 03:40 UTC and
    // appears as 05:40, t + 10'800 is 05:40 UTC and appears as 07:40.
    const test::FesterVersatz zone(120);
    const std::string html = htmlBericht({{"x.jsonl", &a.lesung, &a.zusammenfassung}}, zone);
    EXPECT_EQ(html.find(linz), std::string::npos);
    // Two rides with 30.000 € and 15.000 € on 300 and 200 km: 45.000 € on 500 km are 90,00 € per
    // km.
    EXPECT_EQ(ersteZeile(html, "teil1-strecken"),
              "<tr><td>Wien → &lt;b&gt;Linz&lt;/b&gt;</td><td>2</td><td>45.000 €</td>"
              "<td>500,0</td><td>90,00</td></tr>");
    // 35.000 EUR auf 1.200 km.
    EXPECT_EQ(ersteZeile(html, "teil1-ladungen"),
              "<tr><td>Holz</td><td>2</td><td>35.000 €</td><td>1.200,0</td><td>29,17</td></tr>");
    // The single rides rank differently from the sums: Milch & Honig has the best paid ride with
    // 30.000 €, although Holz leads by total revenue.
    EXPECT_EQ(ersteZeile(html, "teil1-bestbezahlt"),
              "<tr><td>02.02.2026 05:40</td><td>Wien → &lt;b&gt;Linz&lt;/b&gt;</td>"
              "<td>Milch &amp; Honig</td><td>30.000 €</td><td>300,0 km</td></tr>");
    EXPECT_EQ(ersteZeile(html, "teil1-laengste"),
              "<tr><td>02.02.2026 07:40</td><td>Graz → Wien</td><td>Holz</td><td>20.000 €</td>"
              "<td>1.000,0 km</td></tr>");
    for (const char* ziel : {"strecken", "ladungen", "bestbezahlt", "laengste"}) {
        EXPECT_NE(html.find("<a href=\"#teil1-" + std::string(ziel) + "\">"), std::string::npos)
            << ziel;
    }
    // Der Zeitraum steht oben, maskiert, und nur, wenn einer gilt.
    const std::string begrenzt = htmlBericht({{"x.jsonl", &a.lesung, &a.zusammenfassung}}, zone, {},
                                             {false, "Zeitraum: ab 02.02.2026 <x>"});
    EXPECT_NE(begrenzt.find("<p class=\"hinweis\">Zeitraum: ab 02.02.2026 &lt;x&gt;</p>\n<nav"),
              std::string::npos);
    // Looks at the page built first, for which no range text was given.
    EXPECT_EQ(html.find("Zeitraum:"), std::string::npos);
}

TEST(Html, FussMitZeitUndFassungKachelMitTagen) {
    Lesung lesung;
    Zusammenfassung z;
    // 2300 hours are 95 days of 24 hours, that is 2280, plus 20 hours; the 57 minutes are dropped
    // and do not round up the hour.
    z.gesamt.fahrzeitMinuten = 2300 * 60 + 57;
    z.monate.push_back({"2026-01", z.gesamt});
    z.jahre.push_back({"2026", z.gesamt});
    const std::string html =
        htmlBericht({{"x.jsonl", &lesung, &z}}, kUtc, {1'767'225'600 + 3600 + 120, "1.2.3"});
    EXPECT_NE(html.find("<footer class=\"klein\">Erstellt am 01.01.2026 01:02 (UTC) von "
                        "fahrtenbuch 1.2.3 aus dem Fahrtenbuch von fuhrlog.</footer>"),
              std::string::npos);
    EXPECT_NE(html.find("<span>Fahrzeit</span><b>95 Tage 20 h</b>"), std::string::npos);
    EXPECT_EQ(html.find("2.300 h"), std::string::npos);
    z.gesamt.fahrzeitMinuten = 99 * 60 + 59;
    // The month row holds its own copy of the sums, so the new driving time has to be entered
    // there again. With 99 h 59 min the tile still shows hours and minutes in place of days.
    z.monate[0].summen = z.gesamt;
    EXPECT_NE(htmlBericht({{"x.jsonl", &lesung, &z}}, kUtc)
                  .find("<span>Fahrzeit</span><b>99 h 59 min</b>"),
              std::string::npos);
}

}  // namespace
}  // namespace fuhrlog
