// Ein Fehler und ein Absturz an jedem einzelnen Aufruf der Naht waehrend des Rettens: am Pfad
// steht danach das alte oder das neue Fahrtenbuch, nie keins und nie ein Gemisch; die Kopie ist
// da, sobald ihr Schritt vorbei ist, und nur ganz; ein neuer Lauf rettet zu Ende.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "fahrtenbuch/befehle/befehl_retten.h"
#include "fahrtenbuch/befehle/einlesen.h"
#include "fahrtenbuch/kern/rettung.h"
#include "fahrtenbuch/tests/rettung_hilfen.h"
#include "protokoll/pfad_utf8.h"
#include "tests/hilfen/stoerplattform.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog::test {
namespace {

// Reicht alles an die echte Plattform weiter, bis zum k-ten Aufruf (ab 1). Ab dort ist der
// Prozess tot: kein Aufruf wirkt mehr, auch kein Schliessen oder Entfernen. Offene Dateien
// schliesst erst der Zerstoerer, wie das System nach dem Ende des Prozesses.
class AbsturzPlattform final : public Plattform {
  public:
    // Calls count from 1: with k = 3 the first two reach the real platform, the third and all
    // later ones fail.
    explicit AbsturzPlattform(std::size_t k) : k_(k) {}
    // Closes directly through echt_, past tot(). Otherwise the next run in the same test process
    // would meet files that are still held open.
    ~AbsturzPlattform() override {
        for (std::FILE* datei : offen_) echt_.schliessen(datei);
    }

    Oeffnung journalOeffnen(const std::string& pfad, Zugriff zugriff, std::FILE*& datei,
                            std::error_code& fehler) noexcept override {
        if (tot()) return Oeffnung::gescheitert;
        const Oeffnung o = echt_.journalOeffnen(pfad, zugriff, datei, fehler);
        if (o == Oeffnung::geoeffnet || o == Oeffnung::angelegt) merken(datei);
        return o;
    }
    bool lesen(std::FILE* d, std::uint64_t v, char* p, std::size_t l,
               std::size_t& g) noexcept override {
        return !tot() && echt_.lesen(d, v, p, l, g);
    }
    bool groesse(std::FILE* d, std::uint64_t& b) noexcept override {
        return !tot() && echt_.groesse(d, b);
    }
    bool kuerzen(std::FILE* d, std::uint64_t l, std::error_code& f) noexcept override {
        return !tot() && echt_.kuerzen(d, l, f);
    }
    Sperre sperren(std::FILE* d, std::error_code& f) noexcept override {
        return tot() ? Sperre::gescheitert : echt_.sperren(d, f);
    }
    std::size_t schreiben(std::FILE* d, const char* daten, std::size_t l) noexcept override {
        return tot() ? 0 : echt_.schreiben(d, daten, l);
    }
    bool leeren(std::FILE* d) noexcept override { return !tot() && echt_.leeren(d); }
    bool festschreiben(std::FILE* d) noexcept override { return !tot() && echt_.festschreiben(d); }
    void schliessen(std::FILE* d) noexcept override {
        // After the crash the handle stays in offen_ for the destructor. Before it, the handle
        // leaves the list, so that the destructor does not close it a second time.
        if (tot()) return;
        offen_.erase(std::remove(offen_.begin(), offen_.end(), d), offen_.end());
        echt_.schliessen(d);
    }
    bool gibtEs(const std::string& p) noexcept override { return !tot() && echt_.gibtEs(p); }
    bool istOrdner(const std::string& p) noexcept override { return !tot() && echt_.istOrdner(p); }
    bool ordnerErstellen(const std::string& p, std::error_code& f) noexcept override {
        return !tot() && echt_.ordnerErstellen(p, f);
    }
    bool ordnerFestschreiben(const std::string& p) noexcept override {
        return !tot() && echt_.ordnerFestschreiben(p);
    }
    bool zufallsZahl(std::uint32_t& w) noexcept override { return !tot() && echt_.zufallsZahl(w); }
    bool neueDatei(const std::string& p, std::FILE*& d, std::error_code& f) noexcept override {
        if (tot() || !echt_.neueDatei(p, d, f)) return false;
        merken(d);
        return true;
    }
    bool umbenennen(const std::string& q, const std::string& z,
                    std::error_code& f) noexcept override {
        return !tot() && echt_.umbenennen(q, z, f);
    }
    bool entfernen(const std::string& p, std::error_code& f) noexcept override {
        return !tot() && echt_.entfernen(p, f);
    }
    // This call and systemText do not go through tot(): they take no number and still answer after
    // the crash.
    bool offeneDateiErsetzbar() const noexcept override { return echt_.offeneDateiErsetzbar(); }
    std::string systemText(const std::error_code& f) override { return echt_.systemText(f); }

  private:
    // Counts and tests in one step, so a wrapper must call it exactly once; a second call would
    // shift the numbers against the verlauf that the test walks through.
    bool tot() noexcept { return ++aufrufe_ >= k_; }
    // push_back may throw, and an exception leaving a noexcept function would end the whole test
    // program.
    void merken(std::FILE* datei) noexcept {
        try {
            offen_.push_back(datei);
        } catch (...) {
        }
    }

    Plattform& echt_ = systemPlattform();
    std::size_t k_;
    std::size_t aufrufe_ = 0;
    std::vector<std::FILE*> offen_;
};

constexpr std::int64_t kJetzt = 1773476130;

class RettungsAbsturz : public ::testing::Test {
  protected:
    // {true, false} goes ahead without a question, so the empty input and the missing terminal do
    // not stop it. meldung holds the error text of the latest run only.
    int retten(Plattform& plattform) {
        std::istringstream ein;
        std::ostringstream aus, fehler;
        const int rc =
            rettenBefehl(journal, {true, false}, aus, fehler, ein, false, plattform, kJetzt);
        meldung = fehler.str();
        return rc;
    }

    void anfangHerstellen() {
        for (const auto& eintrag : std::filesystem::directory_iterator(ordner.pfad())) {
            std::filesystem::remove(eintrag.path());
        }
        dateiSchreiben(journal, alt);
    }

    // Was nach jedem Ende gelten muss, ob Fehler oder Absturz.
    void zustandPruefen(bool kopieFaellig, const std::string& wo) {
        const std::string jetzt = dateiLesen(journal);
        EXPECT_TRUE(jetzt == alt || jetzt == neu) << wo << ": weder alt noch neu";
        const std::vector<std::string> kopien = dateienMitEndung(ordner.pfad().string(), ".vorher");
        EXPECT_LE(kopien.size(), 1u) << wo;
        for (const std::string& kopie : kopien) {
            EXPECT_EQ(dateiLesen(kopie), alt) << wo;
        }
        // The new journal lacks data that the old one had, so it may not appear before the copy.
        // With the old journal still in place, a missing copy is fine until kopieFaellig.
        if (jetzt == neu || kopieFaellig) {
            EXPECT_EQ(kopien.size(), 1u) << wo << ": Kopie fehlt";
        }
        // A second .jsonl file may be missing at this point, but if it is there it must be whole:
        // readers would take a half-written one for a real stream.
        for (const std::string& s : dateienMitEndung(ordner.pfad().string(), ".jsonl")) {
            if (s != journal) {
                EXPECT_EQ(dateiLesen(s), umzug) << wo << ": " << s;
            }
        }
    }

    // If the cut-off run already put the new journal in place, this run has no damage left to
    // repair. The last check then fails unless the moved stream was written before the journal was
    // replaced.
    void zuEndeRetten(const std::string& wo) {
        EXPECT_EQ(retten(systemPlattform()), 0) << wo;
        EXPECT_EQ(dateiLesen(journal), neu) << wo;
        EXPECT_EQ(dateiLesen(stromPfad(journal, std::string(kKennung))), umzug) << wo;
    }

    std::string meldung;
    TempOrdner ordner;
    const std::string journal = ordner.unter("ets2.jsonl");
    // Members are built in the order of declaration: plan needs alt, and neu and umzug need plan.
    // The six records of kKennung move to umzug; the single record of the other stream stays in
    // neu.
    const std::string alt = zweiStroemeMitFremderZeile();
    const Rettungsplan plan = rettungPlanen(alt);
    const std::string neu = plan.amPfad.inhalt;
    // weitere[0] on an empty vector would be undefined while the fixture is being built, before
    // the test could report the empty umzug.
    const std::string umzug = plan.weitere.empty() ? "" : plan.weitere[0].inhalt;
};

TEST_F(RettungsAbsturz, AnJedemAufrufDerNaht) {
    ASSERT_EQ(plan.ergebnis, Rettungsplan::Ergebnis::rettbar);
    ASSERT_FALSE(umzug.empty());
    anfangHerstellen();
    StoerPlattform ungestoert;
    ASSERT_EQ(retten(ungestoert), 0);
    const std::vector<Aufruf> verlauf = ungestoert.verlauf();
    // Die Kopie ist fertig, wenn ihr Ordnereintrag festgeschrieben ist.
    const std::size_t kopieFertig = static_cast<std::size_t>(
        std::find(verlauf.begin(), verlauf.end(), Aufruf::ordnerFestschreiben) - verlauf.begin() +
        1);
    // If no ordnerFestschreiben occurred, find returns the end and kopieFertig becomes size + 1,
    // which fails here. Otherwise, with the first one at index 9, kopieFertig is 10 and a crash
    // from call 11 on must leave the copy.
    ASSERT_LE(kopieFertig, verlauf.size());

    for (std::size_t k = 1; k <= verlauf.size(); ++k) {
        // Up to call k the disturbed run does the same as the undisturbed one, from the same files
        // and the same time, so verlauf[k - 1] names the call that is hit.
        const std::string wo =
            "Aufruf " + std::to_string(k) + " (" + aufrufName(verlauf[k - 1]) + ")";
        anfangHerstellen();
        {
            StoerPlattform gestoert;
            gestoert.scheiternGesamt(k);
            const int rc = retten(gestoert);
            const bool neuDa = dateiLesen(journal) == neu;
            // Nach dem Umbenennen kann noch das Festschreiben des Ordners scheitern.
            if (rc == 0) {
                EXPECT_TRUE(neuDa) << wo << ": Erfolg gemeldet, aber das alte Fahrtenbuch";
            }
            // Auch ein voller Datentraeger (schreiben) endet mit einer Meldung und Rueckgabe 2.
            if (!neuDa) {
                EXPECT_EQ(rc, 2) << wo;
                EXPECT_FALSE(meldung.empty()) << wo;
            }
            // The copy is not demanded here, because a run that fails but lives on clears away its
            // own copy again.
            zustandPruefen(false, wo + ", Fehler");
            // Ein gescheitertes Retten laesst nichts zurueck, ausser das Aufraeumen selbst
            // scheitert.
            if (!neuDa && verlauf[k - 1] != Aufruf::entfernen) {
                // An empty ending matches every name, so this counts the whole folder: just the
                // journal is left.
                EXPECT_EQ(dateienMitEndung(ordner.pfad().string(), "").size(), 1u) << wo;
            }
        }
        zuEndeRetten(wo + ", nach dem Fehler");

        anfangHerstellen();
        {
            // The block ends the dead process: its destructor releases the files before
            // zuEndeRetten opens them. The return value means nothing, since a crashed process
            // returns none.
            AbsturzPlattform absturz(k);
            retten(absturz);
        }
        zustandPruefen(k > kopieFertig, wo + ", Absturz");
        zuEndeRetten(wo + ", nach dem Absturz");
    }
}

}  // namespace
}  // namespace fuhrlog::test
