/*
 * Implements the host's system layer with the wide Win32 functions. Names come in as UTF-8 and go
 * through alsUtf16 before a system call; text that cannot be converted is refused there. Failed
 * system calls are turned into readable text by systemMeldung, which takes the error code as an
 * argument, so GetLastError has to be read before another call can overwrite it.
 */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <memory>
#include <utility>

#include "protokoll/befehlszeile_windows.h"
#include "protokoll/breit_windows.h"
#include "wirt/bibliothek.h"

namespace fuhrlog::wirt {

namespace {

// FormatMessageW allocates its buffer with LocalAlloc when asked to, so LocalFree has to release
// it, not delete.
struct SystemSpeicherFreigeber {
    void operator()(void* zeiger) const noexcept { LocalFree(zeiger); }
};

std::string systemMeldung(DWORD code) {
    wchar_t* puffer = nullptr;
    // With ALLOCATE_BUFFER the parameter receives the address of the pointer, hence the cast.
    // IGNORE_INSERTS leaves placeholders such as %1 alone, since no arguments are passed for them.
    const DWORD laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&puffer), 0, nullptr);
    const std::unique_ptr<wchar_t, SystemSpeicherFreigeber> halter(puffer);
    std::string text = laenge > 0 ? alsLesbaresUtf8(std::wstring_view(puffer, laenge)) : "";
    // System messages end in a line break, which would split the host's one-line errors. If
    // nothing is left or no text was found, the number stands in: code 5 gives "Fehler 5".
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text.empty() ? "Fehler " + std::to_string(code) : text;
}

struct GriffSchliesser {
    void operator()(HANDLE griff) const noexcept { CloseHandle(griff); }
};

}  // namespace

Bibliothek::~Bibliothek() {
    entladen();
}

bool Bibliothek::laden(const std::string& pfad, std::string& fehler) {
    // Comes before the name is checked, so even a failed call leaves the previous library released
    // and griff_ null.
    entladen();
    std::wstring name;
    if (!alsUtf16(pfad, name)) {
        fehler = "Plug-in \"" + pfad + "\" laesst sich nicht laden: der Name ist kein UTF-8";
        return false;
    }
    // Kein Fenster, wenn eine abhaengige DLL fehlt: der Wirt laeuft unbeaufsichtigt.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE modul = LoadLibraryW(name.c_str());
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
    wchar_t name[MAX_PATH];
    // FreeLibrary only lowers a count, so its success does not prove that the module is gone. The
    // old handle serves purely as a key here. A path too long for the buffer is cut but still
    // gives a nonzero length, so it counts as loaded.
    return GetModuleFileNameW(modul, name, MAX_PATH) == 0;
}

void* Bibliothek::symbol(const char* name) const noexcept {
    if (griff_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(griff_), name));
}

bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente,
                    std::string& fehler) {
    std::string unlesbar;
    if (befehlszeileLesen(argc, argv, argumente, unlesbar)) return true;
    // unlesbar names the offending argument in a printable form, so the message can show it.
    fehler = "Angabe \"" + unlesbar +
             "\" enthaelt ein einzelnes UTF-16-Ersatzzeichen (gezeigt als U+FFFD).";
    return false;
}

bool dateiLesen(const std::string& pfad, std::string& inhalt, std::string& fehler) {
    std::wstring name;
    if (!alsUtf16(pfad, name) || name.empty()) {
        fehler = "kein Name einer Datei";
        return false;
    }
    // A path without attributes is passed on, so that CreateFileW supplies the actual reason.
    const DWORD merkmale = GetFileAttributesW(name.c_str());
    // Sonst verweigerte CreateFileW nur den Zugriff, ohne zu sagen, warum.
    if (merkmale != INVALID_FILE_ATTRIBUTES && (merkmale & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        fehler = "ist ein Ordner";
        return false;
    }
    // Sharing for writing lets the script be read while another process has it open for writing.
    const std::unique_ptr<void, GriffSchliesser> datei(
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (datei.get() == INVALID_HANDLE_VALUE) {
        fehler = systemMeldung(GetLastError());
        return false;
    }
    inhalt.clear();
    char puffer[1 << 16];
    for (;;) {
        DWORD gelesen = 0;
        if (!ReadFile(datei.get(), puffer, sizeof puffer, &gelesen, nullptr)) {
            const DWORD code = GetLastError();
            // Eine Pipe endet so, wenn der Schreiber schliesst.
            if (code == ERROR_BROKEN_PIPE) return true;
            fehler = systemMeldung(code);
            return false;
        }
        // A successful read of zero bytes marks the end of a file.
        if (gelesen == 0) return true;
        inhalt.append(puffer, gelesen);
    }
}

// Das Plug-in mag die Umgebung ueber die C-Laufzeit oder ueber Win32 lesen: beide bekommen es,
// breit, sonst kaeme ein Zeichen ausserhalb der ANSI-Codepage als "?" an. Die C-Laufzeit kennt
// keine leer gesetzte Variable (leer entfernt sie), Win32 schon: darum Win32 zuletzt.
bool umgebungSetzen(const std::string& name, const std::string& wert) {
    std::wstring breiterName, breiterWert;
    if (!alsUtf16(name, breiterName) || !alsUtf16(wert, breiterWert)) return false;
    const bool laufzeit = _wputenv_s(breiterName.c_str(), breiterWert.c_str()) == 0;
    return laufzeit && SetEnvironmentVariableW(breiterName.c_str(), breiterWert.c_str()) != 0;
}

bool umgebungEntfernen(const std::string& name) {
    std::wstring breiterName;
    if (!alsUtf16(name, breiterName)) return false;
    const bool laufzeit = _wputenv_s(breiterName.c_str(), L"") == 0;
    // The Win32 call stands to the left of &&, so it runs even if the C runtime failed; the result
    // is true only if both succeeded.
    return SetEnvironmentVariableW(breiterName.c_str(), nullptr) != 0 && laufzeit;
}

void ausgabeBinaer() noexcept {
    // In text mode the C runtime would write each \n as \r\n.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void warten(unsigned millisekunden) noexcept {
    Sleep(millisekunden);
}

}  // namespace fuhrlog::wirt
