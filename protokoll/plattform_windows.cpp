// Windows: Dateien ueber die C-Laufzeit mit _fsopen ohne Sperre, Ordner und Kuerzen ueber die
// schmalen Win32-Aufrufe, damit jeder Aufruf den Pfad in derselben Codepage deutet.
#define _CRT_RAND_S
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

std::error_code letzterFehler() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

struct SystemSpeicherFreigeber {
    void operator()(char* puffer) const noexcept { ::LocalFree(puffer); }
};

struct DateiSchliesser {
    void operator()(std::FILE* datei) const noexcept { std::fclose(datei); }
};

// Meldung fuer US-Englisch, sonst die Systemsprache, sonst irgendeine.
std::string meldungAusSystem(DWORD code) {
    const DWORD sprachen[] = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT), 0};
    for (const DWORD sprache : sprachen) {
        char* puffer = nullptr;
        const DWORD laenge =
            ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, sprache, reinterpret_cast<char*>(&puffer), 0, nullptr);
        if (laenge == 0 || puffer == nullptr) continue;
        // Gibt den Puffer des Systems auch frei, wenn die Kopie scheitert.
        const std::unique_ptr<char, SystemSpeicherFreigeber> halter(puffer);
        std::string text(puffer, laenge);
        const auto ende = text.find_last_not_of(std::string_view(" \t\r\n\0", 5));
        text.erase(ende == std::string::npos ? 0 : ende + 1);
        return text;
    }
    return "unknown error";
}

std::uint64_t dateiGroesse(std::FILE* datei) {
    const long long groesse = ::_filelengthi64(::_fileno(datei));
    return groesse > 0 ? static_cast<std::uint64_t>(groesse) : 0;
}

class WindowsPlattform final : public Plattform {
  public:
    std::FILE* anhaengenOeffnen(const std::string& pfad) noexcept override {
        return ::_fsopen(pfad.c_str(), "ab", _SH_DENYNO);
    }

    std::size_t schreiben(std::FILE* datei, const char* daten,
                          std::size_t laenge) noexcept override {
        return std::fwrite(daten, 1, laenge, datei);
    }

    bool leeren(std::FILE* datei) noexcept override { return std::fflush(datei) == 0; }

    bool festschreiben(std::FILE* datei) noexcept override {
        return ::_commit(::_fileno(datei)) == 0;
    }

    void schliessen(std::FILE* datei) noexcept override { std::fclose(datei); }

    bool gibtEs(const std::string& pfad) noexcept override {
        return ::GetFileAttributesA(pfad.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    bool istOrdner(const std::string& pfad) noexcept override {
        const DWORD merkmale = ::GetFileAttributesA(pfad.c_str());
        return merkmale != INVALID_FILE_ATTRIBUTES && (merkmale & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept override {
        if (::CreateDirectoryA(pfad.c_str(), nullptr)) return true;
        fehler = letzterFehler();
        return false;
    }

    // NTFS fuehrt die Ordnereintraege selbst im Journal; _commit der Datei genuegt.
    bool ordnerFestschreiben(const std::string&) noexcept override { return true; }

    bool ganzLesen(const std::string& pfad, std::string& inhalt) override {
        // Schliesst auch, wenn beim Lesen der Speicher ausgeht.
        const std::unique_ptr<std::FILE, DateiSchliesser> datei(
            ::_fsopen(pfad.c_str(), "rb", _SH_DENYNO));
        if (!datei) return false;
        inhalt.clear();
        inhalt.reserve(static_cast<std::size_t>(dateiGroesse(datei.get())) + 1);
        char puffer[65536];
        for (;;) {
            const std::size_t gelesen = std::fread(puffer, 1, sizeof puffer, datei.get());
            inhalt.append(puffer, gelesen);
            if (gelesen < sizeof puffer) break;
        }
        return std::ferror(datei.get()) == 0;
    }

    bool kuerzen(const std::string& pfad, std::uint64_t laenge,
                 std::error_code& fehler) noexcept override {
        const HANDLE datei = ::CreateFileA(pfad.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (datei == INVALID_HANDLE_VALUE) {
            fehler = letzterFehler();
            return false;
        }
        LARGE_INTEGER ziel;
        ziel.QuadPart = static_cast<LONGLONG>(laenge);
        const bool gekuerzt = ::SetFilePointerEx(datei, ziel, nullptr, FILE_BEGIN) &&
                              ::SetEndOfFile(datei) && ::FlushFileBuffers(datei);
        if (!gekuerzt) fehler = letzterFehler();
        ::CloseHandle(datei);
        return gekuerzt;
    }

    bool zufallsZahl(std::uint32_t& wert) noexcept override {
        unsigned int gezogen = 0;
        if (::rand_s(&gezogen) != 0) return false;
        wert = gezogen;
        return true;
    }

    std::string systemText(const std::error_code& fehler) override {
        if (fehler.category() == std::system_category()) {
            return meldungAusSystem(static_cast<DWORD>(fehler.value()));
        }
        return fehler.message();
    }
};

}  // namespace

// Nie zerstoert: das Fahrtenbuch lebt bis zum Entladen und schliesst seine Datei erst danach
// ueber diese Plattform; eine gewoehnliche statische waere dann schon abgebaut. Ohne Zustand
// geht dabei nichts verloren.
Plattform& systemPlattform() noexcept {
    alignas(WindowsPlattform) static unsigned char speicher[sizeof(WindowsPlattform)];
    static WindowsPlattform* const plattform = ::new (speicher) WindowsPlattform;
    return *plattform;
}

}  // namespace fuhrlog
