// Windows: ueber Win32, wie das Plug-in liest; nur so laesst sich eine Variable leer setzen.
#include "tests/hilfen/prozessumgebung_windows.h"

#include <io.h>
#include <windows.h>

#include <stdexcept>

#include "protokoll/breit_windows.h"
#include "tests/hilfen/prozessumgebung.h"

namespace fuhrlog::test {

namespace {

// Throws on text that is not UTF-8, so no altered name, value or path reaches Win32.
std::wstring breit(const std::string& text) {
    std::wstring ergebnis;
    if (!alsUtf16(text, ergebnis)) throw std::runtime_error("kein UTF-8: " + text);
    return ergebnis;
}

// Nach den Regeln, nach denen die C-Laufzeit die Befehlszeile wieder zerlegt.
std::wstring angefuehrt(const std::wstring& argument) {
    std::wstring ergebnis = L"\"";
    // Backslashes are held back until the next character shows whether they need escaping.
    std::size_t backslashes = 0;
    for (const wchar_t zeichen : argument) {
        if (zeichen == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote they are doubled, plus one for the quote itself: one backslash and a
        // quote become three backslashes and a quote. Before any other character they stay as they
        // are, so C:\x is unchanged.
        ergebnis.append(zeichen == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        ergebnis += zeichen;
    }
    ergebnis.append(2 * backslashes, L'\\');
    return ergebnis + L"\"";
}

}  // namespace

std::optional<std::string> umgebungLesen(const char* name) {
    const std::wstring breiterName = breit(name);
    ::SetLastError(ERROR_SUCCESS);
    // Asks for the size only, which includes the terminating null: 4 for "abc".
    const DWORD noetig = ::GetEnvironmentVariableW(breiterName.c_str(), nullptr, 0);
    if (noetig == 0) {
        // A size of 0 does not prove the variable is missing. The error code, cleared before the
        // call, decides between unset and empty.
        if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::wstring wert(noetig, L'\0');
    const DWORD laenge = ::GetEnvironmentVariableW(breiterName.c_str(), wert.data(), noetig);
    // On success the second call counts without the null, 3 for "abc", so this cuts it off.
    wert.resize(laenge < noetig ? laenge : 0);
    // Die Wache stellte sonst einen anderen Wert wieder her, als sie vorfand.
    std::string text;
    if (!alsUtf8(wert, text)) throw std::runtime_error(std::string("nicht als UTF-8: ") + name);
    return text;
}

// Breit gesetzt, wie bei einem Spieler mit kyrillischem Profilordner: wine behaelt die Codepage
// 1252, ueber die schmale Schnittstelle kaeme "????" an.
void umgebungSetzen(const char* name, const std::optional<std::string>& wert) {
    const std::wstring breiterWert = wert ? breit(*wert) : std::wstring();
    // A null pointer removes the variable, an empty text sets it empty. Removing one that does not
    // exist reports failure too, so failure only counts when a value was to be set.
    if (!::SetEnvironmentVariableW(breit(name).c_str(), wert ? breiterWert.c_str() : nullptr) &&
        wert) {
        throw std::runtime_error(std::string("Umgebung nicht setzbar: ") + name);
    }
}

bool wirdVererbt(std::FILE* datei) {
    DWORD merkmale = 0;
    // The handle still belongs to the FILE and is not closed here.
    const auto griff = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(datei)));
    if (!::GetHandleInformation(griff, &merkmale)) throw std::runtime_error("kein Griff");
    return (merkmale & HANDLE_FLAG_INHERIT) != 0;
}

namespace {

int ausfuehren(const std::vector<std::wstring>& argumente, const std::string& ausgabe,
               bool mitFehlerausgabe) {
    // CreateProcessW takes a single command line and may write into it, hence a modifiable string.
    // With no separate program name, the first quoted argument names the program.
    std::wstring zeile;
    for (const std::wstring& a : argumente) zeile += (zeile.empty() ? L"" : L" ") + angefuehrt(a);
    // TRUE makes the file handle inheritable; without it the child could not use it as its output.
    SECURITY_ATTRIBUTES erben{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE datei = ::CreateFileW(breit(ausgabe).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                       &erben, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (datei == INVALID_HANDLE_VALUE) return -1;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    // Without this flag the three handles below are ignored.
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = datei;
    start.hStdError = mitFehlerausgabe ? datei : ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION prozess{};
    // The null environment hands the child the current one of this process, including changes by
    // umgebungSetzen.
    const BOOL gestartet = ::CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &start, &prozess);
    ::CloseHandle(datei);
    if (!gestartet) return -1;
    ::WaitForSingleObject(prozess.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(prozess.hProcess, &code);
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
    return static_cast<int>(code);
}

}  // namespace

int programmAusfuehren(const std::vector<std::string>& argumente, const std::string& ausgabe) {
    std::vector<std::wstring> breite;
    for (const std::string& a : argumente) breite.push_back(breit(a));
    return ausfuehren(breite, ausgabe, false);
}

// Takes UTF-16 arguments without the detour through UTF-8, and collects standard error in the same
// file as the output.
int programmBreitAusfuehren(const std::vector<std::wstring>& argumente,
                            const std::string& ausgabe) {
    return ausfuehren(argumente, ausgabe, true);
}

}  // namespace fuhrlog::test
