// Windows: die Konsole bekommt UTF-8, stdout bleibt binaer, damit CSV genau CRLF enthaelt.
// Befehlszeile und Dateinamen gehen breit, damit jeder Buchstabe ankommt.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// Nach windows.h.
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "fahrtenbuch/befehle/umgebung.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/breit_windows.h"

namespace fuhrlog {

// In text mode the runtime would expand the LF of a finished CRLF again, giving CR CR LF.
void konsoleEinrichten() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

namespace {

// CommandLineToArgvW returns pointers and strings in one block, so a single LocalFree releases
// everything.
struct SystemSpeicherFreigeber {
    void operator()(wchar_t** zeiger) const noexcept { ::LocalFree(zeiger); }
};

}  // namespace

bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente,
                    std::string& fehler) {
    int anzahl = 0;
    const std::unique_ptr<wchar_t*, SystemSpeicherFreigeber> breit(
        ::CommandLineToArgvW(::GetCommandLineW(), &anzahl));
    // Without the wide command line the narrow argv serves instead; both ways keep the program
    // name at index 0.
    if (!breit) {
        argumente.assign(argv, argv + argc);
        return true;
    }
    argumente.clear();
    for (int i = 0; i < anzahl; ++i) {
        std::string argument;
        // The first argument that cannot be converted ends the reading with false; argumente then
        // holds only those before it.
        if (!alsUtf8(breit.get()[i], argument)) {
            fehler = "Die Angabe \"" + konsolenSicher(alsLesbaresUtf8(breit.get()[i])) +
                     "\" enthaelt ein einzelnes UTF-16-Ersatzzeichen (gezeigt als U+FFFD); sie "
                     "meinte sonst eine Datei anderen Namens.";
            return false;
        }
        argumente.push_back(std::move(argument));
    }
    return true;
}

std::FILE* zumSchreibenOeffnen(const std::string& pfad) {
    std::wstring name;
    // An unconvertible or empty name yields nullptr, just like a failed open.
    if (!alsUtf16(pfad, name) || name.empty()) return nullptr;
    // The N keeps child processes from inheriting the handle.
    return ::_wfopen(name.c_str(), L"wbN");
}

}  // namespace fuhrlog
