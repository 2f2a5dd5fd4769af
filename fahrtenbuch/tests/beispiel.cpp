/*
 * Builds repeatable lists of logbook steps and sends them through Protokoll, either into a file or
 * into a string. The generators draw from a Wuerfel of their own and return steps in ascending
 * time, in which a closing step belongs to the order before it. schreiben replays such a list: it
 * sets the shared clock gUhrzeit to the time of the step, then calls the write method that fits
 * its kind. Because that clock is one plain global, two logbooks must not be written from
 * different threads at once.
 */
#include "fahrtenbuch/tests/beispiel.h"

#include <algorithm>
#include <memory>

#include "protokoll/protokoll.h"
#include "protokoll/senke.h"
#include "tests/hilfen/speichersenke.h"

namespace fuhrlog::beispiel {

namespace {

// Die Uhr des Protokolls ist ein blosser Funktionszeiger; die Zeit kommt daher von hier.
std::int64_t gUhrzeit = 0;
std::int64_t uhrzeit() {
    return gUhrzeit;
}

// Gleichmaessig verteilte, aber feste Zahlen.
class Wuerfel {
  public:
    // Returns a number from 0 to bis - 1; bis must not be 0, since it is the divisor of the
    // remainder.
    std::uint32_t naechste(std::uint32_t bis) {
        // Unsigned arithmetic wraps modulo 2^64, which is well defined and part of the method.
        zustand_ = zustand_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, because the low bits of such a generator repeat after
        // short periods.
        return static_cast<std::uint32_t>(zustand_ >> 33) % bis;
    }

  private:
    // A fixed start value: each new Wuerfel runs through the same states, so calling a generator
    // twice gives equal steps. Tests rely on that when they read the same logbook a second time.
    std::uint64_t zustand_ = 42;
};

constexpr std::int64_t kJanuar2026 = 1'767'225'600;  // 2026-01-01T00:00:00Z
constexpr std::int64_t kStunde = 3600;

}  // namespace

// Fills just the fields that schreiben passes on for an order; distance, driving time, revenue and
// damage keep their zero defaults.
Schritt auftrag(std::int64_t sekunden, std::string von, std::string nach, std::string ladung,
                std::int64_t masseKg, std::string karte) {
    Schritt schritt;
    schritt.art = Art::auftrag;
    schritt.sekunden = sekunden;
    schritt.von = std::move(von);
    schritt.nach = std::move(nach);
    schritt.ladung = std::move(ladung);
    schritt.masseKg = masseKg;
    schritt.karte = std::move(karte);
    return schritt;
}

// Carries no route or cargo. What was delivered follows from the order that precedes this step in
// the list.
Schritt ablieferung(std::int64_t sekunden, double streckeKm, std::int64_t fahrzeitMinuten,
                    std::int64_t erloesCents, double schadenProzent) {
    Schritt schritt;
    schritt.art = Art::abgeliefert;
    schritt.sekunden = sekunden;
    schritt.streckeKm = streckeKm;
    schritt.fahrzeitMinuten = fahrzeitMinuten;
    schritt.erloesCents = erloesCents;
    schritt.schadenProzent = schadenProzent;
    return schritt;
}

Schritt abbruch(std::int64_t sekunden) {
    Schritt schritt;
    schritt.art = Art::abgebrochen;
    schritt.sekunden = sekunden;
    return schritt;
}

// Ueber ein Fahrtenbuch mit der Uhr uhrzeit, die jeder Schritt stellt.
bool schreiben(Protokoll& protokoll, const std::vector<Schritt>& schritte, std::string& fehler) {
    for (const Schritt& s : schritte) {
        // Must happen before the write call, since Protokoll can get the time only through the
        // function pointer uhrzeit.
        gUhrzeit = s.sekunden;
        bool geschrieben = false;
        switch (s.art) {
            case Art::auftrag:
                geschrieben =
                    protokoll.schreibeAuftrag(s.von, s.nach, s.ladung, s.masseKg, s.karte, fehler);
                break;
            case Art::abgeliefert:
                geschrieben = protokoll.schreibeAblieferung(
                    s.streckeKm, s.fahrzeitMinuten, s.erloesCents, s.schadenProzent, fehler);
                break;
            case Art::abgebrochen:
                geschrieben = protokoll.schreibeAbbruch(fehler);
                break;
        }
        // Stops at the first failure and leaves the message in fehler; steps written before it are
        // not taken back.
        if (!geschrieben) return false;
    }
    return true;
}

bool dateiSchreiben(const std::string& pfad, const std::vector<Schritt>& schritte,
                    std::string& fehler) {
    Protokoll protokoll(&uhrzeit);
    if (!protokoll.oeffnen(pfad, fehler)) return false;
    // The result is kept in a variable so that the logbook is also closed when a step failed.
    const bool geschrieben = schreiben(protokoll, schritte, fehler);
    protokoll.schliessen();
    return geschrieben;
}

std::string imSpeicher(const std::vector<Schritt>& schritte) {
    // Declared before protokoll and therefore destroyed after it: the sink that protokoll owns
    // writes into this string.
    std::string inhalt;
    Protokoll protokoll(&uhrzeit);
    protokoll.fortsetzen(std::make_unique<test::SpeicherSenke>(inhalt), "5c0e9a17b2d43f68", 0);
    std::string fehler;
    schreiben(protokoll, schritte, fehler);
    return inhalt;
}

// Produces 60 orders: 5 are aborted, 54 delivered and the last stays open. With mitBoesenTexten
// there are 61 orders and 55 deliveries.
std::vector<Schritt> halbesJahr(bool mitBoesenTexten) {
    const char* orte[] = {"Hamburg", "Berlin", "München", "Wien",    "Praha",
                          "Kraków",  "Lyon",   "Calais",  "Göteborg"};
    const char* ladungen[] = {"Stahlrohre",   "Kühlware",    "Holzbalken",
                              "Baumaschinen", "Chemikalien", "Äpfel & Birnen"};
    Wuerfel wuerfel;
    std::vector<Schritt> schritte;
    std::int64_t zeit = kJanuar2026 + 8 * 3600;
    for (int i = 0; i < 60; ++i) {
        const auto von = wuerfel.naechste(9);
        // The added 1 to 8 modulo 9 can never lead back to von. For von = 7 and a draw of 3 it is
        // 11 % 9 = 2.
        const auto nach = (von + 1 + wuerfel.naechste(8)) % 9;
        // Zwei Strecken und eine Ladung sollen vorn stehen.
        const bool stamm = i % 3 == 0;
        schritte.push_back(auftrag(zeit, stamm ? "Hamburg" : orte[von], stamm ? "Wien" : orte[nach],
                                   stamm ? "Stahlrohre" : ladungen[wuerfel.naechste(6)],
                                   8000 + wuerfel.naechste(16000)));
        zeit += 3600 * (3 + wuerfel.naechste(6));
        // True for i = 7, 18, 29, 40 and 51. At i = 59 neither branch applies, so that order has
        // no closing step.
        if (i % 11 == 7) {
            schritte.push_back(abbruch(zeit));
        } else if (i != 59) {
            const double strecke = 150 + wuerfel.naechste(12000) / 10.0;
            // Both casts cut off fractions. For 200.5 km the time is 180 minutes and the revenue
            // 6215 whole euros, stored as 621500 cents.
            schritte.push_back(ablieferung(zeit, strecke, static_cast<std::int64_t>(strecke * 0.9),
                                           static_cast<std::int64_t>(strecke * 31) * 100,
                                           wuerfel.naechste(60) / 10.0));
        }
        // A pause of 48 to 71 hours; with the 3 to 8 hours of driving, 60 rounds fill roughly half
        // a year.
        zeit += 3600 * 24 * 2 + 3600 * wuerfel.naechste(24);
    }
    if (mitBoesenTexten) {
        // Eine abgelieferte Fahrt mehr, und der offene Auftrag am Ende traegt die boesen Namen.
        Schritt offen = schritte.back();
        schritte.pop_back();
        // The inserted trip lies two hours and one hour before the open order. The pause ahead of
        // that order is at least 48 hours, so the times still ascend.
        schritte.push_back(
            auftrag(offen.sekunden - 7200, "Z\xc3\xbcrich", "Gen\xc3\xa8ve", "K\xc3\xa4se", 900));
        schritte.push_back(ablieferung(offen.sekunden - 3600, 12.5, 30, 99, 0));
        offen.von = "<script>alert(\"x\")</script>";
        offen.nach = "A&B, \"C\"\r\nD";
        offen.ladung = "<img src=x onerror=alert(1)>";
        schritte.push_back(offen);
    }
    return schritte;
}

std::vector<Schritt> neunMonate(const std::string& karte) {
    const char* europa[] = {"Hamburg", "Berlin", "München",  "Wien",   "Praha",      "Kraków",
                            "Lyon",    "Calais", "Göteborg", "Zürich", "Düsseldorf", "Łódź"};
    const char* amerika[] = {"Sacramento", "Reno",        "Las Vegas", "Phoenix",
                             "Tucson",     "Portland",    "Seattle",   "Salt Lake City",
                             "Denver",     "Albuquerque", "El Paso",   "San José"};
    // rfind with position 0 can match at the very start only, so this is a prefix test that does
    // not search the rest of the text.
    const bool inAmerika = karte.rfind("ats/", 0) == 0;
    // Both lists must keep 12 entries, because the draws below use 12 as a fixed bound for either
    // one.
    const char* const* orte = inAmerika ? amerika : europa;
    const char* ladungen[] = {"Stahlrohre",  "Kühlware", "Holzbalken",     "Baumaschinen",
                              "Chemikalien", "Möbel",    "Äpfel & Birnen", "Papierrollen"};
    Wuerfel wuerfel;
    std::vector<Schritt> schritte;
    // Montag, 2. Februar 2026, bis Ende Oktober: beide Wechsel der Sommerzeit liegen darin.
    std::int64_t zeit = kJanuar2026 + 32 * 24 * kStunde + 7 * kStunde;
    for (int i = 0; i < 200; ++i) {
        const auto von = wuerfel.naechste(12);
        const auto nach = (von + 1 + wuerfel.naechste(11)) % 12;
        // Every fourth order repeats one route and cargo: Hamburg to München, or Sacramento to Las
        // Vegas.
        const bool stamm = i % 4 == 0;
        schritte.push_back(auftrag(zeit, stamm ? orte[0] : orte[von], stamm ? orte[2] : orte[nach],
                                   stamm ? "Stahlrohre" : ladungen[wuerfel.naechste(8)],
                                   4000 + wuerfel.naechste(20000), karte));
        zeit += kStunde * (2 + wuerfel.naechste(7)) + 60 * wuerfel.naechste(60);
        // Leaves before a closing step is added, so order number 200 remains open.
        if (i == 199) break;
        // Aborts 15 orders. The values 30, 97 and 164 meet neither this condition nor the next one
        // and get no closing step; that leaves 181 deliveries.
        if (i % 13 == 5) {
            schritte.push_back(abbruch(zeit));
        } else if (i % 67 != 30) {
            const double strecke = 120 + wuerfel.naechste(14000) / 10.0;
            schritte.push_back(ablieferung(
                zeit, strecke,
                static_cast<std::int64_t>(strecke * (0.8 + wuerfel.naechste(30) / 100.0)),
                static_cast<std::int64_t>(strecke * (28 + wuerfel.naechste(18))) * 100,
                wuerfel.naechste(70) / 10.0));
        }
        // Ein neuer Auftrag ohne Abschluss davor bei i % 67 == 30.
        zeit += kStunde * (12 + wuerfel.naechste(30));
    }
    return schritte;
}

// Returns exactly datensaetze steps. An odd count ends with an open order, and 0 gives an empty
// list.
std::vector<Schritt> vieleFahrten(std::size_t datensaetze) {
    const char* orte[] = {"Hamburg", "Berlin", "München", "Wien", "Praha", "Kraków", "Lyon"};
    const char* ladungen[] = {"Stahlrohre", "Kühlware", "Holzbalken", "Baumaschinen"};
    Wuerfel wuerfel;
    std::vector<Schritt> schritte;
    schritte.reserve(datensaetze);
    std::int64_t zeit = kJanuar2026;
    while (schritte.size() < datensaetze) {
        zeit += 600 + wuerfel.naechste(7200);
        // Each round adds one step, so the parity of the size alone decides between order and
        // closing step.
        if (schritte.size() % 2 == 0) {
            schritte.push_back(auftrag(zeit, orte[wuerfel.naechste(7)], orte[wuerfel.naechste(7)],
                                       ladungen[wuerfel.naechste(4)],
                                       1000 + wuerfel.naechste(20000)));
        } else if (wuerfel.naechste(10) == 0) {
            schritte.push_back(abbruch(zeit));
        } else {
            schritte.push_back(ablieferung(zeit, wuerfel.naechste(20000) / 10.0,
                                           wuerfel.naechste(900), wuerfel.naechste(50'000) * 100,
                                           wuerfel.naechste(100) / 10.0));
        }
    }
    return schritte;
}

std::vector<Schritt> grenzfaelle() {
    std::vector<Schritt> schritte = vieleFahrten(20'000);
    // back() needs a non-empty list. The even count of 20,000 also means that the last step closes
    // its order.
    std::int64_t zeit = schritte.back().sekunden + kStunde;
    // Appends a delivered trip and moves zeit on by three hours, so the next order starts two
    // hours after this delivery.
    const auto fahrt = [&](std::string von, std::string nach, std::string ladung) {
        schritte.push_back(auftrag(zeit, std::move(von), std::move(nach), std::move(ladung), 1234));
        schritte.push_back(ablieferung(zeit + kStunde, 321.5, 250, 987'600, 1.5));
        zeit += 3 * kStunde;
    };
    fahrt("</script><script>alert(1)</script>", "<!--<script>", "Zeile\u2028Trenner\u2029");
    fahrt("<img src=x onerror=alert(1)>", "A&B \"C\"", std::string(5000, 'W'));
    return schritte;
}

std::vector<Schritt> laufbahn(const std::string& karte) {
    const bool inAmerika = karte.rfind("ats/", 0) == 0;
    const char* europa[] = {"Hamburg", "München", "Wien", "Kraków", "Lyon", "Göteborg"};
    const char* amerika[] = {"Sacramento", "Reno", "Las Vegas", "Tucson", "Denver", "San José"};
    const char* const* orte = inAmerika ? amerika : europa;
    const char* ladungen[] = {"Stahlrohre", "Kühlware", "Holzbalken", "Äpfel & Birnen"};
    // Ablieferungen an den Raendern der Berliner Zeit: Silvester 23:30Z ist schon 2026, der
    // 31. Maerz 22:30Z schon April, und je zwei Zeitpunkte um beide Wechsel der Sommerzeit.
    const std::int64_t raender[] = {
        kJanuar2026 - 1800,                       // 2025-12-31T23:30:00Z
        kJanuar2026 + 87 * 24 * kStunde + 1800,   // 2026-03-29T00:30:00Z
        kJanuar2026 + 87 * 24 * kStunde + 5400,   // 2026-03-29T01:30:00Z
        kJanuar2026 + 89 * 24 * kStunde + 81000,  // 2026-03-31T22:30:00Z
        kJanuar2026 + 297 * 24 * kStunde + 1800,  // 2026-10-25T00:30:00Z
        kJanuar2026 + 297 * 24 * kStunde + 5400,  // 2026-10-25T01:30:00Z
    };
    Wuerfel wuerfel;
    // Starts with the six fixed times; the loop below adds drawn ones until there are 40.
    std::vector<std::int64_t> ziele(std::begin(raender), std::end(raender));
    // Von November 2025 bis Anfang 2027 etwa alle zwei Wochen eine Fahrt.
    for (std::int64_t zeit = kJanuar2026 - 61 * 24 * kStunde + 8 * kStunde; ziele.size() < 40;) {
        zeit += 24 * kStunde * (9 + wuerfel.naechste(8)) + kStunde * wuerfel.naechste(12);
        // Drawn times fall on full hours, the fixed ones on half past. They therefore never
        // coincide and lie at least 30 minutes apart.
        ziele.push_back(zeit);
    }
    // The fixed times come first in the vector but belong between the drawn ones; the loop below
    // needs ascending ends.
    std::sort(ziele.begin(), ziele.end());
    std::vector<Schritt> schritte;
    std::int64_t frei = ziele.front() - 24 * kStunde;
    for (std::size_t i = 0; i < ziele.size(); ++i) {
        const std::int64_t ende = ziele[i];
        const bool amRand =
            std::find(std::begin(raender), std::end(raender), ende) != std::end(raender);
        // An order starts 3 to 10 hours before its end, but not before the previous trip is over.
        // For the end at 01:30Z on 29 March, frei is 00:40Z, ten minutes after the neighbouring
        // end, and wins.
        const std::int64_t beginn = std::max(frei, ende - kStunde * (3 + wuerfel.naechste(8)));
        const bool stamm = i % 3 == 0;
        const auto von = wuerfel.naechste(6);
        const auto nach = (von + 1 + wuerfel.naechste(5)) % 6;
        schritte.push_back(auftrag(beginn, stamm ? orte[0] : orte[von],
                                   stamm ? orte[2] : orte[nach],
                                   stamm ? ladungen[0] : ladungen[wuerfel.naechste(4)],
                                   2000 + wuerfel.naechste(22000), karte));
        frei = ende + 600;
        // Die letzte bleibt offen, eine wird von der naechsten abgeloest, jede siebte abgebrochen.
        if (i + 1 == ziele.size() || i == 20) continue;
        // Trips at the fixed times are exempt, as an abort would carry no revenue and drop them
        // from the best-paid ones.
        if (!amRand && i % 7 == 4) {
            schritte.push_back(abbruch(ende));
            continue;
        }
        const double strecke = 80 + wuerfel.naechste(15000) / 10.0;
        // Die Fahrten an den Raendern sind die bestbezahlten, damit ihr Datum im Bericht steht.
        const std::int64_t euro =
            amRand ? 70'000 + static_cast<std::int64_t>(i) * 100
                   : static_cast<std::int64_t>(strecke * (28 + wuerfel.naechste(18)));
        schritte.push_back(
            ablieferung(ende, strecke,
                        static_cast<std::int64_t>(strecke * (0.8 + wuerfel.naechste(30) / 100.0)),
                        euro * 100, wuerfel.naechste(70) / 10.0));
    }
    return schritte;
}

}  // namespace fuhrlog::beispiel
