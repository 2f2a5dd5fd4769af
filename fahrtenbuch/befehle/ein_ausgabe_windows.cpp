// Windows: die Konsole bekommt UTF-8, stdout bleibt binaer, damit CSV genau CRLF enthaelt.
// Befehlszeile und Dateinamen gehen breit, damit jeder Buchstabe ankommt.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/befehlszeile_windows.h"
#include "protokoll/breit_windows.h"

namespace fuhrlog {

void konsoleEinrichten() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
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
    return ::_wfopen(name.c_str(), L"wbN");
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
