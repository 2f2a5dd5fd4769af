// Die Befehle von fahrtenbuch gegen Protokoll::oeffnen auf derselben Datei mit 1.000.000
// Datensaetzen aus dem Schreiber des Plug-ins. Ziel: jeder Befehl kostet hoechstens das 1,3-fache
// des Oeffnens. Am Ende eine Tabelle mit den Verhaeltnissen; Rueckgabe 1, wenn ein Ziel verfehlt
// ist. Die Zone ist die des Rechners (skripte/leistung.sh setzt TZ=Europe/Berlin).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/befehle.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "protokoll/protokoll.h"

namespace {

constexpr double kZiel = 1.3;
constexpr const char* kOeffnen = "Protokoll_oeffnen";

std::string gPfad;
std::string gHtml;

void oeffnen(benchmark::State& zustand) {
    for (auto _ : zustand) {
        fuhrlog::Protokoll protokoll;
        std::string fehler;
        if (!protokoll.oeffnen(gPfad, fehler)) zustand.SkipWithError(fehler.c_str());
        protokoll.schliessen();
        benchmark::DoNotOptimize(protokoll.letzteNummer());
    }
}

// Nimmt alles an und zaehlt nur, wie /dev/null: die CSV von 10^6 Datensaetzen im Speicher
// verfaelschte Zeit und Speicher.
class Zaehler final : public std::streambuf {
  public:
    std::size_t bytes = 0;

  protected:
    int overflow(int zeichen) override {
        ++bytes;
        return traits_type::not_eof(zeichen);
    }
    std::streamsize xsputn(const char*, std::streamsize anzahl) override {
        bytes += static_cast<std::size_t>(anzahl);
        return anzahl;
    }
};

void befehl(benchmark::State& zustand, std::vector<std::string> argumente) {
    argumente.insert(argumente.begin(), "fahrtenbuch");
    std::vector<const char*> argv;
    for (const std::string& a : argumente) argv.push_back(a.c_str());
    for (auto _ : zustand) {
        Zaehler zaehler;
        std::ostream aus(&zaehler);
        std::ostringstream fehler;
        if (fuhrlog::fahrtenbuchAusfuehren(static_cast<int>(argv.size()), argv.data(), aus,
                                           fehler) != 0) {
            zustand.SkipWithError(fehler.str().c_str());
        }
        benchmark::DoNotOptimize(zaehler.bytes);
    }
}

// Haelt die Minima fest, um daraus die Tabelle der Verhaeltnisse zu machen.
class Sammler final : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> minima;
    std::map<std::string, double> mediane;

    void ReportRuns(const std::vector<Run>& laeufe) override {
        for (const Run& lauf : laeufe) {
            if (lauf.run_type != Run::RT_Aggregate) continue;
            if (lauf.aggregate_name == "min")
                minima[lauf.run_name.function_name] = lauf.GetAdjustedRealTime();
            if (lauf.aggregate_name == "median") {
                mediane[lauf.run_name.function_name] = lauf.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(laeufe);
    }
};

// Fremde Last trifft alle Wege gleich, wenn sich ihre Wiederholungen abwechseln; sie verlaengert
// eine Messung nur, daher zaehlt das Minimum, der Median steht daneben. Auf einem geteilten
// Rechner schwankt eine Wiederholung um einige Prozent; elf machen das Minimum belastbarer als
// fuenf.
constexpr int kWiederholungen = 11;

double kleinste(const std::vector<double>& werte) {
    return *std::min_element(werte.begin(), werte.end());
}

void anmelden(const std::string& name, void (*lauf)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name.c_str(), lauf)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kWiederholungen)
        ->ComputeStatistics("min", kleinste)
        ->ReportAggregatesOnly(true);
}

void anmelden(const std::string& name, const std::vector<std::string>& argumente) {
    benchmark::RegisterBenchmark(name.c_str(), befehl, argumente)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kWiederholungen)
        ->ComputeStatistics("min", kleinste)
        ->ReportAggregatesOnly(true);
}

struct Zeile {
    std::string name;
    std::string aufruf;
};

// Eine Zeile je Befehl: Minima, Verhaeltnis der Minima, Verhaeltnis der Mediane und das Ziel.
bool tabelleDrucken(const Sammler& sammler, const std::vector<Zeile>& zeilen) {
    const auto oeffnenMin = sammler.minima.find(kOeffnen);
    const auto oeffnenMed = sammler.mediane.find(kOeffnen);
    if (oeffnenMin == sammler.minima.end() || oeffnenMed == sammler.mediane.end()) return false;
    std::printf(
        "\n| Befehl (10^6 Datensaetze) | Minimum | Oeffnen (Minimum) | Verhaeltnis "
        "der Minima | der Mediane | Ziel <= %.1f |\n"
        "|---|---:|---:|---:|---:|---|\n",
        kZiel);
    bool alle = true;
    for (const Zeile& zeile : zeilen) {
        const auto min = sammler.minima.find(zeile.name);
        const auto med = sammler.mediane.find(zeile.name);
        if (min == sammler.minima.end() || med == sammler.mediane.end()) {
            std::printf("| `%s` | nicht gemessen | | | | verfehlt |\n", zeile.aufruf.c_str());
            alle = false;
            continue;
        }
        const double verhaeltnis = min->second / oeffnenMin->second;
        const bool erfuellt = verhaeltnis <= kZiel;
        alle = alle && erfuellt;
        std::printf("| `%s` | %.0f ms | %.0f ms | %.2f | %.2f | %s |\n", zeile.aufruf.c_str(),
                    min->second, oeffnenMin->second, verhaeltnis, med->second / oeffnenMed->second,
                    erfuellt ? "erfuellt" : "VERFEHLT");
    }
    return alle;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> argumente(argv, argv + argc);
    char abwechselnd[] = "--benchmark_enable_random_interleaving=true";
    argumente.insert(argumente.begin() + 1, abwechselnd);
    int anzahl = static_cast<int>(argumente.size());
    benchmark::Initialize(&anzahl, argumente.data());
    const std::filesystem::path ordner = std::filesystem::temp_directory_path();
    gPfad = (ordner / "fahrtenbuch-benchmark.jsonl").string();
    gHtml = (ordner / "fahrtenbuch-benchmark.html").string();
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
    const std::vector<Zeile> zeilen = {
        {"fahrtenbuch_pruefen", "pruefen"},
        {"fahrtenbuch_bericht", "bericht"},
        {"fahrtenbuch_csv", "csv"},
        {"fahrtenbuch_csv_tabelle", "csv --tabelle"},
        {"fahrtenbuch_html", "html -o DATEI.html"},
    };
    anmelden(kOeffnen, oeffnen);
    anmelden("fahrtenbuch_pruefen", {"pruefen", gPfad});
    anmelden("fahrtenbuch_bericht", {"bericht", gPfad});
    anmelden("fahrtenbuch_csv", {"csv", gPfad});
    anmelden("fahrtenbuch_csv_tabelle", {"csv", "--tabelle", gPfad});
    anmelden("fahrtenbuch_html", {"html", gPfad, "-o", gHtml});
    Sammler sammler;
    benchmark::RunSpecifiedBenchmarks(&sammler);
    benchmark::Shutdown();
    std::filesystem::remove(gPfad);
    std::filesystem::remove(gHtml);
    return tabelleDrucken(sammler, zeilen) ? 0 : 1;
}
