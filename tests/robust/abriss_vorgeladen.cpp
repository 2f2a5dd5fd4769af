// Mit LD_PRELOAD vor das Plug-in geladen: reisst einen Datensatz ab, den das Plug-in in sein
// Fahrtenbuch schreibt, ohne dass das Plug-in dafuer anders gebaut wird. FUHRLOG_ABRISS="n b":
// vom n-ten Datensatz (ab 1) dieses Prozesses gehen b Bytes an das Betriebssystem, hoechstens
// alle bis auf das letzte; dann beendet SIGKILL den Prozess, bevor der Rest folgt. Ob ein
// SIGKILL von aussen mitten in ein write faellt, haengt an der Last der Maschine; so nicht.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Fwrite = std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);

Fwrite echtesFwrite() {
    static const Fwrite echt = reinterpret_cast<Fwrite>(::dlsym(RTLD_NEXT, "fwrite"));
    return echt;
}

// Das Fahrtenbuch ist die einzige Datei, die das Plug-in beschreibt; der Wirt liest sein Skript
// nur und schreibt sonst auf die Standardausgabe.
bool istFahrtenbuch(std::FILE* datei) {
    char verweis[64];
    std::snprintf(verweis, sizeof verweis, "/proc/self/fd/%d", ::fileno(datei));
    char ziel[4096];
    const ssize_t laenge = ::readlink(verweis, ziel, sizeof ziel);
    constexpr std::size_t endung = sizeof ".jsonl" - 1;
    return laenge >= static_cast<ssize_t>(endung) &&
           std::memcmp(ziel + laenge - static_cast<ssize_t>(endung), ".jsonl", endung) == 0;
}

}  // namespace

extern "C" std::size_t fwrite(const void* __restrict daten, std::size_t groesse, std::size_t anzahl,
                              std::FILE* __restrict datei) {
    static unsigned long datensaetze = 0;
    const char* plan = std::getenv("FUHRLOG_ABRISS");
    unsigned long satz = 0;
    unsigned long bytes = 0;
    const std::size_t laenge = groesse * anzahl;
    if (plan != nullptr && laenge > 1 && istFahrtenbuch(datei) &&
        std::sscanf(plan, "%lu %lu", &satz, &bytes) == 2 && ++datensaetze == satz) {
        const std::size_t teil = bytes < laenge ? bytes : laenge - 1;
        echtesFwrite()(daten, 1, teil, datei);
        // Im Kernel uebersteht der Teil den Tod des Prozesses, im Puffer der C-Laufzeit nicht.
        std::fflush(datei);
        ::kill(::getpid(), SIGKILL);
    }
    return echtesFwrite()(daten, groesse, anzahl, datei);
}
