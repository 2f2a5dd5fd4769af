// Oeffnen beim Spielstart: ein Fahrtenbuch nach Jahren gegen das, was Lesen und Parsen
// derselben Bytes mindestens kosten.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "bench/grundlinie.h"
#include "bench/messordner.h"
#include "bench/statistik.h"
#include "protokoll/durchsicht.h"
#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"

namespace fuhrlog::bench {

namespace {

// A quick opening that arrives at the wrong state must not enter the figures. The last condition
// also demands that the remainder was cut from the file.
bool richtigGeoeffnet(const Protokoll& protokoll, const Vorlage& vorlage) {
    return protokoll.offen() && protokoll.stromkennung() == vorlage.inhalt.stromkennung &&
           protokoll.letzteNummer() == vorlage.inhalt.datensaetze &&
           protokoll.letzterAuftrag() == vorlage.inhalt.offenerAuftrag &&
           std::filesystem::file_size(vorlage.pfad) == vorlage.inhalt.vollstaendigeLaenge;
}

double sekundenSeit(std::chrono::steady_clock::time_point anfang) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
}

bool einmalOeffnen(const Vorlage& vorlage, double& sekunden, std::string& fehler) {
    // Created before the clock starts and destroyed after sekunden is taken, so neither end of its
    // life is timed.
    auto protokoll = std::make_unique<Protokoll>();
    const auto anfang = std::chrono::steady_clock::now();
    const bool geoeffnet = protokoll->oeffnen(vorlage.pfad, fehler);
    sekunden = sekundenSeit(anfang);
    if (geoeffnet && !richtigGeoeffnet(*protokoll, vorlage)) {
        fehler = "falscher Zustand nach dem Oeffnen";
        return false;
    }
    // Das Schliessen der Datei gehoert nicht zum Oeffnen.
    return geoeffnet;
}

// The count is compared after the clock has stopped. It has to equal the number of records, which
// proves that the baseline went through the whole file.
bool einmalGrundlinie(const Vorlage& vorlage, double& sekunden, std::string& fehler) {
    std::uint64_t zeilen = 0;
    const auto anfang = std::chrono::steady_clock::now();
    const bool gelesen = lesenUndZeilenenden(vorlage.pfad, zeilen);
    sekunden = sekundenSeit(anfang);
    if (!gelesen || zeilen != vorlage.inhalt.datensaetze) {
        fehler = "Grundlinie findet nicht alle Zeilenenden";
        return false;
    }
    return true;
}

// Die fruehere Grundlinie: jede Zeile einmal mit nlohmann::json in einen Wert geparst.
bool einmalParsen(const Vorlage& vorlage, double& sekunden, std::string& fehler) {
    std::uint64_t zeilen = 0;
    const auto anfang = std::chrono::steady_clock::now();
    const bool gelesen = lesenUndParsen(vorlage.pfad, zeilen);
    sekunden = sekundenSeit(anfang);
    if (!gelesen || zeilen != vorlage.inhalt.datensaetze) {
        fehler = "Grundlinie liest nicht alle Zeilen";
        return false;
    }
    return true;
}

// Fahrtenbuch und Grundlinie abwechselnd in derselben Messung, in wechselnder Reihenfolge: bei
// Sekunden je Durchlauf wandert fremde Last sonst zwischen zwei getrennten Messungen hin und
// her. Ein Weg misst seine Zeit selbst, damit Vorbereitung ausserhalb bleibt.
using Weg = std::function<bool(double& sekunden, std::string& fehler)>;

// Each iteration runs both ways once, and the order flips from one iteration to the next. Google
// Benchmark sees only the sum of the two as manual time; the separate times and their ratio leave
// through the counters that leistung_auswerten reads.
void paarweise(benchmark::State& zustand, const Weg& fahrtenbuch, const Weg& grundlinie) {
    double fahrtenbuchSekunden = 0;
    double grundlinieSekunden = 0;
    bool fahrtenbuchZuerst = true;
    std::string fehler;
    for (auto _ : zustand) {
        double paar = 0;
        for (int schritt = 0; schritt < 2; ++schritt) {
            // With fahrtenbuchZuerst true, step 0 is the logbook and step 1 the baseline; with
            // false it is the other way round.
            const bool fahrtenbuchJetzt = (schritt == 0) == fahrtenbuchZuerst;
            double sekunden = 0;
            if (!(fahrtenbuchJetzt ? fahrtenbuch : grundlinie)(sekunden, fehler)) {
                // SkipWithError does not leave the loop by itself, so the return is needed. The
                // counters stay unset in that case.
                zustand.SkipWithError(fehler.c_str());
                return;
            }
            (fahrtenbuchJetzt ? fahrtenbuchSekunden : grundlinieSekunden) += sekunden;
            paar += sekunden;
        }
        // Takes effect only with UseManualTime in the registration. Work that a way does outside
        // its own clock therefore stays out of the result.
        zustand.SetIterationTime(paar);
        fahrtenbuchZuerst = !fahrtenbuchZuerst;
    }
    const auto anzahl = static_cast<double>(zustand.iterations());
    // Mean per iteration in milliseconds. The ratio below divides the sums over all iterations:
    // 150 ms against 30 ms give 5, however the single pairs scattered.
    zustand.counters["fahrtenbuch_ms"] = fahrtenbuchSekunden / anzahl * 1e3;
    zustand.counters["grundlinie_ms"] = grundlinieSekunden / anzahl * 1e3;
    zustand.counters["verhaeltnis"] = fahrtenbuchSekunden / grundlinieSekunden;
}

// Vor jedem Weg liegt derselbe Rest frisch auf dem Geraet, ausserhalb der Zeit.
template <typename Messen>
auto mitRest(const Vorlage& vorlage, Messen messen) {
    // vorlage is captured by reference, which holds because the templates live in a static map
    // until the program ends. messen is copied, since the parameter is gone once mitRest()
    // returns.
    return [&vorlage, messen](double& sekunden, std::string& fehler) {
        // Needed before both ways: opening cuts the remainder off, and a baseline running after it
        // would otherwise read fewer bytes.
        if (!restErneuern(vorlage)) {
            fehler = "Rest laesst sich nicht wiederherstellen";
            return false;
        }
        return messen(vorlage, sekunden, fehler);
    };
}

void oeffnenPaarweise(benchmark::State& zustand) {
    // The namespace is required: the new variable hides the function of the same name from its own
    // initialiser.
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    paarweise(zustand, mitRest(vorlage, einmalOeffnen), mitRest(vorlage, einmalGrundlinie));
    zustand.counters["datensaetze"] = static_cast<double>(vorlage.inhalt.datensaetze);
    // File size including the remainder, as it is before opening; the evaluation prints it in the
    // "Datei" column.
    zustand.counters["bytes"] =
        static_cast<double>(vorlage.inhalt.vollstaendigeLaenge + vorlage.inhalt.rest.size());
}

// Oeffnen gegen die fruehere Grundlinie, damit beide Boeden nebeneinander stehen.
void parsenPaarweise(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    paarweise(zustand, mitRest(vorlage, einmalOeffnen), mitRest(vorlage, einmalParsen));
}

// Ohne Datei: wie viel des Abstands der Kern selbst kostet und wie viel Lesen und Abschneiden.
std::string inhaltLesen(const Vorlage& vorlage) {
    // The empty result needs no check of its own: the count of records will not match, and the
    // first way run then reports the error.
    if (!restWiederherstellen(vorlage)) return {};
    return dateiInhalt(vorlage.pfad);
}

void kernPaarweise(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(static_cast<std::uint64_t>(zustand.range(0)));
    // Read once, before any clock starts. Both ways work on this constant text, so nothing has to
    // be restored between them.
    const std::string inhalt = inhaltLesen(vorlage);
    const auto durchsicht = [&](double& sekunden, std::string& fehler) {
        Durchsicht ergebnis;
        const auto anfang = std::chrono::steady_clock::now();
        const bool gelesen = durchsehen(inhalt, ergebnis, fehler);
        sekunden = sekundenSeit(anfang);
        if (gelesen && ergebnis.datensaetze == vorlage.inhalt.datensaetze) return true;
        fehler = "Durchsicht liest nicht alle Zeilen";
        return false;
    };
    const auto parsen = [&](double& sekunden, std::string& fehler) {
        const auto anfang = std::chrono::steady_clock::now();
        const bool gelesen = zeilenParsen(inhalt) == vorlage.inhalt.datensaetze;
        sekunden = sekundenSeit(anfang);
        if (!gelesen) fehler = "Grundlinie liest nicht alle Zeilen";
        return gelesen;
    };
    paarweise(zustand, durchsicht, parsen);
}

// Was das Abschneiden des Rests allein kostet: kuerzen und fsync auf der offenen Datei.
void abschneidenMessen(benchmark::State& zustand) {
    const Vorlage& vorlage = bench::vorlage(10'000);
    for (auto _ : zustand) {
        // Restoring the remainder and opening the file are preparation and stay outside the time;
        // the clock runs only around kuerzen().
        zustand.PauseTiming();
        if (!restWiederherstellen(vorlage)) {
            zustand.SkipWithError("Rest laesst sich nicht wiederherstellen");
            break;
        }
        std::error_code code;
        std::FILE* datei = nullptr;
        Plattform& plattform = systemPlattform();
        if (plattform.journalOeffnen(vorlage.pfad, Zugriff::lesenUndAnhaengen, datei, code) !=
            Oeffnung::geoeffnet) {
            zustand.SkipWithError("Oeffnen gescheitert");
            break;
        }
        Dateigriff griff(plattform, datei);
        zustand.ResumeTiming();
        const bool gekuerzt = plattform.kuerzen(datei, vorlage.inhalt.vollstaendigeLaenge, code);
        zustand.PauseTiming();
        // Closed explicitly while the clock is paused; left to the end of the scope, it would fall
        // into the measured time.
        griff.schliessen();
        // The clock must be running again before the iteration ends, because the next one begins
        // by pausing it.
        zustand.ResumeTiming();
        if (!gekuerzt) {
            zustand.SkipWithError("Kuerzen gescheitert");
            break;
        }
    }
}

// Der Kern allein dient der Zuordnung des Abstands; zwei Groessen genuegen dafuer.
void kernGroessen(benchmark::internal::Benchmark* messung) {
    messung->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime();
}

// These arguments must agree with kGroessen in leistung_auswerten, which looks the results up by
// size.
void groessen(benchmark::internal::Benchmark* messung) {
    messung->Arg(10'000)
        ->Arg(100'000)
        ->Arg(1'000'000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

// The name and the statistic "min" are what the evaluation searches for. Google Benchmark supplies
// the median itself when there are repetitions, but not a minimum.
BENCHMARK(oeffnenPaarweise)
    ->Name("OeffnenPaarweise")
    ->ComputeStatistics("min", kleinster)
    ->Apply(groessen);
BENCHMARK(parsenPaarweise)
    ->Name("ParsenPaarweise")
    ->ComputeStatistics("min", kleinster)
    ->Apply(groessen);
// Real time, because waiting for fsync uses hardly any CPU time.
BENCHMARK(abschneidenMessen)
    ->Name("Abschneiden")
    ->ComputeStatistics("min", kleinster)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(kernPaarweise)
    ->Name("KernPaarweise")
    ->ComputeStatistics("min", kleinster)
    ->Apply(kernGroessen);

}  // namespace

}  // namespace fuhrlog::bench
