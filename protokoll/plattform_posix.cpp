// POSIX: dauerhaft heisst hier auch, dass der Ordnereintrag einer neuen Datei auf dem Geraet
// ist; fsync der Datei allein leistet das nicht.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>

#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

std::error_code letzterFehler() {
    return {errno, std::generic_category()};
}

struct DateiSchliesser {
    void operator()(std::FILE* datei) const noexcept { std::fclose(datei); }
};

bool zustand(const std::string& pfad, struct stat& info) {
    return ::stat(pfad.c_str(), &info) == 0;
}

class PosixPlattform final : public Plattform {
  public:
    std::FILE* anhaengenOeffnen(const std::string& pfad) noexcept override {
        return std::fopen(pfad.c_str(), "ab");
    }

    std::size_t schreiben(std::FILE* datei, const char* daten,
                          std::size_t laenge) noexcept override {
        return std::fwrite(daten, 1, laenge, datei);
    }

    bool leeren(std::FILE* datei) noexcept override { return std::fflush(datei) == 0; }

    // Kein zweiter Versuch: ein wiederholtes fsync kann Erfolg melden, obwohl die Daten fort sind.
    bool festschreiben(std::FILE* datei) noexcept override { return ::fsync(::fileno(datei)) == 0; }

    void schliessen(std::FILE* datei) noexcept override { std::fclose(datei); }

    bool gibtEs(const std::string& pfad) noexcept override {
        struct stat info {};
        return zustand(pfad, info);
    }

    bool istOrdner(const std::string& pfad) noexcept override {
        struct stat info {};
        return zustand(pfad, info) && S_ISDIR(info.st_mode);
    }

    bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept override {
        if (::mkdir(pfad.c_str(), 0777) == 0) return true;
        fehler = letzterFehler();
        return false;
    }

    bool ordnerFestschreiben(const std::string& pfad) noexcept override {
        const int ordner = ::open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (ordner < 0) return false;
        // Manche Dateisysteme kennen fsync fuer Ordner nicht (EINVAL); dort gibt es nichts
        // festzuschreiben, was nicht schon mit der Datei auf dem Geraet ist.
        const bool fest = ::fsync(ordner) == 0 || errno == EINVAL;
        ::close(ordner);
        return fest;
    }

    bool ganzLesen(const std::string& pfad, std::string& inhalt) override {
        // Schliesst auch, wenn beim Lesen der Speicher ausgeht.
        const std::unique_ptr<std::FILE, DateiSchliesser> datei(std::fopen(pfad.c_str(), "rb"));
        if (!datei) return false;
        return allesLesen(datei.get(), inhalt);
    }

    bool kuerzen(const std::string& pfad, std::uint64_t laenge,
                 std::error_code& fehler) noexcept override {
        const int datei = ::open(pfad.c_str(), O_WRONLY | O_CLOEXEC);
        if (datei < 0) {
            fehler = letzterFehler();
            return false;
        }
        const bool gekuerzt =
            ::ftruncate(datei, static_cast<off_t>(laenge)) == 0 && ::fsync(datei) == 0;
        if (!gekuerzt) fehler = letzterFehler();
        ::close(datei);
        return gekuerzt;
    }

    bool zufallsZahl(std::uint32_t& wert) noexcept override {
        for (;;) {
            const ssize_t gezogen = ::getrandom(&wert, sizeof wert, 0);
            if (gezogen == static_cast<ssize_t>(sizeof wert)) return true;
            if (gezogen < 0 && errno != EINTR) return false;
        }
    }

    std::string systemText(const std::error_code& fehler) override { return fehler.message(); }

  private:
    // Die Groesse vorab, damit der Speicher nicht ueber die Dateigroesse hinaus waechst.
    static bool allesLesen(std::FILE* datei, std::string& inhalt) {
        struct stat info {};
        if (::fstat(::fileno(datei), &info) != 0) return false;
        if (S_ISDIR(info.st_mode)) return false;
        inhalt.clear();
        inhalt.reserve(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 1);
        char puffer[65536];
        for (;;) {
            const std::size_t gelesen = std::fread(puffer, 1, sizeof puffer, datei);
            inhalt.append(puffer, gelesen);
            if (gelesen < sizeof puffer) break;
        }
        return std::ferror(datei) == 0;
    }
};

}  // namespace

// Nie zerstoert: das Fahrtenbuch lebt bis zum Entladen und schliesst seine Datei erst danach
// ueber diese Plattform; eine gewoehnliche statische waere dann schon abgebaut. Ohne Zustand
// geht dabei nichts verloren.
Plattform& systemPlattform() noexcept {
    alignas(PosixPlattform) static unsigned char speicher[sizeof(PosixPlattform)];
    static PosixPlattform* const plattform = ::new (speicher) PosixPlattform;
    return *plattform;
}

}  // namespace fuhrlog
