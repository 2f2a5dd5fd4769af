// Eine beliebige Zeile durch die Zeilenpruefung: kein Absturz, nur die bekannten Gruende, und
// was angenommen wird, uebersteht das Fortschreiben mit derselben Stromkennung.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/sicherstellen.h"
#include "protokoll/durchsicht.h"
#include "protokoll/protokoll.h"
#include "protokoll/senke.h"
#include "protokoll/zeilenpruefung.h"
#include "tests/hilfen/speichersenke.h"

namespace {

using fuhrlog::test::SpeicherSenke;

using fuhrlog::Zeilenkopf;

// Accepts six fixed texts by full equality, or the version message with a plausible number in the
// middle: "Formatfassung 2 ist nicht diese (1)" leaves "2" and passes.
bool istBekannterGrund(const std::string& grund) {
    static const std::string_view feste[] = {
        "kein gueltiges JSON-Objekt",        "Feld \"v\" fehlt oder ist keine ganze Zahl",
        "Feld \"sid\" fehlt oder ist leer",  "Feld \"seq\" fehlt oder ist keine ganze Zahl",
        "Feld \"zeit\" fehlt oder ist leer", "Feld \"art\" fehlt oder ist leer",
    };
    for (const auto text : feste) {
        if (grund == text) return true;
    }
    constexpr std::string_view anfang = "Formatfassung ";
    constexpr std::string_view ende = " ist nicht diese (1)";
    // At least one character must remain between start and end; this also keeps the length
    // subtraction below from wrapping.
    if (grund.size() <= anfang.size() + ende.size()) return false;
    if (grund.compare(0, anfang.size(), anfang) != 0) return false;
    if (grund.compare(grund.size() - ende.size(), ende.size(), ende) != 0) return false;
    const std::string zahl =
        grund.substr(anfang.size(), grund.size() - anfang.size() - ende.size());
    // A refusal naming version 1 would contradict itself. Leading zeros such as "02" fail too,
    // while a lone "0" passes.
    if (zahl == "1" || (zahl.size() > 1 && zahl[0] == '0')) return false;
    return zahl.find_first_not_of("0123456789") == std::string::npos;
}

// Der Schreiber setzt den Strom mit dem zurueckgelesenen Kopf fort; seine Zeile muss die
// Pruefung mit derselben Kennung und der naechsten Nummer bestehen.
void fortschreibenPruefen(const Zeilenkopf& kopf) {
    // After the largest number, seq + 1 would wrap to 0, so there is no next number to check.
    if (kopf.seq == std::numeric_limits<std::uint64_t>::max()) return;
    std::string geschrieben;
    // The same time on each call keeps the written line independent of when the input is replayed.
    // geschrieben is declared earlier and so outlives protokoll and its sink.
    fuhrlog::Protokoll protokoll([] { return std::int64_t{86400}; });
    protokoll.fortsetzen(std::make_unique<SpeicherSenke>(geschrieben), kopf.sid, kopf.seq);
    std::string fehler;
    FUHRLOG_SICHER(protokoll.schreibeAbbruch(fehler));
    FUHRLOG_SICHER(!geschrieben.empty() && geschrieben.back() == '\n');
    // zeilePruefen gets the line without its newline; the check above makes sure there is one to
    // remove.
    geschrieben.pop_back();
    Zeilenkopf neu;
    std::string grund;
    FUHRLOG_SICHER(fuhrlog::zeilePruefen(geschrieben, neu, grund));
    FUHRLOG_SICHER(neu.sid == kopf.sid);
    FUHRLOG_SICHER(neu.seq == kopf.seq + 1);
    FUHRLOG_SICHER(neu.art == "abgebrochen");
}

// Als einzige Zeile einer Datei gilt dieselbe Entscheidung wie fuer die Zeile allein.
void alsDateiPruefen(std::string_view zeile, bool brauchbar, const std::string& grund) {
    // An inner newline would split the input into several lines, and the comparison with the
    // single verdict would no longer hold.
    if (zeile.find('\n') != std::string_view::npos) return;
    // Empty and blank lines are left out of the comparison; the search returns npos for both.
    if (zeile.find_first_not_of(" \t\r") == std::string_view::npos) return;
    std::string inhalt(zeile);
    inhalt += '\n';
    fuhrlog::Durchsicht durchsicht;
    std::string fehler;
    const bool angenommen = fuhrlog::durchsehen(inhalt, durchsicht, fehler);
    // The two directions differ: a refused line must also sink the file, with the same reason in
    // parentheses and no complete length. A usable line may still be refused as a file, and then
    // nothing more is checked.
    if (!brauchbar) {
        FUHRLOG_SICHER(!angenommen);
        FUHRLOG_SICHER(fehler.find("(" + grund + ")") != std::string::npos);
        FUHRLOG_SICHER(durchsicht.vollstaendigeLaenge == 0);
    } else if (angenommen) {
        FUHRLOG_SICHER(durchsicht.datensaetze == 1);
        FUHRLOG_SICHER(durchsicht.vollstaendigeLaenge == inhalt.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view zeile(reinterpret_cast<const char*>(daten), groesse);
    Zeilenkopf kopf;
    // The marker shows whether the check wrote a reason: it must survive acceptance, and it is not
    // a known reason, so a refusal that leaves it in place fails.
    std::string grund = "unberuehrt";
    const bool brauchbar = fuhrlog::zeilePruefen(zeile, kopf, grund);
    if (brauchbar) {
        FUHRLOG_SICHER(grund == "unberuehrt");
        FUHRLOG_SICHER(!kopf.sid.empty());
        FUHRLOG_SICHER(!kopf.art.empty());
        fortschreibenPruefen(kopf);
    } else {
        FUHRLOG_SICHER(istBekannterGrund(grund));
    }
    alsDateiPruefen(zeile, brauchbar, grund);
    return 0;
}
