// Linux startet fahrtenbuch aus einem Terminal, das offen bleibt. Mit einer Arbeitsoberflaeche
// oeffnet xdg-open den Bericht im eingestellten Browser; ohne steht nur der Pfad in der Ausgabe.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "fahrtenbuch/befehle/arbeitsplatz.h"

extern char** environ;

namespace fuhrlog {

namespace {

// xdg-open kehrt auf einer Arbeitsoberflaeche gleich zurueck. Ohne eine ruft es den Browser
// selbst auf und wartet auf ihn: dann endet fahrtenbuch trotzdem, init raeumt das Kind ab.
constexpr std::chrono::seconds kHoechstensWarten{2};

bool gesetzt(const char* name) {
    const char* wert = std::getenv(name);
    return wert != nullptr && *wert != '\0';
}

bool arbeitsoberflaeche() {
    return gesetzt("DISPLAY") || gesetzt("WAYLAND_DISPLAY");
}

// Das Kind ohne Terminal: es soll weder lesen noch in die Ausgabe des Berichts schreiben, und
// in eigener Prozessgruppe trifft es kein Strg+C, das fahrtenbuch gilt.
class Startweise {
  public:
    Startweise() {
        ::posix_spawn_file_actions_init(&aktionen_);
        ::posix_spawn_file_actions_addopen(&aktionen_, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&aktionen_, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&aktionen_, 2, "/dev/null", O_WRONLY, 0);
        ::posix_spawnattr_init(&eigenschaften_);
        ::posix_spawnattr_setflags(&eigenschaften_, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&eigenschaften_, 0);
    }
    ~Startweise() {
        ::posix_spawnattr_destroy(&eigenschaften_);
        ::posix_spawn_file_actions_destroy(&aktionen_);
    }
    Startweise(const Startweise&) = delete;
    Startweise& operator=(const Startweise&) = delete;

    // Ohne Shell: der Pfad ist genau ein Argument, was er auch enthaelt.
    int starten(pid_t& kind, const std::string& pfad) {
        char programm[] = "xdg-open";
        char* argumente[] = {programm, const_cast<char*>(pfad.c_str()), nullptr};
        return ::posix_spawnp(&kind, programm, &aktionen_, &eigenschaften_, argumente, environ);
    }

  private:
    posix_spawn_file_actions_t aktionen_;
    posix_spawnattr_t eigenschaften_;
};

// false mit Text, wenn xdg-open in der Frist scheitert; laeuft es noch, gilt es als gelungen.
bool abwarten(pid_t kind, std::string& fehler) {
    const auto ende = std::chrono::steady_clock::now() + kHoechstensWarten;
    while (std::chrono::steady_clock::now() < ende) {
        int zustand = 0;
        const pid_t fertig = ::waitpid(kind, &zustand, WNOHANG);
        if (fertig == 0 || (fertig < 0 && errno == EINTR)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (fertig < 0) return true;
        if (WIFEXITED(zustand) && WEXITSTATUS(zustand) == 0) return true;
        fehler = WIFEXITED(zustand)
                     ? "xdg-open meldet Fehler " + std::to_string(WEXITSTATUS(zustand))
                     : "xdg-open endete durch Signal " + std::to_string(WTERMSIG(zustand));
        return false;
    }
    return true;
}

class PosixArbeitsplatz final : public Arbeitsplatz {
  public:
    bool zeigen(const std::string& pfad, std::string& fehler) override {
        if (!arbeitsoberflaeche()) return false;
        Startweise startweise;
        pid_t kind = 0;
        const int ergebnis = startweise.starten(kind, pfad);
        // Ohne xdg-open wie ohne Arbeitsoberflaeche: der Pfad steht in der Ausgabe.
        if (ergebnis == ENOENT) return false;
        if (ergebnis != 0) {
            fehler = std::string("xdg-open liess sich nicht starten: ") + std::strerror(ergebnis);
            return false;
        }
        return abwarten(kind, fehler);
    }
    bool eigeneKonsole() override { return false; }
    void aufTasteWarten() override {}
};

}  // namespace

Arbeitsplatz& systemArbeitsplatz() {
    static PosixArbeitsplatz arbeitsplatz;
    return arbeitsplatz;
}

}  // namespace fuhrlog
