// fuhrlog_werfender_wirt PLUGIN [NAME=WERT]...
// Ein Spiel, dessen Log- und Anmeldefunktionen C++-Ausnahmen durch das Plug-in werfen. Laedt
// das Plug-in ueber den Lader des Systems, wie ein Spiel es tut: ob eine Ausnahme des Spiels
// durch die fertige Bibliothek kommt, haengt an ihrem Linken (ein zweiter Abwickler in ihr
// bricht den Prozess ab), und das zeigt kein Test, der den Code selbst einbindet.
// Exit-Code 0, wenn jedes Init seinen Code zurueckgab und das Spiel weiterlief; 1 sonst.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "schnittstelle/scs.h"
#include "wirt/bibliothek.h"

namespace {

using namespace fuhrlog;

using InitFunktion = scs::Ergebnis (*)(std::uint32_t, const void*);
using ShutdownFunktion = void (*)();

struct Spiel {
    bool logWirft = false;
    scs::EreignisId werfendeAnmeldung = 0;
    std::vector<std::string> verlauf;
    scs::EreignisRueckruf spielgeschehen = nullptr;
};

Spiel spiel;

void log(scs::LogTyp typ, const char* text) {
    spiel.verlauf.push_back("log " + std::to_string(typ) + " " + text);
    if (spiel.logWirft) throw std::runtime_error("Log des Spiels");
}

scs::Ergebnis anmelden(scs::EreignisId ereignis, scs::EreignisRueckruf rueckruf, void*) {
    spiel.verlauf.push_back("anmelden " + std::to_string(ereignis));
    if (ereignis == spiel.werfendeAnmeldung) throw std::runtime_error("Anmeldung des Spiels");
    if (ereignis == scs::kEreignisSpielgeschehen) spiel.spielgeschehen = rueckruf;
    return scs::kErfolg;
}

scs::Ergebnis abmelden(scs::EreignisId ereignis) {
    spiel.verlauf.push_back("abmelden " + std::to_string(ereignis));
    throw std::runtime_error("Abmeldung des Spiels");
}

class Pruefung {
  public:
    Pruefung(InitFunktion init, ShutdownFunktion shutdown) : init_(init), shutdown_(shutdown) {}

    // Init und Shutdown wie das Spiel; vergleicht das Ergebnis und den Verlauf dazwischen
    // (Log-Zeilen, An- und Abmeldungen).
    void sitzung(const char* fall, const char* spielId, scs::Ergebnis erwartet,
                 const std::vector<std::string>& verlauf) {
        spiel.verlauf.clear();
        spiel.spielgeschehen = nullptr;
        const scs::InitSatz satz{"Spiel", spielId, 0x10012u, &log, &anmelden, &abmelden};
        const scs::Ergebnis ergebnis = init_(scs::kTelemetrie101, &satz);
        // Ein Abbruch schreibt eine Zeile, wenn das Plug-in laeuft.
        if (spiel.spielgeschehen != nullptr) {
            const scs::EreignisInfo abbruch{"job.cancelled", nullptr};
            spiel.spielgeschehen(scs::kEreignisSpielgeschehen, &abbruch, nullptr);
        }
        shutdown_();
        std::printf("%s: init -> %d\n", fall, ergebnis);
        for (const std::string& eintrag : spiel.verlauf) std::printf("  %s\n", eintrag.c_str());
        if (ergebnis != erwartet || !passt(verlauf)) {
            std::printf("  erwartet: init -> %d\n", erwartet);
            for (const std::string& eintrag : verlauf) std::printf("  %s\n", eintrag.c_str());
            gut_ = false;
        }
    }

    bool gut() const { return gut_; }

  private:
    // Jeder Eintrag beginnt mit dem erwarteten; der Pfad des Fahrtenbuchs steht nicht fest.
    static bool passt(const std::vector<std::string>& verlauf) {
        if (spiel.verlauf.size() != verlauf.size()) return false;
        for (std::size_t i = 0; i < verlauf.size(); ++i) {
            if (spiel.verlauf[i].rfind(verlauf[i], 0) != 0) return false;
        }
        return true;
    }

    InitFunktion init_;
    ShutdownFunktion shutdown_;
    bool gut_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    // Wie beim Wiedergabe-Wirt breit gelesen: Pfade und Werte sind dort UTF-8.
    std::vector<std::string> argumente;
    std::string falsch;
    if (!wirt::argumenteLesen(argc, argv, argumente, falsch)) {
        std::fprintf(stderr, "%s\n", falsch.c_str());
        return 1;
    }
    if (argumente.size() < 2) {
        std::fputs("Aufruf: fuhrlog_werfender_wirt PLUGIN [NAME=WERT]...\n", stderr);
        return 1;
    }
    for (std::size_t i = 2; i < argumente.size(); ++i) {
        const std::string& zuweisung = argumente[i];
        const auto gleich = zuweisung.find('=');
        if (gleich == std::string::npos ||
            !wirt::umgebungSetzen(zuweisung.substr(0, gleich), zuweisung.substr(gleich + 1))) {
            std::fprintf(stderr, "Umgebung \"%s\" nicht gesetzt\n", zuweisung.c_str());
            return 1;
        }
    }
    wirt::Bibliothek bibliothek;
    std::string fehler;
    if (!bibliothek.laden(argumente[1], fehler)) {
        std::fprintf(stderr, "%s\n", fehler.c_str());
        return 1;
    }
    Pruefung pruefung(
        reinterpret_cast<InitFunktion>(bibliothek.symbol("scs_telemetry_init")),
        reinterpret_cast<ShutdownFunktion>(bibliothek.symbol("scs_telemetry_shutdown")));

    spiel.logWirft = true;
    pruefung.sitzung("Log wirft, Spiel unbekannt", "eut3", scs::kNichtUnterstuetzt,
                     {"log 2 fuhrlog: unbekanntes Spiel \"eut3\"."});
    pruefung.sitzung("Log wirft", "eut2", scs::kErfolg,
                     {"anmelden 5", "anmelden 6", "log 0 fuhrlog: laeuft. Schreibt nach ",
                      "log 0 fuhrlog: beendet."});
    spiel.logWirft = false;
    spiel.werfendeAnmeldung = scs::kEreignisKonfiguration;
    pruefung.sitzung(
        "Anmeldung 5 wirft", "eut2", scs::kAllgemeinerFehler,
        {"anmelden 5", "log 2 fuhrlog: Die Anmeldung fuer die Auftragsdaten schlug fehl."});
    spiel.werfendeAnmeldung = scs::kEreignisSpielgeschehen;
    pruefung.sitzung(
        "Anmeldung 6 wirft", "eut2", scs::kAllgemeinerFehler,
        {"anmelden 5", "anmelden 6",
         "log 2 fuhrlog: Die Anmeldung fuer Ablieferung und Abbruch schlug fehl.", "abmelden 5"});
    std::puts(pruefung.gut() ? "Das Spiel laeuft weiter."
                             : "Das Spiel laeuft weiter, aber anders.");
    return pruefung.gut() ? 0 : 1;
}
