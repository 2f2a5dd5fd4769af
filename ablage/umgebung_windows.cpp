// Windows: ueber Win32 statt getenv, weil die C-Laufzeit eine leer gesetzte Variable nicht von
// einer fehlenden unterscheidet.
#include <windows.h>

#include <string>

#include "ablage/umgebung.h"

namespace fuhrlog {

namespace {

std::string alsUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int laenge = static_cast<int>(text.size());
    const int noetig =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), laenge, nullptr, 0, nullptr, nullptr);
    std::string ergebnis(static_cast<std::size_t>(noetig > 0 ? noetig : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), laenge, ergebnis.data(), noetig, nullptr,
                          nullptr);
    return ergebnis;
}

bool istTrenner(char zeichen) {
    return zeichen == '\\' || zeichen == '/';
}

}  // namespace

// Breit gelesen: ueber die ANSI-Codepage kaeme ein kyrillischer Profilordner als "C:\Users\????"
// an, und aus dem polnischen L mit Strich wuerde ein "L", ein anderer Ordner. Innen ist der Pfad
// UTF-8.
bool umgebungsWert(const char* name, std::string& wert) {
    const std::wstring breiterName(name, name + std::char_traits<char>::length(name));
    ::SetLastError(ERROR_SUCCESS);
    DWORD noetig = ::GetEnvironmentVariableW(breiterName.c_str(), nullptr, 0);
    // Waechst die Variable zwischen den Aufrufen, reicht ein weiterer Versuch mit mehr Platz.
    for (int versuch = 0; versuch < 4; ++versuch) {
        if (noetig == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
            wert.clear();
            return true;
        }
        std::wstring puffer(noetig, L'\0');
        ::SetLastError(ERROR_SUCCESS);
        const DWORD laenge = ::GetEnvironmentVariableW(breiterName.c_str(), puffer.data(), noetig);
        if (laenge < noetig) {
            if (laenge == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
            puffer.resize(laenge);
            wert = alsUtf8(puffer);
            return true;
        }
        noetig = laenge;
    }
    return false;
}

// "C:\..." oder "\\Rechner\Freigabe"; "C:Ordner" und "\Ordner" haengen am aktuellen Laufwerk.
bool istAbsolut(std::string_view pfad) noexcept {
    if (pfad.size() >= 2 && istTrenner(pfad[0]) && istTrenner(pfad[1])) return true;
    const bool laufwerk = pfad.size() >= 3 && ((pfad[0] >= 'A' && pfad[0] <= 'Z') ||
                                               (pfad[0] >= 'a' && pfad[0] <= 'z'));
    return laufwerk && pfad[1] == ':' && istTrenner(pfad[2]);
}

char pfadTrenner() noexcept {
    return '\\';
}

}  // namespace fuhrlog
