// Fehler an jedem einzelnen Aufruf der Plattformnaht einer geskripteten Sitzung (oeffnen,
// Datensaetze, schliessen, wieder oeffnen): die richtige Meldung, danach kein Byte mehr bis zum
// naechsten Oeffnen, und der naechste Start findet jeden bestaetigten Datensatz genau einmal.
#include <gtest/gtest.h>

#include <algorithm>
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
    bool dateiDavor = false;
    bool restDavor = false;
};

struct Sitzung {
    std::vector<SchrittErgebnis> schritte;
    // seq jedes Datensatzes, dessen Schreiben true meldete.
    std::vector<std::uint64_t> bestaetigt;
};

bool rest(const std::string& pfad) {
    if (!systemPlattform().gibtEs(pfad)) return false;
    const std::string inhalt = dateiLesen(pfad);
    return !inhalt.empty() && inhalt.back() != '\n';
}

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
        ergebnis.dateiDavor = systemPlattform().gibtEs(pfad);
        ergebnis.restDavor = rest(pfad);
        ergebnis.erfolg = schrittAusfuehren(protokoll, schritt, pfad, plattform, ergebnis.fehler);
        ergebnis.aufrufeDanach = plattform.gesamt();
        if (ergebnis.erfolg && istDatensatz(schritt)) {
            sitzung.bestaetigt.push_back(protokoll.letzteNummer());
        }
        sitzung.schritte.push_back(std::move(ergebnis));
    }
    return sitzung;
}

class NahtFehler : public ::testing::TestWithParam<std::size_t> {
  protected:
    // Anfangszustand der Sitzung: nichts (neue Ordner) oder eine Datei mit Datensaetzen und
    // abgerissenem Rest.
    struct Anfang {
        std::string pfad;
        std::string inhalt;
        bool vorhanden;
    };

    // Was ein Fehler in diesem Aufruf an diesem Schritt melden muss; leer: er bleibt folgenlos.
    std::optional<std::string> erwarteteMeldung(Aufruf aufruf, const SchrittErgebnis& schritt,
                                                const std::string& pfad,
                                                StoerPlattform& plattform) {
        const std::string system = plattform.systemText(std::make_error_code(std::errc::io_error));
        if (istDatensatz(schritt.schritt)) {
            if (schreibtDaten(aufruf) || aufruf == Aufruf::ordnerFestschreiben) {
                return std::string(kSchreibfehler);
            }
            return std::nullopt;
        }
        if (schritt.schritt != Schritt::oeffnen) return std::nullopt;
        switch (aufruf) {
            case Aufruf::ordnerErstellen:
                return "Ordner \"" + ordnerTeil(pfad) + "\" laesst sich nicht anlegen: " + system;
            case Aufruf::lesen:
            case Aufruf::groesse:
                return "Datei \"" + pfad + "\" laesst sich nicht lesen";
            case Aufruf::kuerzen:
                return "Der unvollstaendige Rest laesst sich nicht abschneiden: " + system;
            case Aufruf::sperren:
                return "Datei \"" + pfad +
                       "\" laesst sich nicht fuer einen einzigen Schreiber sperren: " + system +
                       ". Es wird nichts geschrieben.";
            case Aufruf::zufallsZahl:
                return std::string(
                    "Aus der Zufallsquelle des Systems liess sich keine neue Stromkennung ziehen.");
            case Aufruf::journalOeffnen:
                // Nur lesend geoeffnet, wird geprueft, aber nichts abgeschnitten.
                if (schritt.dateiDavor && schritt.restDavor) {
                    return "Der unvollstaendige Rest laesst sich nicht abschneiden: " + system;
                }
                return "Datei \"" + pfad + "\" laesst sich nicht zum Anhaengen oeffnen";
            default:
                return std::nullopt;
        }
    }

    void anfangHerstellen(const Anfang& anfang) {
        std::error_code ignoriert;
        std::filesystem::remove_all(ordner.pfad() / "a", ignoriert);
        std::filesystem::remove(anfang.pfad, ignoriert);
        if (anfang.vorhanden) dateiSchreiben(anfang.pfad, anfang.inhalt);
    }

    void jedenAufrufStoeren(const Anfang& anfang, std::size_t teilBytes) {
        anfangHerstellen(anfang);
        StoerPlattform ungestoert;
        const Sitzung vorlage = sitzungAbspielen(ungestoert, anfang.pfad);
        for (const auto& schritt : vorlage.schritte) ASSERT_TRUE(schritt.erfolg) << schritt.fehler;
        const std::vector<Aufruf> verlauf = ungestoert.verlauf();
        for (const Aufruf noetig :
             {Aufruf::journalOeffnen, Aufruf::sperren, Aufruf::lesen, Aufruf::groesse,
              Aufruf::schreiben, Aufruf::leeren, Aufruf::festschreiben}) {
            ASSERT_NE(std::count(verlauf.begin(), verlauf.end(), noetig), 0)
                << "Sitzung ruft " << aufrufName(noetig) << " nie";
        }

        for (std::size_t k = 1; k <= verlauf.size(); ++k) {
            SCOPED_TRACE("Aufruf " + std::to_string(k) + " (" + aufrufName(verlauf[k - 1]) +
                         "), Teilbytes " + std::to_string(teilBytes));
            anfangHerstellen(anfang);
            StoerPlattform plattform;
            plattform.scheiternGesamt(k);
            plattform.teilweiseSchreiben(teilBytes);
            const Sitzung sitzung = sitzungAbspielen(plattform, anfang.pfad);
            sitzungPruefen(sitzung, plattform, verlauf[k - 1], k, anfang.pfad);
            if (HasFatalFailure()) return;
            naechsterStartPruefen(anfang.pfad, sitzung.bestaetigt);
            if (HasFatalFailure()) return;
        }
        std::printf("%zu Aufrufe der Sitzung, jeder einmal gestoert\n", verlauf.size());
    }

    void sitzungPruefen(const Sitzung& sitzung, StoerPlattform& plattform, Aufruf gestoert,
                        std::size_t k, const std::string& pfad) {
        const auto& verlauf = plattform.verlauf();
        ASSERT_GE(verlauf.size(), k);
        std::optional<std::string_view> folge;  // Meldung der Datensaetze bis zum naechsten Oeffnen
        for (const auto& schritt : sitzung.schritte) {
            const bool getroffen = schritt.aufrufeDavor < k && k <= schritt.aufrufeDanach;
            if (schritt.schritt == Schritt::oeffnen) folge.reset();
            if (getroffen) {
                auto meldung = erwarteteMeldung(gestoert, schritt, pfad, plattform);
                // Ordner, die dieser Start nicht angelegt hat, werden nur nach Moeglichkeit
                // festgeschrieben; ihr Fehler darf folgenlos bleiben.
                if (gestoert == Aufruf::ordnerFestschreiben && schritt.erfolg) meldung.reset();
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

TEST_P(NahtFehler, NeueOrdnerUndNeueDatei) {
    jedenAufrufStoeren({ordner.unter("a/b/c/ets2.jsonl"), "", false}, GetParam());
}

TEST_P(NahtFehler, VorhandeneDateiMitAbgerissenemRest) {
    const std::string inhalt = datensatz(1, "auftrag", "\"von\":\"Kiel\"") + "\n" + datensatz(2) +
                               "{\"v\":1,\"sid\":\"" + std::string(kKennung);
    jedenAufrufStoeren({ordner.unter("ets2.jsonl"), inhalt, true}, GetParam());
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
