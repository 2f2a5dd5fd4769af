// Ein Datensatz auf dem Thread des Spiels: erst die reine Rechenarbeit, dann der Weg bis auf
// das Geraet gegen fwrite, fflush und fsync derselben Bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/erzeuger.h"
#include "bench/grundlinie.h"
#include "bench/messordner.h"
#include "bench/statistik.h"
#include "protokoll/protokoll.h"

namespace fuhrlog::bench {

namespace {

constexpr const char* kStromkennung = "5c0e9a17b2d43f68";

// Accepts every record and drops it, so the benchmarks built on it time the work Protokoll does
// before its sink, with no file or device involved.
class VerwerfSenke final : public Senke {
  public:
    bool schreiben(const char* daten, std::size_t laenge) override {
        // Makes the compiler treat pointer and length as used; otherwise it could drop the work
        // that produces them, since nothing here reads the bytes.
        benchmark::DoNotOptimize(daten);
        benchmark::DoNotOptimize(laenge);
        return true;
    }
};

Protokoll verwerfendesProtokoll() {
    Protokoll protokoll;
    // The sink is handed over as a unique_ptr, so the protocol owns it and takes it along when it
    // is returned to the benchmark.
    protokoll.fortsetzen(std::make_unique<VerwerfSenke>(), kStromkennung, 41'000);
    return protokoll;
}

void auftragVerwerfen(benchmark::State& zustand) {
    Protokoll protokoll = verwerfendesProtokoll();
    // Built once before the loop, so that the loop times the write call and not the making of its
    // input.
    const Auftrag auftrag = typischerAuftrag();
    std::string fehler;
    for (auto _ : zustand) {
        if (!protokoll.schreibeAuftrag(auftrag.von, auftrag.nach, auftrag.ladung, auftrag.masseKg,
                                       auftrag.karte, fehler)) {
            // SkipWithError only marks the run as failed and does not leave the loop; the break
            // does that.
            zustand.SkipWithError(fehler.c_str());
            break;
        }
    }
}

void ablieferungVerwerfen(benchmark::State& zustand) {
    Protokoll protokoll = verwerfendesProtokoll();
    std::string fehler;
    for (auto _ : zustand) {
        if (!protokoll.schreibeAblieferung(612.4, 431, 1'854'000, 2.5, fehler)) {
            zustand.SkipWithError(fehler.c_str());
            break;
        }
    }
}

void abbruchVerwerfen(benchmark::State& zustand) {
    Protokoll protokoll = verwerfendesProtokoll();
    std::string fehler;
    for (auto _ : zustand) {
        if (!protokoll.schreibeAbbruch(fehler)) {
            zustand.SkipWithError(fehler.c_str());
            break;
        }
    }
}

// Beide Wege abwechselnd in derselben Messung, in wechselnder Reihenfolge: die Wartezeit
// auf das Geraet schwankt mit allem, was sonst auf der Maschine laeuft, und trifft so beide
// gleich.
struct DateiWege {
    Protokoll protokoll;
    // Must stay declared before zeile: members are initialised in declaration order, and the
    // constructor builds zeile from auftrag.
    Auftrag auftrag = typischerAuftrag();
    std::string fehler;
    RohesSchreiben roh;
    std::string zeile;

    DateiWege(const std::string& fahrtenbuch, const std::string& rohdatei)
        : roh(rohdatei), zeile(auftragsZeile(auftrag, kStromkennung, 1'000)) {
        // The result of oeffnen is not looked at here; dateiPaarweise asks protokoll.offen()
        // before it measures anything.
        protokoll.oeffnen(fahrtenbuch, fehler);
    }
    // Passes the fields of the order on every call, so this way pays for producing the record as
    // well as for writing it, while rohSchreiben reuses the line rendered once in the constructor.
    bool fahrtenbuchSchreiben() {
        return protokoll.schreibeAuftrag(auftrag.von, auftrag.nach, auftrag.ladung, auftrag.masseKg,
                                         auftrag.karte, fehler);
    }
    bool rohSchreiben() { return roh.schreiben(zeile); }
};

// Uses the steady clock, which never runs backwards, and keeps fractions of a microsecond because
// the result is a double.
double mikrosekundenSeit(std::chrono::steady_clock::time_point anfang) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - anfang)
        .count();
}

// Der Median der einzelnen Schreibvorgaenge: ein einzelnes fsync, das hinter fremder Last
// Millisekunden wartet, verschiebt ihn nicht.
double median(std::vector<double>& werte) {
    // For an empty vector mitte would equal end(), and reading it would be undefined.
    if (werte.empty()) return 0.0;
    // With an even count this picks the upper of the two middle values: for four values it is
    // index 2, the third smallest.
    const auto mitte = werte.begin() + static_cast<std::ptrdiff_t>(werte.size() / 2);
    // Puts only the middle element in its sorted place, which is cheaper than a full sort, but it
    // reorders the caller's vector.
    std::nth_element(werte.begin(), mitte, werte.end());
    return *mitte;
}

void dateiPaarweise(benchmark::State& zustand) {
    const std::string fahrtenbuch = messOrdner().unter("schreiben-fahrtenbuch.jsonl");
    const std::string rohdatei = messOrdner().unter("schreiben-roh.jsonl");
    // Both files go before DateiWege opens them, so each run starts with new ones; a file that
    // does not exist is no error for remove.
    std::filesystem::remove(fahrtenbuch);
    std::filesystem::remove(rohdatei);
    DateiWege wege(fahrtenbuch, rohdatei);
    // Der erste Datensatz schreibt auch den Ordnereintrag der neuen Datei fest.
    if (!wege.protokoll.offen() || !wege.roh.offen() || !wege.fahrtenbuchSchreiben() ||
        !wege.rohSchreiben()) {
        zustand.SkipWithError("Dateien lassen sich nicht schreiben");
        return;
    }
    std::vector<double> fahrtenbuchZeiten;
    std::vector<double> rohZeiten;
    bool fahrtenbuchZuerst = true;
    for (auto _ : zustand) {
        bool geschrieben = true;
        for (int weg = 0; weg < 2; ++weg) {
            // With fahrtenbuchZuerst true, weg 0 gives true == true and takes the Fahrtenbuch, weg
            // 1 gives false == true and takes the raw file. After the flip below the two results
            // swap, and so does the order.
            const bool fahrtenbuchJetzt = (weg == 0) == fahrtenbuchZuerst;
            const auto anfang = std::chrono::steady_clock::now();
            // If the first write of a pass failed, the && skips the second, and the pass then ends
            // the run with an error.
            geschrieben = geschrieben &&
                          (fahrtenbuchJetzt ? wege.fahrtenbuchSchreiben() : wege.rohSchreiben());
            (fahrtenbuchJetzt ? fahrtenbuchZeiten : rohZeiten).push_back(mikrosekundenSeit(anfang));
        }
        fahrtenbuchZuerst = !fahrtenbuchZuerst;
        if (!geschrieben) {
            zustand.SkipWithError("Schreiben gescheitert");
            break;
        }
    }
    // The time the library reports for a pass covers both writes together, so the separate figures
    // for the two ways come from these medians and leave as counters.
    const double fahrtenbuchMedian = median(fahrtenbuchZeiten);
    const double rohMedian = median(rohZeiten);
    zustand.counters["fahrtenbuch_us"] = fahrtenbuchMedian;
    zustand.counters["grundlinie_us"] = rohMedian;
    // Without samples both medians are 0; the check then yields a ratio of 0 instead of a division
    // by zero.
    zustand.counters["verhaeltnis"] = rohMedian > 0 ? fahrtenbuchMedian / rohMedian : 0.0;
}

BENCHMARK(auftragVerwerfen)->Name("AuftragVerwerfen")->ComputeStatistics("min", kleinster);
BENCHMARK(ablieferungVerwerfen)->Name("AblieferungVerwerfen")->ComputeStatistics("min", kleinster);
BENCHMARK(abbruchVerwerfen)->Name("AbbruchVerwerfen")->ComputeStatistics("min", kleinster);
// Uses real time because waiting for the device costs hardly any CPU time, and the CPU clock would
// therefore miss most of what is measured.
BENCHMARK(dateiPaarweise)
    ->Name("AuftragDateiPaarweise")
    ->ComputeStatistics("min", kleinster)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

}  // namespace fuhrlog::bench
