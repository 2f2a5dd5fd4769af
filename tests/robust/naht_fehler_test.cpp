// Fehler an jedem einzelnen Aufruf der Plattformnaht einer geskripteten Sitzung (oeffnen,
// Datensaetze, schliessen, wieder oeffnen): die Meldung, die eine Tafel je Anfangszustand fuer
// diesen Aufruf nennt, danach kein Byte mehr bis zum naechsten Oeffnen, und der naechste Start
// findet jeden bestaetigten Datensatz genau einmal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "protokoll/durchsicht.h"
#include "protokoll/pfad.h"
#include "protokoll/protokoll.h"
#include "tests/hilfen/meldungen.h"
#include "tests/hilfen/stoerplattform.h"
#include "tests/hilfen/tempordner.h"
#include "tests/robust/journal_hilfen.h"

namespace fuhrlog::test {
namespace {

using test::kGestoert;
using test::kKeineDatei;
using test::kSchreibfehler;

enum class Schritt { oeffnen, auftrag, ablieferung, abbruch, schliessen };

constexpr Schritt kSkript[] = {Schritt::oeffnen, Schritt::auftrag,    Schritt::ablieferung,
                               Schritt::auftrag, Schritt::schliessen, Schritt::oeffnen,
                               Schritt::abbruch, Schritt::auftrag,    Schritt::schliessen};

bool istDatensatz(Schritt schritt) {
    return schritt == Schritt::auftrag || schritt == Schritt::ablieferung ||
           schritt == Schritt::abbruch;
}

bool schreibtDaten(Aufruf aufruf) {
    return aufruf == Aufruf::schreiben || aufruf == Aufruf::leeren ||
           aufruf == Aufruf::festschreiben;
}

std::int64_t festeUhr() {
    return 1700000000;
}

struct SchrittErgebnis {
    Schritt schritt = Schritt::oeffnen;
    bool erfolg = true;
    std::string fehler;
    std::size_t aufrufeDavor = 0;
    std::size_t aufrufeDanach = 0;
};

struct Sitzung {
    std::vector<SchrittErgebnis> schritte;
    // seq jedes Datensatzes, dessen Schreiben true meldete.
    std::vector<std::uint64_t> bestaetigt;
};

bool schrittAusfuehren(Protokoll& protokoll, Schritt schritt, const std::string& pfad,
                       Plattform& plattform, std::string& fehler) {
    switch (schritt) {
        case Schritt::oeffnen:
            return protokoll.oeffnen(pfad, fehler, plattform);
        case Schritt::auftrag:
            return protokoll.schreibeAuftrag("Kiel", "Graz", "Holz", 18250, "eut2/1.50", fehler);
        case Schritt::ablieferung:
            return protokoll.schreibeAblieferung(612.4, 431, 1854000, 2.5, fehler);
        case Schritt::abbruch:
            return protokoll.schreibeAbbruch(fehler);
        case Schritt::schliessen:
            protokoll.schliessen();
            return true;
    }
    return false;
}

Sitzung sitzungAbspielen(StoerPlattform& plattform, const std::string& pfad) {
    Sitzung sitzung;
    Protokoll protokoll(festeUhr);
    for (const Schritt schritt : kSkript) {
        SchrittErgebnis ergebnis;
        ergebnis.schritt = schritt;
        ergebnis.aufrufeDavor = plattform.gesamt();
        ergebnis.erfolg = schrittAusfuehren(protokoll, schritt, pfad, plattform, ergebnis.fehler);
        ergebnis.aufrufeDanach = plattform.gesamt();
        if (ergebnis.erfolg && istDatensatz(schritt)) {
            sitzung.bestaetigt.push_back(protokoll.letzteNummer());
        }
        sitzung.schritte.push_back(std::move(ergebnis));
    }
    return sitzung;
}

// Was ein gestoerter Aufruf melden muss. Die Tafeln unten sagen es je Aufruf; hier steht nur der
// Wortlaut.
enum class Meldung {
    keine,
    ordnerAnlegen,
    nichtLesbar,
    nichtZumAnhaengen,
    nichtSperrbar,
    restBleibt,
    keinZufall,
    schreibfehler,
};

std::optional<std::string> wortlaut(Meldung meldung, const std::string& pfad,
                                    const std::string& system) {
    switch (meldung) {
        case Meldung::keine:
            return std::nullopt;
        case Meldung::ordnerAnlegen:
            return "Ordner \"" + ordnerTeil(pfad) + "\" laesst sich nicht anlegen: " + system;
        case Meldung::nichtLesbar:
            return "Datei \"" + pfad + "\" laesst sich nicht lesen";
        case Meldung::nichtZumAnhaengen:
            return "Datei \"" + pfad + "\" laesst sich nicht zum Anhaengen oeffnen";
        case Meldung::nichtSperrbar:
            return "Datei \"" + pfad +
                   "\" laesst sich nicht fuer einen einzigen Schreiber sperren: " + system +
                   ". Es wird nichts geschrieben.";
        case Meldung::restBleibt:
            return "Der unvollstaendige Rest laesst sich nicht abschneiden: " + system;
        case Meldung::keinZufall:
            return std::string(
                "Aus der Zufallsquelle des Systems liess sich keine neue Stromkennung ziehen.");
        case Meldung::schreibfehler:
            return std::string(kSchreibfehler);
    }
    return std::nullopt;
}

// Das von-te bis bis-te Vorkommen dieser Art in der ungestoerten Sitzung (ab 1). kJedes: jedes
// weitere; so viele gibt es, wie Ordner ueber dem Fahrtenbuch liegen, und das haengt am
// Ordner fuer Zwischendateien.
inline constexpr std::size_t kJedes = SIZE_MAX;

struct Erwartung {
    Aufruf aufruf;
    std::size_t von;
    std::size_t bis;
    Meldung meldung;
};

class NahtFehler : public ::testing::TestWithParam<std::size_t> {
  protected:
    // Anfangszustand der Sitzung: nichts (neue Ordner) oder eine Datei mit Datensaetzen und
    // abgerissenem Rest.
    struct Anfang {
        std::string pfad;
        std::string inhalt;
        bool vorhanden;
    };

    // Die Zeile der Tafel fuer das n-te Vorkommen dieser Art; jeder Aufruf der Sitzung braucht
    // genau eine.
    static const Erwartung* erwartungFinden(const std::vector<Erwartung>& tafel, Aufruf aufruf,
                                            std::size_t n) {
        const Erwartung* gefunden = nullptr;
        for (const auto& zeile : tafel) {
            if (zeile.aufruf != aufruf || n < zeile.von || n > zeile.bis) continue;
            EXPECT_EQ(gefunden, nullptr) << "zwei Zeilen fuer " << aufrufName(aufruf) << " " << n;
            gefunden = &zeile;
        }
        return gefunden;
    }

    void anfangHerstellen(const Anfang& anfang) {
        std::error_code ignoriert;
        std::filesystem::remove_all(ordner.pfad() / "a", ignoriert);
        std::filesystem::remove(anfang.pfad, ignoriert);
        if (anfang.vorhanden) dateiSchreiben(anfang.pfad, anfang.inhalt);
    }

    void jedenAufrufStoeren(const Anfang& anfang, std::size_t teilBytes,
                            const std::vector<Erwartung>& tafel) {
        anfangHerstellen(anfang);
        StoerPlattform ungestoert;
        const Sitzung vorlage = sitzungAbspielen(ungestoert, anfang.pfad);
        for (const auto& schritt : vorlage.schritte) ASSERT_TRUE(schritt.erfolg) << schritt.fehler;
        const std::vector<Aufruf> verlauf = ungestoert.verlauf();
        const std::string system = ungestoert.systemText(std::make_error_code(std::errc::io_error));

        // Jede Zeile der Tafel trifft einen Aufruf, und jeder Aufruf hat seine Zeile.
        std::vector<const Erwartung*> erwartet;
        std::array<std::size_t, kAufrufArten> vorkommen{};
        for (const Aufruf aufruf : verlauf) {
            const std::size_t n = ++vorkommen[static_cast<std::size_t>(aufruf)];
            erwartet.push_back(erwartungFinden(tafel, aufruf, n));
            ASSERT_NE(erwartet.back(), nullptr)
                << "keine Zeile fuer " << aufrufName(aufruf) << " " << n;
        }
        for (const auto& zeile : tafel) {
            EXPECT_GE(vorkommen[static_cast<std::size_t>(zeile.aufruf)], zeile.von)
                << "Sitzung ruft " << aufrufName(zeile.aufruf) << " nicht " << zeile.von << " Mal";
        }

        for (std::size_t k = 1; k <= verlauf.size(); ++k) {
            SCOPED_TRACE("Aufruf " + std::to_string(k) + " (" + aufrufName(verlauf[k - 1]) +
                         "), Teilbytes " + std::to_string(teilBytes));
            anfangHerstellen(anfang);
            StoerPlattform plattform;
            plattform.scheiternGesamt(k);
            plattform.teilweiseSchreiben(teilBytes);
            const Sitzung sitzung = sitzungAbspielen(plattform, anfang.pfad);
            sitzungPruefen(sitzung, plattform, k,
                           wortlaut(erwartet[k - 1]->meldung, anfang.pfad, system));
            if (HasFatalFailure()) return;
            naechsterStartPruefen(anfang.pfad, sitzung.bestaetigt);
            if (HasFatalFailure()) return;
        }
        std::printf("%zu Aufrufe der Sitzung, jeder einmal gestoert\n", verlauf.size());
    }

    // meldung: was der Schritt melden muss, in dem der k-te Aufruf scheitert.
    void sitzungPruefen(const Sitzung& sitzung, StoerPlattform& plattform, std::size_t k,
                        const std::optional<std::string>& meldung) {
        const auto& verlauf = plattform.verlauf();
        ASSERT_GE(verlauf.size(), k);
        std::optional<std::string_view> folge;  // Meldung der Datensaetze bis zum naechsten Oeffnen
        for (const auto& schritt : sitzung.schritte) {
            const bool getroffen = schritt.aufrufeDavor < k && k <= schritt.aufrufeDanach;
            if (schritt.schritt == Schritt::oeffnen) folge.reset();
            if (getroffen) {
                if (meldung) {
                    EXPECT_FALSE(schritt.erfolg);
                    EXPECT_EQ(schritt.fehler, *meldung);
                    folge = schritt.schritt == Schritt::oeffnen ? kKeineDatei : kGestoert;
                } else {
                    EXPECT_TRUE(schritt.erfolg) << schritt.fehler;
                }
                continue;
            }
            if (folge && istDatensatz(schritt.schritt)) {
                EXPECT_FALSE(schritt.erfolg);
                EXPECT_EQ(schritt.fehler, *folge);
                for (std::size_t i = schritt.aufrufeDavor; i < schritt.aufrufeDanach; ++i) {
                    EXPECT_FALSE(schreibtDaten(verlauf[i]))
                        << "nach dem Fehler noch " << aufrufName(verlauf[i]);
                }
            } else {
                EXPECT_TRUE(schritt.erfolg) << schritt.fehler;
            }
        }
    }

    // Der naechste Start auf der echten Plattform: jeder bestaetigte Datensatz genau einmal,
    // lueckenlose Nummern, und der naechste Datensatz bekommt die folgende.
    void naechsterStartPruefen(const std::string& pfad,
                               const std::vector<std::uint64_t>& bestaetigt) {
        Protokoll protokoll;
        std::string fehler;
        ASSERT_TRUE(protokoll.oeffnen(pfad, fehler)) << fehler;
        std::vector<GelesenerDatensatz> saetze;
        ASSERT_TRUE(datensaetzeLesen(dateiLesen(pfad), saetze, fehler)) << fehler;
        for (std::size_t i = 0; i < saetze.size(); ++i) {
            EXPECT_EQ(saetze[i].seq, saetze.front().seq + i) << "Nummern mit Luecke";
        }
        for (const std::uint64_t seq : bestaetigt) {
            EXPECT_EQ(std::count_if(saetze.begin(), saetze.end(),
                                    [seq](const GelesenerDatensatz& s) { return s.seq == seq; }),
                      1)
                << "bestaetigter Datensatz " << seq;
        }
        const std::uint64_t letzte = saetze.empty() ? 0 : saetze.back().seq;
        ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
        EXPECT_EQ(protokoll.letzteNummer(), letzte + 1);
    }

    TempOrdner ordner;
};

// Die Sitzung: oeffnen, auftrag, ablieferung, auftrag, schliessen, oeffnen, abbruch, auftrag,
// schliessen. Das Vorkommen zaehlt ueber die ganze Sitzung.
TEST_P(NahtFehler, NeueOrdnerUndNeueDatei) {
    using enum Aufruf;
    using enum Meldung;
    const std::vector<Erwartung> tafel = {
        // Erstes Oeffnen: drei Ordner fehlen, der vierte besteht; ein gestoertes istOrdner
        // macht nur einen Versuch mehr, den Ordner anzulegen, der dann schon da ist.
        {istOrdner, 1, kJedes, keine},
        {ordnerErstellen, 1, 3, ordnerAnlegen},
        {journalOeffnen, 1, 1, nichtZumAnhaengen},
        {sperren, 1, 1, nichtSperrbar},
        {lesen, 1, 1, nichtLesbar},
        {groesse, 1, 1, nichtLesbar},
        // Die leere Datei bekommt eine Stromkennung aus zwei Zufallszahlen.
        {zufallsZahl, 1, 2, keinZufall},
        // Drei Datensaetze; der erste schreibt die vier Ordner fest, deren Eintraege dieser
        // Start geaendert hat (drei neue Ordner und die neue Datei), danach nur nach
        // Moeglichkeit die Ordner darueber.
        {schreiben, 1, 3, schreibfehler},
        {leeren, 1, 3, schreibfehler},
        {festschreiben, 1, 3, schreibfehler},
        {ordnerFestschreiben, 1, 4, schreibfehler},
        {ordnerFestschreiben, 5, kJedes, keine},
        {schliessen, 1, kJedes, keine},
        // Zweites Oeffnen: die Datei besteht, vollstaendig; gelesen bis zum Ende.
        {journalOeffnen, 2, 2, nichtZumAnhaengen},
        {sperren, 2, 2, nichtSperrbar},
        {lesen, 2, 3, nichtLesbar},
        {groesse, 2, 2, nichtLesbar},
        {schreiben, 4, 5, schreibfehler},
        {leeren, 4, 5, schreibfehler},
        {festschreiben, 4, 5, schreibfehler},
    };
    jedenAufrufStoeren({ordner.unter("a/b/c/ets2.jsonl"), "", false}, GetParam(), tafel);
}

TEST_P(NahtFehler, VorhandeneDateiMitAbgerissenemRest) {
    const std::string inhalt = datensatz(1, "auftrag", "\"von\":\"Kiel\"") + "\n" + datensatz(2) +
                               "{\"v\":1,\"sid\":\"" + std::string(kKennung);
    using enum Aufruf;
    using enum Meldung;
    const std::vector<Erwartung> tafel = {
        // Erstes Oeffnen mit Rest. Laesst sich die Datei nur lesend oeffnen, wird sie geprueft;
        // dann ist der Rest das Erste, was nicht geht.
        {istOrdner, 1, kJedes, keine},
        {journalOeffnen, 1, 1, restBleibt},
        {sperren, 1, 1, nichtSperrbar},
        {lesen, 1, 2, nichtLesbar},
        {groesse, 1, 1, nichtLesbar},
        {kuerzen, 1, 1, restBleibt},
        // Drei Datensaetze; angelegt hat dieser Start nichts, jeder Ordner nur nach
        // Moeglichkeit.
        {schreiben, 1, 3, schreibfehler},
        {leeren, 1, 3, schreibfehler},
        {festschreiben, 1, 3, schreibfehler},
        {ordnerFestschreiben, 1, kJedes, keine},
        {schliessen, 1, kJedes, keine},
        // Zweites Oeffnen: jetzt ohne Rest.
        {journalOeffnen, 2, 2, nichtZumAnhaengen},
        {sperren, 2, 2, nichtSperrbar},
        {lesen, 3, 4, nichtLesbar},
        {groesse, 2, 2, nichtLesbar},
        {schreiben, 4, 5, schreibfehler},
        {leeren, 4, 5, schreibfehler},
        {festschreiben, 4, 5, schreibfehler},
    };
    jedenAufrufStoeren({ordner.unter("ets2.jsonl"), inhalt, true}, GetParam(), tafel);
}

// 0: der gestoerte Aufruf schreibt nichts; 23: er hinterlaesst einen halben Datensatz.
INSTANTIATE_TEST_SUITE_P(Teilbytes, NahtFehler, ::testing::Values(0, 23));

// Scheitert das Oeffnen und laesst sich danach nicht einmal der Zustand lesen, wird aus der
// vorhandenen Datei kein neuer Strom: nichts wird geschrieben, sie bleibt, wie sie war.
TEST(NahtFehlerEinzeln, UnlesbarerZustandMachtAusEinerVorhandenenDateiKeineNeue) {
    TempOrdner ordner;
    const std::string pfad = ordner.unter("ets2.jsonl");
    const std::string inhalt = datensatz(1) + datensatz(2);
    dateiSchreiben(pfad, inhalt);
    StoerPlattform plattform;
    plattform.scheitern(Aufruf::journalOeffnen, 1);
    plattform.scheitern(Aufruf::gibtEs, 1);
    Protokoll protokoll;
    std::string fehler;
    EXPECT_FALSE(protokoll.oeffnen(pfad, fehler, plattform));
    EXPECT_EQ(fehler, "Datei \"" + pfad + "\" laesst sich nicht zum Anhaengen oeffnen");
    EXPECT_FALSE(protokoll.offen());
    EXPECT_EQ(dateiLesen(pfad), inhalt);
    Protokoll wieder;
    ASSERT_TRUE(wieder.oeffnen(pfad, fehler)) << fehler;
    EXPECT_EQ(wieder.stromkennung(), kKennung);
    EXPECT_EQ(wieder.letzteNummer(), 2u);
}

}  // namespace
}  // namespace fuhrlog::test
