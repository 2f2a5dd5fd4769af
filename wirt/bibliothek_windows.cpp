#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "wirt/bibliothek.h"

namespace fuhrlog::wirt {

namespace {

std::string systemMeldung(DWORD code) {
    char* puffer = nullptr;
    const DWORD laenge = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&puffer), 0, nullptr);
    std::string text = laenge > 0 ? std::string(puffer, laenge) : "Fehler " + std::to_string(code);
    if (puffer != nullptr) LocalFree(puffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

Bibliothek::~Bibliothek() {
    entladen();
}

bool Bibliothek::laden(const std::string& pfad, std::string& fehler) {
    entladen();
    // Kein Fenster, wenn eine abhaengige DLL fehlt: der Wirt laeuft unbeaufsichtigt.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE modul = LoadLibraryA(pfad.c_str());
    if (modul == nullptr) {
        fehler =
            "Plug-in \"" + pfad + "\" laesst sich nicht laden: " + systemMeldung(GetLastError());
        return false;
    }
    griff_ = reinterpret_cast<void*>(modul);
    return true;
}

bool Bibliothek::entladen() noexcept {
    if (griff_ == nullptr) return true;
    HMODULE modul = static_cast<HMODULE>(griff_);
    FreeLibrary(modul);
    griff_ = nullptr;
    // Ein Modul, zu dem es noch einen Dateinamen gibt, ist noch eingeblendet.
    char name[MAX_PATH];
    return GetModuleFileNameA(modul, name, sizeof name) == 0;
}

void* Bibliothek::symbol(const char* name) const noexcept {
    if (griff_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(griff_), name));
}

// Das Plug-in mag die Umgebung ueber die C-Laufzeit oder ueber Win32 lesen: beide bekommen es.
// Die C-Laufzeit kennt keine leer gesetzte Variable (leer entfernt sie), Win32 schon: darum
// Win32 zuletzt.
bool umgebungSetzen(const std::string& name, const std::string& wert) {
    const bool laufzeit = _putenv_s(name.c_str(), wert.c_str()) == 0;
    return laufzeit && SetEnvironmentVariableA(name.c_str(), wert.c_str()) != 0;
}

bool umgebungEntfernen(const std::string& name) {
    const bool laufzeit = _putenv_s(name.c_str(), "") == 0;
    return SetEnvironmentVariableA(name.c_str(), nullptr) != 0 && laufzeit;
}

void ausgabeBinaer() noexcept {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void warten(unsigned millisekunden) noexcept {
    Sleep(millisekunden);
}

}  // namespace fuhrlog::wirt
