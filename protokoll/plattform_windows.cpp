// Windows: das Fahrtenbuch ueber einen Win32-Griff ohne Sperre fuer andere, der C-Laufzeit fuer
// das Anhaengen uebergeben; Ordner ueber Win32. Pfade kommen als UTF-8 und gehen als UTF-16 an
// das System: die ANSI-Codepage kann kyrillische Namen gar nicht schreiben und macht aus dem
// polnischen L mit Strich ein "L", einen anderen Ordner.
#define _CRT_RAND_S
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "protokoll/breit_windows.h"
#include "protokoll/plattform.h"
#include "protokoll/sperre_windows.h"

namespace fuhrlog {

namespace {

std::error_code letzterFehler() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

// Der Pfad als UTF-16 fuer die breiten Aufrufe. false, wenn er kein UTF-8 ist (kein Aufruf
// findet dann eine Datei) oder der Speicher nicht reicht; fehler sagt, was davon.
bool breit(const std::string& pfad, std::wstring& name, std::error_code& fehler) noexcept {
    try {
        if (alsUtf16(pfad, name) && !name.empty()) return true;
        fehler = {ERROR_NO_UNICODE_TRANSLATION, std::system_category()};
    } catch (...) {
        fehler = {ERROR_NOT_ENOUGH_MEMORY, std::system_category()};
    }
    return false;
}

DWORD merkmale(const std::string& pfad) noexcept {
    std::wstring name;
    std::error_code fehler;
    if (!breit(pfad, name, fehler)) return INVALID_FILE_ATTRIBUTES;
    return ::GetFileAttributesW(name.c_str());
}

struct SystemSpeicherFreigeber {
    void operator()(wchar_t* puffer) const noexcept { ::LocalFree(puffer); }
};

// Meldung fuer US-Englisch, sonst die Systemsprache, sonst irgendeine.
std::string meldungAusSystem(DWORD code) {
    const DWORD sprachen[] = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                              MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT), 0};
    for (const DWORD sprache : sprachen) {
        wchar_t* puffer = nullptr;
        const DWORD laenge = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, code, sprache, reinterpret_cast<wchar_t*>(&puffer), 0, nullptr);
        if (laenge == 0 || puffer == nullptr) continue;
        // Gibt den Puffer des Systems auch frei, wenn die Kopie scheitert. Als UTF-8 wie alles im
        // Log: eine deutsche Meldung des Systems traegt Umlaute.
        const std::unique_ptr<wchar_t, SystemSpeicherFreigeber> halter(puffer);
        std::string text = alsLesbaresUtf8(std::wstring_view(puffer, laenge));
        const auto ende = text.find_last_not_of(std::string_view(" \t\r\n\0", 5));
        text.erase(ende == std::string::npos ? 0 : ende + 1);
        return text;
    }
    return "unknown error";
}

HANDLE griffVon(std::FILE* datei) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(datei)));
}

// Gesperrt wird ein Byte weit hinter jedem wirklichen Dateiende: eine Sperre ueber den Daten
// hielte auch die Leser auf, die die Teilung hereinlaesst (fahrtenbuch, Get-Content).
OVERLAPPED sperrStelle() {
    OVERLAPPED stelle{};
    stelle.OffsetHigh = 0x40000000u;  // 2^62
    return stelle;
}

// Vor dem ersten Lesen: eine Pipe oder ein Geraet liest sich anders als eine Datei, oder nie zu
// Ende. Ein Ordner laesst sich ohne FILE_FLAG_BACKUP_SEMANTICS gar nicht erst oeffnen.
Oeffnung griffPruefen(HANDLE griff, std::error_code& fehler) {
    if (::GetFileType(griff) == FILE_TYPE_DISK) return Oeffnung::geoeffnet;
    fehler = std::error_code(ERROR_BAD_FILE_TYPE, std::system_category());
    return Oeffnung::keineDatei;
}

class WindowsPlattform final : public Plattform {
  public:
    explicit WindowsPlattform(const Sperraufrufe& sperraufrufe = {}) noexcept
        : sperraufrufe_(sperraufrufe) {}

    Oeffnung journalOeffnen(const std::string& pfad, Zugriff zugriff, std::FILE*& datei,
                            std::error_code& fehler) noexcept override {
        datei = nullptr;
        const bool nurLesen = zugriff == Zugriff::lesen;
        std::wstring name;
        if (!breit(pfad, name, fehler)) return Oeffnung::gescheitert;
        // Ohne Sicherheitsangaben ist der Griff nicht vererbbar. Geteilt wie _SH_DENYNO: andere
        // lesen und schreiben mit, loeschen laesst sich die offene Datei nicht.
        const HANDLE griff =
            ::CreateFileW(name.c_str(), nurLesen ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          nurLesen ? OPEN_EXISTING : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (griff == INVALID_HANDLE_VALUE) {
            fehler = letzterFehler();
            return Oeffnung::gescheitert;
        }
        const bool angelegt = !nurLesen && ::GetLastError() != ERROR_ALREADY_EXISTS;
        const Oeffnung art = griffPruefen(griff, fehler);
        if (art != Oeffnung::geoeffnet) {
            ::CloseHandle(griff);
            return art;
        }
        // _O_APPEND: die C-Laufzeit setzt vor jedem Schreiben an das Dateiende.
        const int nummer =
            ::_open_osfhandle(reinterpret_cast<intptr_t>(griff),
                              nurLesen ? _O_RDONLY | _O_BINARY : _O_APPEND | _O_BINARY);
        if (nummer == -1) {
            fehler = std::make_error_code(std::errc::too_many_files_open);
            ::CloseHandle(griff);
            return Oeffnung::gescheitert;
        }
        datei = ::_fdopen(nummer, nurLesen ? "rb" : "ab");
        if (datei == nullptr) {
            fehler = std::make_error_code(std::errc::not_enough_memory);
            ::_close(nummer);
            return Oeffnung::gescheitert;
        }
        return angelegt ? Oeffnung::angelegt : Oeffnung::geoeffnet;
    }

    bool lesen(std::FILE* datei, std::uint64_t versatz, char* puffer, std::size_t laenge,
               std::size_t& gelesen) noexcept override {
        OVERLAPPED stelle{};
        stelle.Offset = static_cast<DWORD>(versatz & 0xffffffffu);
        stelle.OffsetHigh = static_cast<DWORD>(versatz >> 32);
        const DWORD hoechstens =
            laenge > 0x40000000u ? DWORD{0x40000000u} : static_cast<DWORD>(laenge);
        DWORD n = 0;
        if (!::ReadFile(griffVon(datei), puffer, hoechstens, &n, &stelle) &&
            ::GetLastError() != ERROR_HANDLE_EOF)
            return false;
        gelesen = n;
        return true;
    }

    bool groesse(std::FILE* datei, std::uint64_t& bytes) noexcept override {
        LARGE_INTEGER wert;
        if (!::GetFileSizeEx(griffVon(datei), &wert) || wert.QuadPart < 0) return false;
        bytes = static_cast<std::uint64_t>(wert.QuadPart);
        return true;
    }

    bool kuerzen(std::FILE* datei, std::uint64_t laenge,
                 std::error_code& fehler) noexcept override {
        const HANDLE griff = griffVon(datei);
        std::uint64_t jetzt = 0;
        if (!groesse(datei, jetzt)) {
            fehler = letzterFehler();
            return false;
        }
        if (jetzt < laenge) {
            fehler = std::error_code(ERROR_INVALID_PARAMETER, std::system_category());
            return false;
        }
        LARGE_INTEGER ziel;
        ziel.QuadPart = static_cast<LONGLONG>(laenge);
        const bool gekuerzt = ::SetFilePointerEx(griff, ziel, nullptr, FILE_BEGIN) &&
                              ::SetEndOfFile(griff) && ::FlushFileBuffers(griff);
        if (!gekuerzt) fehler = letzterFehler();
        return gekuerzt;
    }

    Sperre sperren(std::FILE* datei, std::error_code& fehler) noexcept override {
        OVERLAPPED stelle = sperrStelle();
        if (sperraufrufe_.sperren(griffVon(datei),
                                  LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                                  &stelle)) {
            return Sperre::gesperrt;
        }
        const DWORD code = ::GetLastError();
        if (code == ERROR_LOCK_VIOLATION) return Sperre::belegt;
        fehler = {static_cast<int>(code), std::system_category()};
        return Sperre::gescheitert;
    }

    std::size_t schreiben(std::FILE* datei, const char* daten,
                          std::size_t laenge) noexcept override {
        return std::fwrite(daten, 1, laenge, datei);
    }

    bool leeren(std::FILE* datei) noexcept override { return std::fflush(datei) == 0; }

    bool festschreiben(std::FILE* datei) noexcept override {
        return ::_commit(::_fileno(datei)) == 0;
    }

    // Windows gibt die Sperre eines geschlossenen Griffs erst irgendwann frei; ausdruecklich
    // geloest ist sie sofort frei. Ohne Sperre scheitert das Loesen, das macht nichts.
    void schliessen(std::FILE* datei) noexcept override {
        OVERLAPPED stelle = sperrStelle();
        sperraufrufe_.loesen(griffVon(datei), 0, 1, 0, &stelle);
        std::fclose(datei);
    }

    bool gibtEs(const std::string& pfad) noexcept override {
        return merkmale(pfad) != INVALID_FILE_ATTRIBUTES;
    }

    bool istOrdner(const std::string& pfad) noexcept override {
        const DWORD art = merkmale(pfad);
        return art != INVALID_FILE_ATTRIBUTES && (art & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept override {
        std::wstring name;
        if (!breit(pfad, name, fehler)) return false;
        if (::CreateDirectoryW(name.c_str(), nullptr)) return true;
        fehler = letzterFehler();
        return false;
    }

    // NTFS fuehrt die Ordnereintraege selbst im Journal; _commit der Datei genuegt.
    bool ordnerFestschreiben(const std::string&) noexcept override { return true; }

    bool neueDatei(const std::string& pfad, std::FILE*& datei,
                   std::error_code& fehler) noexcept override {
        datei = nullptr;
        std::wstring name;
        if (!breit(pfad, name, fehler)) return false;
        const HANDLE griff = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (griff == INVALID_HANDLE_VALUE) {
            fehler = letzterFehler();
            return false;
        }
        const int nummer =
            ::_open_osfhandle(reinterpret_cast<intptr_t>(griff), _O_WRONLY | _O_BINARY);
        if (nummer == -1) {
            fehler = std::make_error_code(std::errc::too_many_files_open);
            ::CloseHandle(griff);
            ::DeleteFileW(name.c_str());
            return false;
        }
        datei = ::_fdopen(nummer, "wb");
        if (datei != nullptr) return true;
        fehler = std::make_error_code(std::errc::not_enough_memory);
        ::_close(nummer);
        ::DeleteFileW(name.c_str());
        return false;
    }

    // Durchgeschrieben: erst wenn der neue Eintrag auf dem Geraet ist, kehrt der Aufruf zurueck.
    bool umbenennen(const std::string& quelle, const std::string& ziel,
                    std::error_code& fehler) noexcept override {
        std::wstring von, nach;
        if (!breit(quelle, von, fehler) || !breit(ziel, nach, fehler)) return false;
        if (::MoveFileExW(von.c_str(), nach.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        fehler = letzterFehler();
        return false;
    }

    bool entfernen(const std::string& pfad, std::error_code& fehler) noexcept override {
        std::wstring name;
        if (!breit(pfad, name, fehler)) return false;
        if (::DeleteFileW(name.c_str())) return true;
        fehler = letzterFehler();
        return false;
    }

    bool offeneDateiErsetzbar() const noexcept override { return false; }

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

  private:
    Sperraufrufe sperraufrufe_;
};

}  // namespace

std::unique_ptr<Plattform> plattformMitSperraufrufen(const Sperraufrufe& aufrufe) {
    return std::make_unique<WindowsPlattform>(aufrufe);
}

// Nie zerstoert: das Fahrtenbuch lebt bis zum Entladen und schliesst seine Datei erst danach
// ueber diese Plattform; eine gewoehnliche statische waere dann schon abgebaut. Ohne Zustand
// geht dabei nichts verloren.
Plattform& systemPlattform() noexcept {
    alignas(WindowsPlattform) static unsigned char speicher[sizeof(WindowsPlattform)];
    static WindowsPlattform* const plattform = ::new (speicher) WindowsPlattform;
    return *plattform;
}

}  // namespace fuhrlog
