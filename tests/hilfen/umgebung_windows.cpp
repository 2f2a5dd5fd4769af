// Windows: ueber Win32, wie das Plug-in liest; nur so laesst sich eine Variable leer setzen.
#include <io.h>
#include <windows.h>

#include <stdexcept>

#include "tests/hilfen/umgebung.h"

namespace fuhrlog::test {

std::optional<std::string> umgebungLesen(const char* name) {
    ::SetLastError(ERROR_SUCCESS);
    // Without a buffer the call returns the size needed including the closing null: a value of
    // three characters gives 4.
    const DWORD noetig = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (noetig == 0) {
        // Zero alone does not tell absent from empty, so the error code cleared above decides.
        if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::string wert(noetig, '\0');
    const DWORD laenge = ::GetEnvironmentVariableA(name, wert.data(), noetig);
    // On success the length comes back without the null, so 3 for a size of 4 cuts the null off. A
    // result that is not below the size means the value grew between the two calls; the text is
    // then emptied.
    wert.resize(laenge < noetig ? laenge : 0);
    return wert;
}

void umgebungSetzen(const char* name, const std::optional<std::string>& wert) {
    // A null value removes the variable. Only a failed set throws; a failed removal, as for a
    // variable that is not there, is passed over.
    if (!::SetEnvironmentVariableA(name, wert ? wert->c_str() : nullptr) && wert) {
        throw std::runtime_error(std::string("Umgebung nicht setzbar: ") + name);
    }
}

namespace {

// The length is passed explicitly, so no closing null ends up in the result. An empty text gives
// length 0 and an empty result.
std::wstring breit(const std::string& text) {
    const int laenge =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring ergebnis(static_cast<std::size_t>(laenge), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), ergebnis.data(),
                          laenge);
    return ergebnis;
}

// Nach den Regeln, nach denen die C-Laufzeit die Befehlszeile wieder zerlegt.
std::wstring angefuehrt(const std::wstring& argument) {
    std::wstring ergebnis = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t zeichen : argument) {
        if (zeichen == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known. Before a quote, n of them
        // become 2n+1, so one becomes three; before other characters they stay as they were.
        ergebnis.append(zeichen == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        ergebnis += zeichen;
    }
    // The closing quote follows, so a trailing run is doubled; a single backslash would escape
    // that quote.
    ergebnis.append(2 * backslashes, L'\\');
    return ergebnis + L"\"";
}

}  // namespace

bool wirdVererbt(std::FILE* datei) {
    DWORD merkmale = 0;
    const auto griff = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(datei)));
    if (!::GetHandleInformation(griff, &merkmale)) throw std::runtime_error("kein Griff");
    return (merkmale & HANDLE_FLAG_INHERIT) != 0;
}

int programmAusfuehren(const std::vector<std::string>& argumente, const std::string& ausgabe) {
    std::wstring zeile;
    for (const std::string& a : argumente)
        zeile += (zeile.empty() ? L"" : L" ") + angefuehrt(breit(a));
    // The output handle must be inheritable, and CreateProcessW is told to inherit handles, or the
    // child could not write to it.
    SECURITY_ATTRIBUTES erben{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE datei = ::CreateFileW(breit(ausgabe).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                       &erben, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (datei == INVALID_HANDLE_VALUE) return -1;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = datei;
    start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION prozess{};
    // CreateProcessW may change the command line in place, so it gets the writable buffer of
    // zeile.
    const BOOL gestartet = ::CreateProcessW(nullptr, zeile.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &start, &prozess);
    ::CloseHandle(datei);
    if (!gestartet) return -1;
    ::WaitForSingleObject(prozess.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(prozess.hProcess, &code);
    ::CloseHandle(prozess.hThread);
    ::CloseHandle(prozess.hProcess);
    return static_cast<int>(code);
}

}  // namespace fuhrlog::test
