// Oeffnen beim Spielstart: ein Fahrtenbuch nach Jahren gegen das, was Lesen und Parsen
// derselben Bytes mindestens kosten.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/grundlinie.h"
#include "bench/messordner.h"
#include "bench/statistik.h"
#include "protokoll/durchsicht.h"
#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"

namespace fuhrlog::bench {

namespace {

void zaehlen(benchmark::State& zustand, const Vorlage& vorlage) {
    const auto iterationen = static_cast<std::int64_t>(zustand.iterations());
    zustand.SetItemsProcessed(iterationen * static_cast<std::int64_t>(vorlage.inhalt.datensaetze));
    zustand.SetBytesProcessed(
        iterationen *
        static_cast<std::int64_t>(vorlage.inhalt.vollstaendigeLaenge + vorlage.inhalt.rest.size()));
}

bool richtigGeoeffnet(const Protokoll& protokoll, const Vorlage& vorlage) {
    return protokoll.senke && protokoll.stromkennung == vorlage.inhalt.stromkennung &&
           protokoll.letzteNummer == vorlage.inhalt.datensaetze &&
           protokoll.letzterAuftrag == vorlage.inhalt.offenerAuftrag &&
           std::filesystem::file_size(vorlage.pfad) == vorlage.inhalt.vollstaendigeLaenge;
}

void oeffnenMessen(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    for (auto _ : zustand) {
        zustand.PauseTiming();
        if (!restWiederherstellen(vorlage)) {
            zustand.SkipWithError("Rest laesst sich nicht wiederherstellen");
            break;
        }
        auto protokoll = std::make_unique<Protokoll>();
        std::string fehler;
        zustand.ResumeTiming();

        const bool geoeffnet = protokoll->oeffnen(vorlage.pfad, fehler);

        zustand.PauseTiming();
        if (!geoeffnet || !richtigGeoeffnet(*protokoll, vorlage)) {
            zustand.SkipWithError(geoeffnet ? "falscher Zustand nach dem Oeffnen" : fehler.c_str());
            break;
        }
        // Das Schliessen der Datei gehoert nicht zum Oeffnen.
        protokoll.reset();
        zustand.ResumeTiming();
    }
    zaehlen(zustand, vorlage);
}

void grundlinieMessen(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    if (!restWiederherstellen(vorlage)) {
        zustand.SkipWithError("Rest laesst sich nicht wiederherstellen");
        return;
    }
    for (auto _ : zustand) {
        std::uint64_t zeilen = 0;
        if (!lesenUndParsen(vorlage.pfad, zeilen) || zeilen != vorlage.inhalt.datensaetze) {
            zustand.SkipWithError("Grundlinie liest nicht alle Zeilen");
            break;
        }
    }
    zaehlen(zustand, vorlage);
}

// Ohne Datei: wie viel des Abstands der Kern selbst kostet und wie viel Lesen und Abschneiden.
std::string inhaltLesen(const Vorlage& vorlage) {
    std::string inhalt;
    if (!restWiederherstellen(vorlage) || !systemPlattform().ganzLesen(vorlage.pfad, inhalt)) {
        inhalt.clear();
    }
    return inhalt;
}

void durchsehenMessen(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    const std::string inhalt = inhaltLesen(vorlage);
    for (auto _ : zustand) {
        Durchsicht durchsicht;
        std::string fehler;
        if (!durchsehen(inhalt, durchsicht, fehler) ||
            durchsicht.datensaetze != vorlage.inhalt.datensaetze) {
            zustand.SkipWithError("Durchsicht liest nicht alle Zeilen");
            break;
        }
        benchmark::DoNotOptimize(durchsicht);
    }
    zaehlen(zustand, vorlage);
}

void grundlinieParsenMessen(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    const std::string inhalt = inhaltLesen(vorlage);
    for (auto _ : zustand) {
        if (zeilenParsen(inhalt) != vorlage.inhalt.datensaetze) {
            zustand.SkipWithError("Grundlinie liest nicht alle Zeilen");
            break;
        }
    }
    zaehlen(zustand, vorlage);
}

// Was das Abschneiden des Rests allein kostet: oeffnen, kuerzen, fsync, schliessen.
void abschneidenMessen(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(10'000);
    for (auto _ : zustand) {
        zustand.PauseTiming();
        if (!restWiederherstellen(vorlage)) {
            zustand.SkipWithError("Rest laesst sich nicht wiederherstellen");
            break;
        }
        std::error_code code;
        zustand.ResumeTiming();
        if (!systemPlattform().kuerzen(vorlage.pfad, vorlage.inhalt.vollstaendigeLaenge, code)) {
            zustand.SkipWithError("Kuerzen gescheitert");
            break;
        }
    }
}

// Der Kern allein dient der Zuordnung des Abstands; zwei Groessen genuegen dafuer.
void kernGroessen(benchmark::internal::Benchmark* messung) {
    messung->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void groessen(benchmark::internal::Benchmark* messung) {
    messung->Arg(10'000)
        ->Arg(100'000)
        ->Arg(1'000'000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

BENCHMARK(oeffnenMessen)->Name("Oeffnen")->ComputeStatistics("min", kleinster)->Apply(groessen);
BENCHMARK(grundlinieMessen)
    ->Name("GrundlinieLesenParsen")
    ->ComputeStatistics("min", kleinster)
    ->Apply(groessen);
BENCHMARK(abschneidenMessen)
    ->Name("Abschneiden")
    ->ComputeStatistics("min", kleinster)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(durchsehenMessen)
    ->Name("Durchsehen")
    ->ComputeStatistics("min", kleinster)
    ->Apply(kernGroessen);
BENCHMARK(grundlinieParsenMessen)
    ->Name("GrundlinieParsen")
    ->ComputeStatistics("min", kleinster)
    ->Apply(kernGroessen);

}  // namespace

}  // namespace fuhrlog::bench
