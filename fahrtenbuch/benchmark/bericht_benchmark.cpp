// bericht gegen Protokoll::oeffnen auf derselben Datei mit 1.000.000 Datensaetzen aus dem
// Schreiber des Plug-ins. Ziel: bericht kostet hoechstens das 1,3-fache des Oeffnens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/befehle.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "protokoll/protokoll.h"

namespace {

std::string gPfad;

void oeffnen(benchmark::State& zustand) {
    for (auto _ : zustand) {
        fuhrlog::Protokoll protokoll;
        std::string fehler;
        if (!protokoll.oeffnen(gPfad, fehler)) zustand.SkipWithError(fehler.c_str());
        protokoll.schliessen();
        benchmark::DoNotOptimize(protokoll.letzteNummer());
    }
}

void bericht(benchmark::State& zustand) {
    const char* argv[] = {"fahrtenbuch", "bericht", gPfad.c_str()};
    for (auto _ : zustand) {
        std::ostringstream aus, fehler;
        if (fuhrlog::fahrtenbuchAusfuehren(3, argv, aus, fehler) != 0) {
            zustand.SkipWithError(fehler.str().c_str());
        }
        benchmark::DoNotOptimize(aus.str().size());
    }
}

}  // namespace

// Fremde Last trifft beide Wege gleich, wenn sich ihre Wiederholungen abwechseln; sie verlaengert
// eine Messung nur, daher zaehlt neben dem Median das Minimum. Auf einem geteilten Rechner
// schwankt eine Wiederholung um einige Prozent; elf machen das Minimum belastbarer als fuenf.
namespace {
constexpr int kWiederholungen = 11;

double kleinste(const std::vector<double>& werte) {
    return *std::min_element(werte.begin(), werte.end());
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> argumente(argv, argv + argc);
    char abwechselnd[] = "--benchmark_enable_random_interleaving=true";
    argumente.insert(argumente.begin() + 1, abwechselnd);
    int anzahl = static_cast<int>(argumente.size());
    benchmark::Initialize(&anzahl, argumente.data());
    gPfad = (std::filesystem::temp_directory_path() / "fahrtenbuch-benchmark.jsonl").string();
    {
        const std::string inhalt =
            fuhrlog::beispiel::imSpeicher(fuhrlog::beispiel::vieleFahrten(1'000'000));
        std::FILE* datei = std::fopen(gPfad.c_str(), "wb");
        if (datei == nullptr ||
            std::fwrite(inhalt.data(), 1, inhalt.size(), datei) != inhalt.size()) {
            std::fprintf(stderr, "Benchmarkdatei laesst sich nicht schreiben: %s\n", gPfad.c_str());
            return 1;
        }
        std::fclose(datei);
        std::printf("Datei: %s, %zu Bytes, 1000000 Datensaetze\n", gPfad.c_str(), inhalt.size());
    }
    benchmark::RegisterBenchmark("Protokoll_oeffnen", oeffnen)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kWiederholungen)
        ->ComputeStatistics("min", kleinste)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("fahrtenbuch_bericht", bericht)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kWiederholungen)
        ->ComputeStatistics("min", kleinste)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(gPfad);
    return 0;
}
