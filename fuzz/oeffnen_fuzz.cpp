// Beliebige Bytes als Fahrtenbuch: oeffnen entscheidet wie die reine Durchsicht, eine
// abgelehnte Datei bleibt Byte fuer Byte, eine angenommene verliert nur den abgerissenen Rest,
// und nach dem naechsten Datensatz oeffnet sie wieder mit fortgesetzter Nummer und Kennung.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/sicherstellen.h"
#include "protokoll/durchsicht.h"
#include "protokoll/protokoll.h"
#include "tests/hilfen/tempordner.h"

namespace {

// Puts the input on disk and holds the opened Protokoll against a scan of the same bytes in
// memory. That scan sets the measure: it is first repeated in small pieces, then oeffnen has to
// reach its verdict and message. A refused input ends there; an accepted one is compared with the
// scan, then extended by one record and opened a second time. The order matters, because the
// extension changes the file that the comparison reads. All inputs share one path, which is
// overwritten at the start of each run.
constexpr std::uint64_t kGroesste = std::numeric_limits<std::uint64_t>::max();
// Compared as a whole in fortsetzenPruefen, so a change to the wording of the message has to be
// made here too. The number is 2^64 - 1, the same as kGroesste.
constexpr std::string_view kGroessteNummer =
    "Die laufende Nummer der Datei hat schon ihren groessten Wert (18446744073709551615). Es "
    "wird nichts geschrieben und nichts geaendert.";

// The statics are made on the first call and kept for the process, so the runs do not create a
// folder each. ordner comes first because pfad is built from it.
const std::string& journalPfad() {
    static const fuhrlog::test::TempOrdner ordner;
    static const std::string pfad = ordner.unter("spiel.jsonl");
    return pfad;
}

// Sixteen lowercase hex digits. The value itself cannot be predicted here, so its form is what
// gets checked.
bool istNeueKennung(const std::string& kennung) {
    return kennung.size() == 16 &&
           kennung.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A standing clock, so the time in written records does not differ between runs of the same input.
std::int64_t festeUhr() {
    return 1700000000;
}

void angenommenPruefen(const fuhrlog::Protokoll& protokoll, const fuhrlog::Durchsicht& erwartet,
                       std::string_view inhalt) {
    const std::string& pfad = journalPfad();
    FUHRLOG_SICHER(protokoll.offen());
    // Of 100 bytes with 80 in complete lines, the file must now hold exactly the first 80.
    FUHRLOG_SICHER(fuhrlog::test::dateiLesen(pfad) ==
                   inhalt.substr(0, erwartet.vollstaendigeLaenge));
    FUHRLOG_SICHER(protokoll.letzteNummer() == erwartet.letzteNummer);
    FUHRLOG_SICHER(protokoll.letzterAuftrag() == erwartet.offenerAuftrag);
    // Without a record there is no Kennung to carry on: a new one is expected, and counting starts
    // from 0.
    if (erwartet.datensaetze == 0) {
        FUHRLOG_SICHER(istNeueKennung(protokoll.stromkennung()));
        FUHRLOG_SICHER(protokoll.letzteNummer() == 0);
    } else {
        FUHRLOG_SICHER(protokoll.stromkennung() == erwartet.stromkennung);
    }
}

// Der naechste Datensatz und ein zweiter Start: der Strom laeuft weiter.
void fortsetzenPruefen(fuhrlog::Protokoll& protokoll) {
    const std::string& pfad = journalPfad();
    // Taken before the write, as the measure that the old bytes are still in front afterwards.
    const std::string vorher = fuhrlog::test::dateiLesen(pfad);
    // An accepted file leaves at least one number free, so the write below can succeed.
    FUHRLOG_SICHER(protokoll.letzteNummer() != kGroesste);
    std::string fehler;
    const bool geschrieben =
        protokoll.schreibeAuftrag("Kiel", "Graz", "Holz", 17, "eut2/1.50", fehler);
    // Closed before the second start reads the file. Number, Kennung and order are still asked of
    // protokoll below, so they have to survive the closing.
    protokoll.schliessen();
    FUHRLOG_SICHER(geschrieben);
    fuhrlog::Protokoll wieder;
    // Happens when the file ended at 18446744073709551614: the record just written took the last
    // number, and the next start must refuse the file and leave its bytes alone.
    if (protokoll.letzteNummer() == kGroesste) {
        const std::string nachher = fuhrlog::test::dateiLesen(pfad);
        FUHRLOG_SICHER(!wieder.oeffnen(pfad, fehler));
        FUHRLOG_SICHER(fehler == kGroessteNummer);
        FUHRLOG_SICHER(fuhrlog::test::dateiLesen(pfad) == nachher);
        return;
    }
    FUHRLOG_SICHER(wieder.oeffnen(pfad, fehler));
    FUHRLOG_SICHER(wieder.stromkennung() == protokoll.stromkennung());
    FUHRLOG_SICHER(wieder.letzteNummer() == protokoll.letzteNummer());
    FUHRLOG_SICHER(wieder.letzterAuftrag() == protokoll.letzterAuftrag());
    const std::string nachher = fuhrlog::test::dateiLesen(pfad);
    // Longer and with the old content as prefix: the record was appended and nothing before it
    // rewritten.
    FUHRLOG_SICHER(nachher.size() > vorher.size() &&
                   nachher.compare(0, vorher.size(), vorher) == 0);
}

bool gleich(const fuhrlog::Durchsicht& a, const fuhrlog::Durchsicht& b) {
    return a.stromkennung == b.stromkennung && a.letzteNummer == b.letzteNummer &&
           a.offenerAuftrag == b.offenerAuftrag && a.datensaetze == b.datensaetze &&
           a.vollstaendigeLaenge == b.vollstaendigeLaenge && a.gelesen == b.gelesen &&
           a.fehlerZeile == b.fehlerZeile && a.fehlerVersatz == b.fehlerVersatz &&
           a.fehlerStelle == b.fehlerStelle && a.lesefehler == b.lesefehler;
}

// Dieselben Bytes in kleinen Stuecken und aus einer Quelle, die weniger liefert als verlangt:
// Zeilen ueber Stueckgrenzen, ab ihrem Anfang neu gelesen oder im Fluss, urteilen wie am Stueck.
void stueckePruefen(std::string_view inhalt, bool intakt, const fuhrlog::Durchsicht& ganz,
                    const std::string& fehlerGanz) {
    // With 3 bytes a record spans many pieces; with 64 boundaries fall inside longer lines.
    for (const std::size_t stueck : {std::size_t{3}, std::size_t{64}}) {
        fuhrlog::Durchsicht teile;
        std::string fehler;
        FUHRLOG_SICHER(fuhrlog::durchsehen(inhalt, teile, fehler, {}, stueck) == intakt);
        FUHRLOG_SICHER(fehler == fehlerGanz);
        FUHRLOG_SICHER(gleich(ganz, teile));
    }
    const fuhrlog::Lesefunktion knapp = [inhalt](std::uint64_t versatz, char* puffer,
                                                 std::size_t laenge, std::size_t& gelesen) {
        // Held to the size, so an offset past the end leaves 0 bytes; otherwise the subtraction
        // below would wrap and copy would throw.
        const std::size_t ab =
            std::min<std::size_t>(static_cast<std::size_t>(versatz), inhalt.size());
        // Delivers at most 5 to 11 bytes depending on the offset: at 16 it is 5 + 16 % 7 = 7, even
        // if 16 were asked for. At the end it reports 0 bytes and still returns true, so that is
        // an end and not a read error.
        gelesen = std::min({laenge, std::size_t{5} + ab % 7, inhalt.size() - ab});
        inhalt.copy(puffer, gelesen, ab);
        return true;
    };
    fuhrlog::Durchsicht teile;
    std::string fehler;
    FUHRLOG_SICHER(fuhrlog::stueckweiseDurchsehen(knapp, teile, fehler, {}, 16) == intakt);
    FUHRLOG_SICHER(fehler == fehlerGanz);
    FUHRLOG_SICHER(gleich(ganz, teile));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view inhalt(reinterpret_cast<const char*>(daten), groesse);
    const std::string& pfad = journalPfad();
    // Has to come before oeffnen, as the file still holds what the previous input left.
    fuhrlog::test::dateiSchreiben(pfad, inhalt);

    fuhrlog::Durchsicht erwartet;
    std::string erwarteterFehler;
    const bool intakt = fuhrlog::durchsehen(inhalt, erwartet, erwarteterFehler);
    // Die Durchsicht lehnt die groesste Nummer selbst ab, fuer Plug-in und fahrtenbuch zugleich.
    FUHRLOG_SICHER(!intakt || erwartet.letzteNummer != kGroesste);
    stueckePruefen(inhalt, intakt, erwartet, erwarteterFehler);

    fuhrlog::Protokoll protokoll(festeUhr);
    // A marker: after success it must still stand there, which shows that oeffnen touches the
    // message just on refusal.
    std::string fehler = "unberuehrt";
    const bool offen = protokoll.oeffnen(pfad, fehler);
    FUHRLOG_SICHER(offen == intakt);
    if (!offen) {
        FUHRLOG_SICHER(fehler == erwarteterFehler);
        FUHRLOG_SICHER(!protokoll.offen());
        // A refused file keeps even an incomplete last line.
        FUHRLOG_SICHER(fuhrlog::test::dateiLesen(pfad) == inhalt);
        return 0;
    }
    FUHRLOG_SICHER(fehler == "unberuehrt");
    angenommenPruefen(protokoll, erwartet, inhalt);
    fortsetzenPruefen(protokoll);
    return 0;
}
