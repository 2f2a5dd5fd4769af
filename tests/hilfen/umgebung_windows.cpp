// Windows: ueber Win32, wie das Plug-in liest; nur so laesst sich eine Variable leer setzen.
#include <windows.h>

#include <stdexcept>

#include "tests/hilfen/umgebung.h"

namespace fuhrlog::test {

std::optional<std::string> umgebungLesen(const char* name) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD noetig = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (noetig == 0) {
        if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::string wert(noetig, '\0');
    const DWORD laenge = ::GetEnvironmentVariableA(name, wert.data(), noetig);
    wert.resize(laenge < noetig ? laenge : 0);
    return wert;
}

void umgebungSetzen(const char* name, const std::optional<std::string>& wert) {
    if (!::SetEnvironmentVariableA(name, wert ? wert->c_str() : nullptr) && wert) {
        throw std::runtime_error(std::string("Umgebung nicht setzbar: ") + name);
    }
}

}  // namespace fuhrlog::test
