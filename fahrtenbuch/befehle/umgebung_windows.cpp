// Windows: die Konsole bekommt UTF-8, stdout bleibt binaer, damit CSV genau CRLF enthaelt.
// Befehlszeile und Dateinamen gehen breit, damit jeder Buchstabe ankommt.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// Nach windows.h.
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "fahrtenbuch/befehle/umgebung.h"
#include "protokoll/breit_windows.h"

namespace fuhrlog {

void konsoleEinrichten() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

namespace {

struct SystemSpeicherFreigeber {
    void operator()(wchar_t** zeiger) const noexcept { ::LocalFree(zeiger); }
};

}  // namespace

std::vector<std::string> argumenteLesen(int argc, char** argv) {
    int anzahl = 0;
    const std::unique_ptr<wchar_t*, SystemSpeicherFreigeber> breit(
        ::CommandLineToArgvW(::GetCommandLineW(), &anzahl));
    if (!breit) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> argumente;
    for (int i = 0; i < anzahl; ++i) argumente.push_back(alsUtf8(breit.get()[i]));
    return argumente;
}

std::FILE* zumSchreibenOeffnen(const std::string& pfad) {
    std::wstring name;
    if (!alsUtf16(pfad, name) || name.empty()) return nullptr;
    return ::_wfopen(name.c_str(), L"wbN");
}

}  // namespace fuhrlog
