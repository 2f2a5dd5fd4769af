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
    std::vector<Fahrt> fahrten;
    fahrtenLesen(beispiel::imSpeicher(beispiel::grenzfaelle()),
                 [&fahrten](const Fahrt& f) { fahrten.push_back(f); });
    Fahrt ohneAuftrag;
    ohneAuftrag.mitAuftrag = false;
    ohneAuftrag.ausgang = Ausgang::abgebrochen;
    ohneAuftrag.beendet = "2026-03-29T01:30:00Z";
    fahrten.push_back(ohneAuftrag);
    Fahrt seltsam = fahrten.front();
    seltsam.angenommen = "gestern <abend>";
    seltsam.von = "Ein Ort mit einem langen Namen";
    fahrten.push_back(seltsam);
    return fahrten;
}

TEST(Fahrtenband, JedeArbeitSiehtJedeFahrtInDerReihenfolge) {
    constexpr std::size_t kAnzahl = 5 * Fahrtenband::kStapelgroesse + 7;
    std::vector<std::vector<std::size_t>> gesehen(3);
    std::vector<std::vector<std::size_t>> stapel(3);
    std::vector<Stapelarbeit> arbeiten;
    for (std::size_t i = 0; i < gesehen.size(); ++i) {
        arbeiten.push_back({[&gesehen, &stapel, i](const Fahrtenstapel& s) {
            stapel[i].push_back(s.nummer);
            for (std::size_t j = 0; j < s.anzahl; ++j)
                gesehen[i].push_back(s.fahrten[j].auftragZeile);
        }});
    }
    {
        Fahrtenband band(std::move(arbeiten));
        Fahrt fahrt;
        for (std::size_t i = 0; i < kAnzahl; ++i) {
            fahrt.auftragZeile = i;
            band.aufnehmen(fahrt);
        }
        band.beenden();
    }
    std::vector<std::size_t> soll(kAnzahl);
    for (std::size_t i = 0; i < kAnzahl; ++i) soll[i] = i;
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
    for (const Fahrt& f : fahrten) einzeln.aufnehmen(f);
    std::string soll;
    einzeln.anhaengen(soll, "EUR");
    for (const std::size_t helfer : {std::size_t{1}, std::size_t{3}}) {
        FahrtenDaten daten(zone);
        Datenwerk werk(daten, zone);
        {
            Fahrtenband band(werk.arbeiten(helfer));
            for (const Fahrt& f : fahrten) band.aufnehmen(f);
        }
        std::string ist;
        daten.anhaengen(ist, "EUR");
        EXPECT_EQ(daten.anzahl(), fahrten.size());
        EXPECT_TRUE(ist == soll) << helfer << " Helfer: " << ist.size() << " statt " << soll.size();
    }
}

TEST(Zeilenwerk, GibtMitMehrerenHelfernDieZeilenInDerReihenfolge) {
    const std::vector<Fahrt> fahrten = gemischteFahrten();
    const Zeitzone& zone = rechnerZeitzone();
    for (const bool tabelle : {false, true}) {
        std::string soll;
        for (const Fahrt& f : fahrten) {
            if (tabelle) {
                tabellenZeileAnhaengen(soll, f, zone);
            } else {
                csvZeileAnhaengen(soll, f);
            }
        }
        // Eine kleine Grenze: die Zeilen gehen auch durch die Zwischendatei.
        Zwischenablage ablage(4096);
        Zeilenwerk werk(zone, tabelle, ablage);
        {
            Fahrtenband band(werk.arbeiten(3));
            for (const Fahrt& f : fahrten) band.aufnehmen(f);
        }
        std::string ist;
        ASSERT_TRUE(ablage.ausgeben([&ist](std::string_view stueck) {
            ist += stueck;
            return true;
        }));
        EXPECT_TRUE(ist == soll) << (tabelle ? "Tabelle: " : "CSV: ") << ist.size() << " statt "
                                 << soll.size();
    }
}

}  // namespace
}  // namespace fuhrlog
