// Ein Datensatz auf dem Thread des Spiels: erst die reine Rechenarbeit, dann der Weg bis auf
// das Geraet gegen fwrite, fflush und fsync derselben Bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/erzeuger.h"
#include "bench/grundlinie.h"
#include "bench/messordner.h"
#include "protokoll/protokoll.h"

namespace fuhrlog::bench {

namespace {

constexpr const char* kStromkennung = "5c0e9a17b2d43f68";

class VerwerfSenke final : public Senke {
  public:
    bool schreiben(const char* daten, std::size_t laenge) override {
        benchmark::DoNotOptimize(daten);
        benchmark::DoNotOptimize(laenge);
        return true;
    }
};

Protokoll verwerfendesProtokoll() {
    Protokoll protokoll;
    protokoll.senke = std::make_unique<VerwerfSenke>();
    protokoll.stromkennung = kStromkennung;
    protokoll.letzteNummer = 41'000;
    return protokoll;
}

void auftragVerwerfen(benchmark::State& zustand) {
    Protokoll protokoll = verwerfendesProtokoll();
    const Auftrag auftrag = typischerAuftrag();
    std::string fehler;
    for (auto _ : zustand) {
        if (!protokoll.schreibeAuftrag(auftrag.von, auftrag.nach, auftrag.ladung, auftrag.masseKg,
                                       auftrag.karte, fehler)) {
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

void auftragDatei(benchmark::State& zustand) {
    const std::string pfad = messOrdner().unter("schreiben-fahrtenbuch.jsonl");
    std::filesystem::remove(pfad);
    Protokoll protokoll;
    std::string fehler;
    const Auftrag auftrag = typischerAuftrag();
    const auto schreiben = [&] {
        return protokoll.schreibeAuftrag(auftrag.von, auftrag.nach, auftrag.ladung, auftrag.masseKg,
                                         auftrag.karte, fehler);
    };
    // Der erste Datensatz schreibt auch den Ordnereintrag der neuen Datei fest.
    if (!protokoll.oeffnen(pfad, fehler) || !schreiben()) {
        zustand.SkipWithError(fehler.c_str());
        return;
    }
    for (auto _ : zustand) {
        if (!schreiben()) {
            zustand.SkipWithError(fehler.c_str());
            break;
        }
    }
}

void grundlinieDatei(benchmark::State& zustand) {
    const std::string pfad = messOrdner().unter("schreiben-roh.jsonl");
    std::filesystem::remove(pfad);
    const std::string zeile = auftragsZeile(typischerAuftrag(), kStromkennung, 1'000);
    RohesSchreiben roh(pfad);
    if (!roh.offen() || !roh.schreiben(zeile)) {
        zustand.SkipWithError("Grundlinie kann nicht schreiben");
        return;
    }
    for (auto _ : zustand) {
        if (!roh.schreiben(zeile)) {
            zustand.SkipWithError("Grundlinie kann nicht schreiben");
            break;
        }
    }
}

BENCHMARK(auftragVerwerfen)->Name("AuftragVerwerfen");
BENCHMARK(ablieferungVerwerfen)->Name("AblieferungVerwerfen");
BENCHMARK(abbruchVerwerfen)->Name("AbbruchVerwerfen");
BENCHMARK(auftragDatei)->Name("AuftragDatei")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(grundlinieDatei)->Name("GrundlinieDatei")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

}  // namespace fuhrlog::bench
