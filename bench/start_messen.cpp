// fuhrlog_start_messen BENUTZERORDNER PLUGIN [RUNDEN]
// Der Start des Plug-ins durch sein Init auf dem Fahrtenbuch unter BENUTZERORDNER (wie fuer
// Euro Truck Simulator 2) gegen den Boden auf derselben Datei, abwechselnd; vor jedem Weg steht
// der abgerissene Rest wieder da. Ohne Google Benchmark, damit dasselbe Programm nativ und unter
// wine misst. Ausgabe: die Mediane in ms und ihr Verhaeltnis.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/boden.h"
#include "bench/pluginstart.h"
#include "protokoll/plattform.h"
#include "wirt/bibliothek.h"

namespace {

using namespace fuhrlog;

// Die Datei und was hinter ihrem letzten Zeilenvorschub steht.
struct Vorlage {
    std::string pfad;
    std::string rest;
    std::size_t vollstaendig = 0;
};

bool vorlageLesen(const std::string& pfad, Vorlage& vorlage, std::string& fehler) {
    std::string inhalt;
    if (!wirt::dateiLesen(pfad, inhalt, fehler)) return false;
    const std::size_t lf = inhalt.rfind('\n');
    vorlage.pfad = pfad;
    vorlage.vollstaendig = lf == std::string::npos ? 0 : lf + 1;
    vorlage.rest = inhalt.substr(vorlage.vollstaendig);
    return true;
}

// Hat das Init den Rest abgeschnitten, kommt er wieder an das Ende, fest auf dem Geraet wie nach
// einem Absturz (so findet das Abschneiden beim naechsten Init keine offenen Seiten vor).
bool restWiederherstellen(const Vorlage& vorlage) {
    std::FILE* datei = std::fopen(vorlage.pfad.c_str(), "ab");
    if (datei == nullptr) return false;
    std::fseek(datei, 0, SEEK_END);
    const long laenge = std::ftell(datei);
    bool gut = laenge >= 0;
    if (gut && static_cast<std::size_t>(laenge) == vorlage.vollstaendig) {
        gut = std::fwrite(vorlage.rest.data(), 1, vorlage.rest.size(), datei) ==
                  vorlage.rest.size() &&
              std::fflush(datei) == 0 && systemPlattform().festschreiben(datei);
    }
    return std::fclose(datei) == 0 && gut;
}

double median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> argumente;
    std::string fehler;
    if (!wirt::argumenteLesen(argc, argv, argumente, fehler) || argumente.size() < 3) {
        std::fputs("Aufruf: fuhrlog_start_messen BENUTZERORDNER PLUGIN [RUNDEN]\n", stderr);
        return 2;
    }
    const std::string& benutzer = argumente[1];
    // Mit dem Trenner des Systems, wie das Plug-in den Pfad bildet.
    const std::string pfad =
        (std::filesystem::path(benutzer) / ".fuhrlog" / "spiel" / "ets2.jsonl").string();
    const long runden = argumente.size() > 3 ? std::strtol(argumente[3].c_str(), nullptr, 10) : 21;
    Vorlage vorlage;
    bench::PluginStart start;
    if (runden < 1 || !vorlageLesen(pfad, vorlage, fehler) || !start.laden(argumente[2], fehler)) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        return 1;
    }
    std::vector<double> boden, init;
    for (long runde = 0; runde < runden; ++runde) {
        for (int schritt = 0; schritt < 2; ++schritt) {
            if (!restWiederherstellen(vorlage)) {
                std::fprintf(stderr, "Rest laesst sich nicht wiederherstellen\n");
                return 1;
            }
            double sekunden = 0;
            if ((schritt == 0) == (runde % 2 == 0)) {
                if (!start.starten(benutzer, sekunden, fehler)) {
                    std::fprintf(stderr, "%s\n", fehler.c_str());
                    return 1;
                }
                init.push_back(sekunden);
            } else {
                std::uint64_t zeilen = 0;
                const auto anfang = std::chrono::steady_clock::now();
                if (!bench::lesenUndZeilenenden(pfad, zeilen)) return 1;
                sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang)
                               .count();
                boden.push_back(sekunden);
            }
        }
    }
    restWiederherstellen(vorlage);
    const double initMs = median(init) * 1e3;
    const double bodenMs = median(boden) * 1e3;
    std::printf("init %.2f ms, boden %.2f ms, verhaeltnis %.3f (Mediane aus %ld Runden)\n", initMs,
                bodenMs, initMs / bodenMs, runden);
    return 0;
}
