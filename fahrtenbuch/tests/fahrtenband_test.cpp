// Fahrtenband, Zeilenwerk und Datenwerk: auf mehreren Threads dieselben Bytes in derselben
// Reihenfolge wie Fahrt fuer Fahrt auf einem.
#include "fahrtenbuch/befehle/fahrtenband.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/datenwerk.h"
#include "fahrtenbuch/befehle/ortszeit.h"
#include "fahrtenbuch/befehle/zeilenwerk.h"
#include "fahrtenbuch/befehle/abschnittswerk.h"
#include "fahrtenbuch/befehle/zwischenablage.h"
#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/tests/beispiel.h"

namespace fuhrlog {
namespace {

// Viele Stapel, lange und boese Namen aus grenzfaelle, dazu was kein Fahrtenbuch des Plug-ins
// enthaelt: ein Abschluss ohne Auftrag, eine Zeit anderer Form, ein neuer Name im letzten Stapel.
std::vector<Fahrt> gemischteFahrten() {
    // The order of this list is part of the tests: the ordinary rides come first and the two
    // special ones are appended, so their position at the end is fixed.
    std::vector<Fahrt> fahrten;
    fahrtenLesen(beispiel::imSpeicher(beispiel::grenzfaelle()),
                 [&fahrten](const Fahrt& f) { fahrten.push_back(f); });
    Fahrt ohneAuftrag;
    ohneAuftrag.mitAuftrag = false;
    ohneAuftrag.ausgang = Ausgang::abgebrochen;
    ohneAuftrag.beendet = "2026-03-29T01:30:00Z";
    fahrten.push_back(ohneAuftrag);
    // A copy of the first ride, so nach and ladung stay known names while von is new; one row
    // mixes old and new entries of the name table.
    Fahrt seltsam = fahrten.front();
    seltsam.angenommen = "gestern <abend>";
    seltsam.von = "Ein Ort mit einem langen Namen";
    fahrten.push_back(seltsam);
    return fahrten;
}

TEST(Fahrtenband, JedeArbeitSiehtJedeFahrtInDerReihenfolge) {
    // Five full stacks plus 7 rides: the last stack is only partly filled and has to be handed out
    // on closing, otherwise the final 7 numbers are missing.
    constexpr std::size_t kAnzahl = 5 * Fahrtenband::kStapelgroesse + 7;
    // Job i writes only to gesehen[i] and stapel[i], and the outer vectors no longer change size,
    // so the jobs need no lock among themselves.
    std::vector<std::vector<std::size_t>> gesehen(3);
    std::vector<std::vector<std::size_t>> stapel(3);
    std::vector<Stapelarbeit> arbeiten;
    for (std::size_t i = 0; i < gesehen.size(); ++i) {
        // i is captured by value because the loop variable is gone when the job runs; the two
        // vectors are captured by reference and outlive the band.
        arbeiten.push_back({[&gesehen, &stapel, i](const Fahrtenstapel& s) {
            stapel[i].push_back(s.nummer);
            for (std::size_t j = 0; j < s.anzahl; ++j)
                gesehen[i].push_back(s.fahrten[j].auftragZeile);
        }});
    }
    {
        Fahrtenband band(std::move(arbeiten));
        // The same object is overwritten for every ride. The expected sequence 0, 1, 2 and so on
        // comes out only if the band keeps the contents and not a reference.
        Fahrt fahrt;
        for (std::size_t i = 0; i < kAnzahl; ++i) {
            fahrt.auftragZeile = i;
            band.aufnehmen(fahrt);
        }
        // The results are read after beenden and after the end of the block, when the band has
        // been destroyed as well.
        band.beenden();
    }
    std::vector<std::size_t> soll(kAnzahl);
    for (std::size_t i = 0; i < kAnzahl; ++i) soll[i] = i;
    // Six numbers for five full stacks and the rest; this list must change together with the
    // factor in kAnzahl.
    const std::vector<std::size_t> sollStapel = {0, 1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < gesehen.size(); ++i) {
        EXPECT_EQ(gesehen[i], soll) << "Arbeit " << i;
        EXPECT_EQ(stapel[i], sollStapel) << "Arbeit " << i;
    }
}

TEST(Fahrtenband, OhneFahrtenBekommtKeineArbeitEinenStapel) {
    std::size_t aufrufe = 0;
    Fahrtenband band({{[&aufrufe](const Fahrtenstapel&) { ++aufrufe; }}});
    band.beenden();
    EXPECT_EQ(aufrufe, 0u);
}

TEST(Datenwerk, GibtMitMehrerenHelfernDenselbenBlockWieFahrtFuerFahrt) {
    const std::vector<Fahrt> fahrten = gemischteFahrten();
    const Zeitzone& zone = rechnerZeitzone();
    FahrtenDaten einzeln(zone);
    // The reference comes from a single thread without band or Datenwerk; both helper counts are
    // measured against this one string.
    for (const Fahrt& f : fahrten) einzeln.aufnehmen(f);
    std::string soll;
    einzeln.anhaengen(soll, "EUR");
    for (const std::size_t helfer : {std::size_t{1}, std::size_t{3}}) {
        FahrtenDaten daten(zone);
        Datenwerk werk(daten, zone);
        {
            // There is no call to beenden here: the end of the block destroys the band, and daten
            // must be complete after that. The werk is declared outside because the band uses its
            // jobs until then.
            Fahrtenband band(werk.arbeiten(helfer));
            for (const Fahrt& f : fahrten) band.aufnehmen(f);
        }
        std::string ist;
        daten.anhaengen(ist, "EUR");
        EXPECT_EQ(daten.anzahl(), fahrten.size());
        // Comparing inside EXPECT_TRUE makes a failure print the two sizes and not two whole
        // blocks.
        EXPECT_TRUE(ist == soll) << helfer << " Helfer: " << ist.size() << " statt " << soll.size();
    }
}

Lesefunktion ausDemSpeicher(const std::string& inhalt) {
    // Holds a reference, so the string must outlive the function. Reading past the end succeeds
    // with 0 bytes, and a read across the end is cut short: with 10 bytes, offset 8 and length 4,
    // gelesen becomes 2. The comparison comes first because copy throws for an offset beyond the
    // size.
    return [&inhalt](std::uint64_t versatz, char* puffer, std::size_t laenge, std::size_t& gelesen) {
        gelesen = versatz < inhalt.size() ? inhalt.copy(puffer, laenge, versatz) : 0;
        return true;
    };
}

// Viele kleine Abschnitte auf vier Threads: die Zeilen kommen in der Reihenfolge des Lesens am
// Stueck, auch wenn ein Thread die anderen ueberholt, und bei einem Zeitraum nur die darin.
TEST(Zeilenwerk, GibtAufMehrerenThreadsDieZeilenInDerReihenfolge) {
    const std::string inhalt = beispiel::imSpeicher(beispiel::grenzfaelle());
    const Lesefunktion lesen = ausDemSpeicher(inhalt);
    const Zeitzone& zone = rechnerZeitzone();
    Zeitraum zeitraum;
    std::string fehler;
    ASSERT_TRUE(Zeitraum::lesen("2026-04", "", zone, zeitraum, fehler)) << fehler;
    for (const bool tabelle : {false, true}) {
        for (const Zeitraum& raum : {Zeitraum{}, zeitraum}) {
            std::string soll;
            fahrtenLesen(inhalt, [&](const Fahrt& f) {
                // The reference filters by hand, while fahrtenVerteilt below receives the same
                // raum and has to filter itself.
                if (!raum.enthaelt(f)) return;
                if (tabelle) {
                    tabellenZeileAnhaengen(soll, f, zone);
                } else {
                    csvZeileAnhaengen(soll, f);
                }
            });
            std::vector<Abschnitt> abschnitte;
            koepfeVerteilt(lesen, inhalt.size(), 4, abschnitte, 997);
            // With only a few sections the four threads could hardly overtake each other, and the
            // test would say little about the order.
            ASSERT_GT(abschnitte.size(), 20u);
            std::string ist;
            // Appends without a lock, so the expected text depends on the Zeilenwerk handing over
            // its pieces one after another and in order.
            const Schreibziel schreiben = [&ist](std::string_view stueck) {
                ist += stueck;
                return true;
            };
            Zeilenwerk werk(zone, tabelle, schreiben);
            ASSERT_TRUE(fahrtenVerteilt(lesen, abschnitte, 4, raum, werk));
            EXPECT_TRUE(werk.heil());
            EXPECT_TRUE(ist == soll) << (tabelle ? "Tabelle: " : "CSV: ") << ist.size()
                                     << " statt " << soll.size();
        }
    }
}

}  // namespace
}  // namespace fuhrlog
