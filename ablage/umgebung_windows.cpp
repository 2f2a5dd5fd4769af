// Windows: ueber Win32 statt getenv, weil die C-Laufzeit eine leer gesetzte Variable nicht von
// einer fehlenden unterscheidet.
#include <windows.h>

#include "ablage/umgebung.h"

namespace fuhrlog {

bool umgebungsWert(const char* name, std::string& wert) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD noetig = ::GetEnvironmentVariableA(name, nullptr, 0);
    // Waechst die Variable zwischen den Aufrufen, reicht ein weiterer Versuch mit mehr Platz.
    for (int versuch = 0; versuch < 4; ++versuch) {
        if (noetig == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
            wert.clear();
            return true;
        }
        std::string puffer(noetig, '\0');
        ::SetLastError(ERROR_SUCCESS);
        const DWORD laenge = ::GetEnvironmentVariableA(name, puffer.data(), noetig);
        if (laenge < noetig) {
            if (laenge == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
            puffer.resize(laenge);
            wert = std::move(puffer);
            return true;
        }
        noetig = laenge;
    }
    return false;
}

char pfadTrenner() noexcept {
    return '\\';
}

}  // namespace fuhrlog
