// Windows: ueber Win32 statt getenv, weil die C-Laufzeit eine leer gesetzte Variable nicht von
// einer fehlenden unterscheidet.
#include <windows.h>

#include <string>

#include "ablage/benutzerordner_regeln.h"

namespace fuhrlog {

namespace {

// Streng: ein einzelnes Ersatzzeichen der UTF-16-Kodierung wuerde sonst U+FFFD, und das
// Plug-in legte still einen Ordner dieses anderen Namens an.
bool alsUtf8(const std::wstring& text, std::string& ergebnis) {
    ergebnis.clear();
    if (text.empty()) return true;
    const int laenge = static_cast<int>(text.size());
    const int noetig = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), laenge,
                                             nullptr, 0, nullptr, nullptr);
    if (noetig <= 0) return false;
    ergebnis.resize(static_cast<std::size_t>(noetig));
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), laenge, ergebnis.data(),
                              noetig, nullptr, nullptr) == noetig) {
        return true;
    }
    ergebnis.clear();
    return false;
}

bool istTrenner(char zeichen) {
    return zeichen == '\\' || zeichen == '/';
}

}  // namespace

// Breit gelesen: ueber die ANSI-Codepage kaeme ein kyrillischer Profilordner als "C:\Users\????"
// an, und aus dem polnischen L mit Strich wuerde ein "L", ein anderer Ordner. Innen ist der Pfad
// UTF-8.
Umgebungswert umgebungsWert(const char* name, std::string& wert) {
    const std::wstring breiterName(name, name + std::char_traits<char>::length(name));
    ::SetLastError(ERROR_SUCCESS);
    DWORD noetig = ::GetEnvironmentVariableW(breiterName.c_str(), nullptr, 0);
    // Waechst die Variable zwischen den Aufrufen, reicht ein weiterer Versuch mit mehr Platz.
    for (int versuch = 0; versuch < 4; ++versuch) {
        if (noetig == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return Umgebungswert::fehlt;
            wert.clear();
            return Umgebungswert::gesetzt;
        }
        std::wstring puffer(noetig, L'\0');
        ::SetLastError(ERROR_SUCCESS);
        const DWORD laenge = ::GetEnvironmentVariableW(breiterName.c_str(), puffer.data(), noetig);
        if (laenge < noetig) {
            if (laenge == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return Umgebungswert::fehlt;
            }
            puffer.resize(laenge);
            return alsUtf8(puffer, wert) ? Umgebungswert::gesetzt : Umgebungswert::unlesbar;
        }
        noetig = laenge;
    }
    // Waechst sie immer weiter, ist sie doch gesetzt.
    wert.clear();
    return Umgebungswert::unlesbar;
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
