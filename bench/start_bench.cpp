// Der Start des Plug-ins durch sein echtes Init gegen den Boden, einen allgemeinen SIMD-Parser je
// Zeile und die Durchsicht von vorher und von jetzt: alle Wege reihum in einer Messung, in
// wechselnder Reihenfolge, je Weg der Median ueber die Runden.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/boden.h"
#include "bench/messordner.h"
#include "bench/pluginstart.h"
#include "bench/simdjson_peer.h"
#include "bench/statistik.h"
#include "protokoll/durchsicht.h"
#include "protokoll/plattform.h"
#include "tests/hilfen/alte_durchsicht.h"

namespace fuhrlog::bench {

namespace {

double sekundenSeit(std::chrono::steady_clock::time_point anfang) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
}

using Weg = std::function<bool(const Vorlage&, double& sekunden, std::string& fehler)>;

// The name becomes the prefix of the way's counters, as in "boden_ms" and "boden_je_boden" for the
// form, though the first way gets only the "_ms" one.
struct Benannt {
    const char* name;
    Weg weg;
};

bool boden(const Vorlage& vorlage, double& sekunden, std::string& fehler) {
    std::uint64_t zeilen = 0;
    const auto anfang = std::chrono::steady_clock::now();
    const bool gelesen = lesenUndZeilenenden(vorlage.pfad, zeilen);
    // The clock is read before the count is checked, so the comparison and any error text stay
    // outside the measured time.
    sekunden = sekundenSeit(anfang);
    // A torn rest has no line feed, so the number of line feeds must equal the number of complete
    // records.
    if (gelesen && zeilen == vorlage.inhalt.datensaetze) return true;
    fehler = "Boden findet nicht alle Zeilenenden";
    return false;
}

bool simdjson(const Vorlage& vorlage, double& sekunden, std::string& fehler) {
    std::uint64_t zeilen = 0;
    const auto anfang = std::chrono::steady_clock::now();
    const bool gelesen = simdjsonJeZeile(vorlage.pfad, zeilen);
    sekunden = sekundenSeit(anfang);
    if (gelesen && zeilen == vorlage.inhalt.datensaetze) return true;
    fehler = "simdjson liest nicht alle Zeilen";
    return false;
}

using Durchsehen = bool (*)(Plattform&, std::FILE*, Durchsicht&, std::string&,
                            const ZeilenBeobachter&);

// Eine Durchsicht der Datei wie beim Oeffnen, ohne Ordner, Sperre und Abschneiden.
Weg durchsicht(Durchsehen durchsehen) {
    // Captures the function pointer by value, because the returned Weg outlives this call.
    return [durchsehen](const Vorlage& vorlage, double& sekunden, std::string& fehler) {
        const auto anfang = std::chrono::steady_clock::now();
        // Opening and closing the file both fall inside the measured time.
        std::FILE* datei = std::fopen(vorlage.pfad.c_str(), "rb");
        Durchsicht ergebnis;
        const bool gelesen =
            datei != nullptr && durchsehen(systemPlattform(), datei, ergebnis, fehler, {});
        if (datei != nullptr) std::fclose(datei);
        sekunden = sekundenSeit(anfang);
        // The record count alone would not show whether the pass also worked out the right state,
        // so the open order is compared too.
        if (gelesen && ergebnis.datensaetze == vorlage.inhalt.datensaetze &&
            ergebnis.offenerAuftrag == vorlage.inhalt.offenerAuftrag)
            return true;
        fehler = "Durchsicht liest nicht alle Zeilen: " + fehler;
        return false;
    };
}

// Nach dem Start muss der Rest abgeschnitten sein, sonst haette das Init ihn nicht gesehen.
Weg start(const std::string& plugin) {
    // Shared, because std::function needs a copyable target; every copy of the way then uses the
    // same loaded plug-in.
    auto wirt = std::make_shared<PluginStart>();
    std::string fehler;
    // Loading happens once, when the list of ways is built, and so outside every measured time. A
    // failure is kept and reported when the way is first run.
    const bool geladen = wirt->laden(plugin, fehler);
    return [wirt, geladen, fehler](const Vorlage& vorlage, double& sekunden, std::string& grund) {
        if (!geladen) {
            grund = fehler;
            return false;
        }
        if (!wirt->starten(vorlage.benutzer, sekunden, grund)) return false;
        if (std::filesystem::file_size(vorlage.pfad) == vorlage.inhalt.vollstaendigeLaenge)
            return true;
        grund = "Init hat den Rest nicht abgeschnitten";
        return false;
    };
}

std::vector<Benannt> wege() {
    // "boden" has to stay first: reihum takes zeiten[0] as the divisor for all the other ways.
    std::vector<Benannt> alle = {
        {"boden", boden},
        {"simdjson", simdjson},
        {"alt", durchsicht(&alt::dateiDurchsehen)},
        {"neu", durchsicht(&dateiDurchsehen)},
        {"start", start(FUHRLOG_PLUGIN)},
    };
    // Das Plug-in eines frueheren Stands zum Vergleich, wenn es gebaut daliegt.
    if (const char* frueher = std::getenv("FUHRLOG_PLUGIN_VORHER"))
        alle.push_back({"start_vorher", start(frueher)});
    return alle;
}

// Takes a copy, so sorting leaves the caller's samples in order. It needs at least one value: {3,
// 1, 2} gives 2, and {1, 2, 3, 4} gives the mean of the middle pair, 2.5.
double median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    const std::size_t mitte = werte.size() / 2;
    return werte.size() % 2 == 1 ? werte[mitte] : (werte[mitte - 1] + werte[mitte]) / 2;
}

// Je Runde jeder Weg einmal, die Reihenfolge um einen Weg verschoben; vor jedem liegt derselbe
// Rest frisch auf dem Geraet, ausserhalb der Zeit.
void reihum(benchmark::State& zustand) {
    // The qualifier is needed because the new variable vorlage already hides the function of the
    // same name in its own initialiser.
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    // Static, so that the plug-ins are loaded once and serve all file sizes and repetitions.
    static const std::vector<Benannt> alle = wege();
    std::vector<std::vector<double>> zeiten(alle.size());
    std::size_t versatz = 0;
    std::string fehler;
    for (auto _ : zustand) {
        double runde = 0;
        for (std::size_t i = 0; i < alle.size(); ++i) {
            // With five ways and versatz 1 the order is 1, 2, 3, 4, 0, so no way always profits
            // from, or suffers under, the same predecessor at the same position.
            const std::size_t weg = (i + versatz) % alle.size();
            double sekunden = 0;
            // The rest must be renewed before every way, since a successful start has just cut it
            // off.
            if (!restErneuern(vorlage) || !alle[weg].weg(vorlage, sekunden, fehler)) {
                if (fehler.empty()) fehler = "Rest laesst sich nicht wiederherstellen";
                zustand.SkipWithError(fehler.c_str());
                // Leaving here also skips the evaluation below, which needs at least one sample
                // for each way.
                return;
            }
            zeiten[weg].push_back(sekunden);
            runde += sekunden;
        }
        // Reports only the sum of the ways' own times; renewing the rest is left out.
        zustand.SetIterationTime(runde);
        ++versatz;
    }
    const double bodenMs = median(zeiten[0]) * 1e3;
    for (std::size_t weg = 0; weg < alle.size(); ++weg) {
        const double ms = median(zeiten[weg]) * 1e3;
        zustand.counters[std::string(alle[weg].name) + "_ms"] = ms;
        if (weg > 0) zustand.counters[std::string(alle[weg].name) + "_je_boden"] = ms / bodenMs;
    }
    zustand.counters["datensaetze"] = static_cast<double>(vorlage.inhalt.datensaetze);
}

// The fixed 21 rounds are an odd number, so each median is a value that was really measured.
// UseManualTime makes the library take the time set in the loop.
BENCHMARK(reihum)
    ->Name("StartReihum")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(21)
    ->ComputeStatistics("min", kleinster)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

}  // namespace fuhrlog::bench
