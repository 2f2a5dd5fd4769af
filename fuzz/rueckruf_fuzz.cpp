// Die beiden Rueckrufe mit beliebigen Ereignissen: Namen, Typen, Indizes, Rohdaten und
// Nullzeiger an jeder Stelle. Kein Absturz, kein Lesen ausserhalb, und jede Zeile, die dabei
// entsteht, nimmt der Leser beim naechsten Start wieder an, samt dem Schluessel des Auftrags.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/sicherstellen.h"
#include "plugin/rueckrufe.h"
#include "plugin/zustand.h"
#include "protokoll/durchsicht.h"
#include "protokoll/jsontext.h"
#include "protokoll/senke.h"
#include "schnittstelle/scs.h"
#include "tests/hilfen/speichersenke.h"

namespace {

using fuhrlog::test::SpeicherSenke;

using namespace fuhrlog;

// Liest die Eingabe von vorn; hinter ihrem Ende nur Nullen.
class Leser {
  public:
    // Keeps a pointer into the input without copying, so a Leser must not outlive the call that
    // received the bytes.
    Leser(const std::uint8_t* daten, std::size_t groesse) : daten_(daten), rest_(groesse) {}
    // At the end it returns 0 and stays put, so short inputs still yield a complete, repeatable
    // event.
    std::uint8_t byte() {
        if (rest_ == 0) return 0;
        --rest_;
        return *daten_++;
    }
    // Highest byte first: 00 00 01 02 becomes 258. Bytes missing at the end count as 0.
    std::uint32_t zahl() {
        std::uint32_t wert = 0;
        for (int i = 0; i < 4; ++i) wert = (wert << 8) | byte();
        return wert;
    }
    // Takes up to 47 bytes; a length byte of 50 gives 50 % 48 = 2. Zero bytes are consumed but
    // dropped, since the text is handed on as a C string and would end at the first one.
    std::string text() {
        std::string ergebnis;
        for (std::size_t laenge = byte() % 48; laenge > 0; --laenge) {
            const char zeichen = static_cast<char>(byte());
            if (zeichen != '\0') ergebnis += zeichen;
        }
        return ergebnis;
    }

  private:
    const std::uint8_t* daten_;
    std::size_t rest_;
};

// At namespace level because logSammeln is a plain function that gets no context; emptied at the
// start of each run.
std::vector<std::string> logZeilen;

// The callbacks may report errors and nothing else, and with a text.
void logSammeln(scs::LogTyp typ, const char* text) {
    FUHRLOG_SICHER(typ == scs::kLogFehler);
    FUHRLOG_SICHER(text != nullptr);
    logZeilen.emplace_back(text);
}

constexpr const char* kNamen[] = {"source.city", "destination.city", "cargo",   "cargo.mass",
                                  "distance.km", "delivery.time",    "revenue", "cargo.damage"};
// Nine entries, matching the % 9 in ereignisBauen; change both together.
constexpr std::uint32_t kTypen[] = {scs::kTypBool, scs::kTypS32,   scs::kTypU32,
                                    scs::kTypU64,  scs::kTypFloat, scs::kTypDouble,
                                    scs::kTypText, scs::kTypS64,   0};

// Haelt alle Texte, auf die die Liste zeigt, solange sie gebraucht wird.
struct Ereignis {
    // The strings sit behind pointers because the vector moves its elements when it grows. A short
    // string stored directly could take its characters along and leave earlier c_str pointers
    // dangling.
    std::vector<std::unique_ptr<std::string>> texte;
    std::vector<scs::BenannterWert> liste;
    scs::EreignisInfo info{};
    bool infoNull = false;

    // The returned pointer is valid as long as this Ereignis lives.
    const char* merken(std::string text) {
        texte.push_back(std::make_unique<std::string>(std::move(text)));
        return texte.back()->c_str();
    }
};

// Of twelve choices, 0 to 7 take a name from kNamen, 8 gives null and 9 to 11 free text, so most
// events get past the comparison of names.
const char* nameWaehlen(Leser& leser, Ereignis& ereignis) {
    const std::uint8_t wahl = leser.byte() % 12;
    if (wahl < 8) return kNamen[wahl];
    if (wahl == 8) return nullptr;  // endet die Liste vorzeitig
    return ereignis.merken(leser.text());
}

void ereignisBauen(Leser& leser, Ereignis& ereignis) {
    const std::size_t anzahl = leser.byte() % 10;
    for (std::size_t i = 0; i < anzahl; ++i) {
        scs::BenannterWert eintrag{};
        eintrag.name = nameWaehlen(leser, ereignis);
        // 200 of 256 byte values give an entry without index, the rest an arbitrary one.
        eintrag.index = leser.byte() < 200 ? scs::kKeinIndex : leser.zahl();
        const std::uint8_t typ = leser.byte();
        // Below 230 the type comes from the table, for example 229 % 9 = 4, kTypFloat; above that
        // it is any number, known or not.
        eintrag.wert.typ = typ < 230 ? kTypen[typ % 9] : leser.zahl();
        for (auto& roh : eintrag.wert.daten.roh) roh = leser.byte();
        // The random bytes would be a wild pointer here, so they are replaced by null or a kept
        // text. The test looks at the final type, because an arbitrary number may happen to be
        // kTypText as well.
        if (eintrag.wert.typ == scs::kTypText) {
            eintrag.wert.daten.text =
                leser.byte() % 8 == 0 ? nullptr : ereignis.merken(leser.text());
        }
        ereignis.liste.push_back(eintrag);
    }
    // The empty entry closes the list. It has to be in place before data() is taken below, since
    // push_back may move the whole list.
    ereignis.liste.push_back(scs::BenannterWert{});
    const std::uint8_t listenWahl = leser.byte() % 8;
    ereignis.info.attribute = listenWahl == 0 ? nullptr : ereignis.liste.data();
    const std::uint8_t idWahl = leser.byte() % 6;
    static constexpr const char* kIds[] = {"job", "job.delivered", "job.cancelled", "jo"};
    // Three ids in full, one that is just the beginning of another, then null and free text.
    ereignis.info.id = idWahl < 4    ? kIds[idWahl]
                       : idWahl == 4 ? nullptr
                                     : ereignis.merken(leser.text());
    ereignis.infoNull = leser.byte() % 16 == 0;
}

// From the start, in the middle, with one number left and with none left.
constexpr std::uint64_t kNummern[] = {0, 41, std::numeric_limits<std::uint64_t>::max() - 1,
                                      std::numeric_limits<std::uint64_t>::max()};

// Was geschrieben wurde, liest der naechste Start: jede Zeile, dieselbe Kennung, fortlaufende
// Nummern und derselbe offene Auftrag.
void geschriebenesPruefen(const std::string& geschrieben, std::uint64_t ersteNummer,
                          std::size_t aufrufe) {
    Durchsicht durchsicht;
    std::string fehler;
    // Unsigned, so starting from the greatest number it wraps to 0 in a defined way.
    std::uint64_t erwartet = ersteNummer + 1;
    std::size_t zeilen = 0;
    const bool gelesen = durchsehen(geschrieben, durchsicht, fehler, [&](const GeleseneZeile& z) {
        // Starting at 41, the lines must carry 42, 43 and so on without a gap.
        FUHRLOG_SICHER(z.kopf.seq == erwartet);
        FUHRLOG_SICHER(z.kopf.sid == protokoll.stromkennung());
        ++erwartet;
        ++zeilen;
    });
    // Die groesste Nummer schreibt das Plug-in noch; danach lehnt der naechste Start die Datei ab.
    if (durchsicht.letzteNummer == std::numeric_limits<std::uint64_t>::max()) {
        FUHRLOG_SICHER(!gelesen);
        FUHRLOG_SICHER(fehler ==
                       "Die laufende Nummer der Datei hat schon ihren groessten Wert "
                       "(18446744073709551615). Es wird nichts geschrieben und nichts geaendert.");
    } else {
        if (!gelesen) std::fprintf(stderr, "%s\n", fehler.c_str());
        FUHRLOG_SICHER(gelesen);
    }
    // Nothing may be left over behind the last complete line.
    FUHRLOG_SICHER(durchsicht.vollstaendigeLaenge == geschrieben.size());
    // One call writes at most one line; a call may also write none.
    FUHRLOG_SICHER(zeilen <= aufrufe);
    // The counter moves just with lines that really arrived: 41 and two lines make 43.
    FUHRLOG_SICHER(protokoll.letzteNummer() == ersteNummer + zeilen);
    if (zeilen == 0) return;
    // Der Schluessel entsteht aus den Texten, wie sie in der Zeile stehen: der naechste Start
    // liest genau ihn zurueck, auch wo der Wirt kein UTF-8 schickte.
    FUHRLOG_SICHER(protokoll.letzterAuftrag() == durchsicht.offenerAuftrag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    // The reads below happen in a fixed order; moving or adding one gives the bytes of stored
    // inputs a different meaning.
    Leser leser(daten, groesse);
    std::string geschrieben;
    const std::uint64_t ersteNummer = kNummern[leser.byte() % 4];
    // The callbacks get no Protokoll passed in and work on this shared one, so each run replaces
    // it before anything else.
    protokoll = fuhrlog::Protokoll([] { return std::int64_t{1700000000}; });
    if (leser.byte() % 16 == 0) {
        // geschrieben is not connected in this branch and stays empty, so the check at the end
        // demands that the number has not advanced.
        fuhrlog::test::gestoertFortsetzen(protokoll, "5c0e9a17b2d43f68", ersteNummer, std::nullopt);
    } else {
        protokoll.fortsetzen(std::make_unique<SpeicherSenke>(geschrieben), "5c0e9a17b2d43f68",
                             ersteNummer);
    }
    spielKennung = "eut2/1.18";
    logRueckruf = logSammeln;
    logZeilen.clear();

    Ereignis ereignis;
    ereignisBauen(leser, ereignis);
    const bool konfiguration = leser.byte() % 2 == 0;
    // The same event up to three times. Starting one below the greatest number, the first line can
    // use up the last one and the following calls find none.
    const std::size_t aufrufe = 1 + leser.byte() % 3;
    for (std::size_t i = 0; i < aufrufe; ++i) {
        const void* info = ereignis.infoNull ? nullptr : &ereignis.info;
        if (konfiguration) {
            aufKonfiguration(scs::kEreignisKonfiguration, info, nullptr);
        } else {
            aufSpielereignis(scs::kEreignisSpielgeschehen, info, nullptr);
        }
    }

    geschriebenesPruefen(geschrieben, ersteNummer, aufrufe);
    for (const auto& zeile : logZeilen) {
        // rfind from position 0 tests the beginning alone: each message carries the prefix and
        // stays on one line.
        FUHRLOG_SICHER(zeile.rfind("fuhrlog: ", 0) == 0);
        FUHRLOG_SICHER(zeile.find('\n') == std::string::npos);
    }
    // Closed after the checks, which still ask protokoll, and before geschrieben goes out of
    // scope, because protokoll outlives this call.
    protokoll.schliessen();
    // The callback is taken back so that nothing set here stays behind after the run.
    logRueckruf = nullptr;
    return 0;
}
