// Windows: eine Konsole bekommt ganze Zeilen als UTF-16, eine Datei oder Leitung die Bytes, binaer,
// damit CSV genau CRLF enthaelt. Befehlszeile und Dateinamen gehen breit, damit jeder Buchstabe
// ankommt.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/befehle/konsole_windows.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/befehlszeile_windows.h"
#include "protokoll/breit_windows.h"

namespace fuhrlog {

namespace {

// Haengt den Konsolenpuffer an den Strom und beim Ende des Programms wieder ab, bevor die
// Standardstroeme selbst zum letzten Mal geleert werden.
class Umleitung {
  public:
    Umleitung(std::ostream& strom, std::unique_ptr<std::streambuf> puffer)
        : strom_(strom), puffer_(std::move(puffer)), vorher_(strom.rdbuf(puffer_.get())) {}
    ~Umleitung() {
        strom_.flush();
        strom_.rdbuf(vorher_);
    }
    Umleitung(const Umleitung&) = delete;
    Umleitung& operator=(const Umleitung&) = delete;

  private:
    std::ostream& strom_;
    std::unique_ptr<std::streambuf> puffer_;
    std::streambuf* vorher_;
};

// Nur wenn der Griff eine Konsole ist: in Datei oder Leitung gehen die UTF-8-Bytes unveraendert.
void anKonsoleHaengen(std::ostream& strom, DWORD welcher, std::optional<Umleitung>& umleitung) {
    const HANDLE griff = ::GetStdHandle(welcher);
    DWORD modus = 0;
    if (griff == nullptr || griff == INVALID_HANDLE_VALUE || !::GetConsoleMode(griff, &modus)) {
        return;
    }
    umleitung.emplace(strom, konsolenPuffer(griff, &::WriteConsoleW));
}

}  // namespace

void konsoleEinrichten() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // Erst hier angelegt, also nach den Standardstroemen, und darum vor ihnen abgebaut.
    static std::optional<Umleitung> ausgabe;
    static std::optional<Umleitung> fehler;
    if (!ausgabe) anKonsoleHaengen(std::cout, STD_OUTPUT_HANDLE, ausgabe);
    if (!fehler) anKonsoleHaengen(std::cerr, STD_ERROR_HANDLE, fehler);
}

bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente,
                    std::string& fehler) {
    std::string unlesbar;
    if (befehlszeileLesen(argc, argv, argumente, unlesbar)) return true;
    fehler = "Die Angabe \"" + konsolenSicher(unlesbar) +
             "\" enthaelt ein einzelnes UTF-16-Ersatzzeichen (gezeigt als U+FFFD); sie "
             "meinte sonst eine Datei anderen Namens.";
    return false;
}

std::FILE* zumSchreibenOeffnen(const std::string& pfad) {
    std::wstring name;
    if (!alsUtf16(pfad, name) || name.empty()) return nullptr;
    const int nummer = ::_wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                                _S_IREAD | _S_IWRITE);
    if (nummer < 0) return nullptr;
    std::FILE* datei = ::_fdopen(nummer, "wb");
    if (datei == nullptr) ::_close(nummer);
    return datei;
}

bool ausgabeAbschliessen(std::FILE* datei) {
    bool gelungen = std::fflush(datei) == 0;
    const int nummer = ::_fileno(datei);
    // Eine Pipe oder die Konsole hat nichts abzuschneiden. Gekuerzt wird auf das, was wirklich
    // geschrieben ist, auch wenn das Leeren des Puffers scheiterte: lieber kurz als gemischt.
    const HANDLE griff = reinterpret_cast<HANDLE>(::_get_osfhandle(nummer));
    if (::GetFileType(griff) == FILE_TYPE_DISK) {
        const __int64 ende = ::_lseeki64(nummer, 0, SEEK_CUR);
        gelungen = ende >= 0 && ::_chsize_s(nummer, ende) == 0 && gelungen;
    }
    return std::fclose(datei) == 0 && gelungen;
}

namespace {

// Ohne Zugriffsrecht und mit jeder Teilung: nur die Kennung lesen, auch bei einem Ordner.
bool kennungLesen(const std::string& pfad, BY_HANDLE_FILE_INFORMATION& kennung) {
    std::wstring name;
    if (!alsUtf16(pfad, name) || name.empty()) return false;
    const HANDLE griff =
        ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (griff == INVALID_HANDLE_VALUE) return false;
    const bool gelesen = ::GetFileInformationByHandle(griff, &kennung) != 0;
    ::CloseHandle(griff);
    return gelesen;
}

}  // namespace

bool dieselbeDatei(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION erste{};
    BY_HANDLE_FILE_INFORMATION zweite{};
    if (!kennungLesen(a, erste) || !kennungLesen(b, zweite)) return false;
    return erste.dwVolumeSerialNumber == zweite.dwVolumeSerialNumber &&
           erste.nFileIndexHigh == zweite.nFileIndexHigh &&
           erste.nFileIndexLow == zweite.nFileIndexLow;
}

}  // namespace fuhrlog
