#include "protokoll/breit_windows.h"

#include <windows.h>

#include <limits>

namespace fuhrlog {

bool alsUtf16(std::string_view text, std::wstring& ergebnis) {
    ergebnis.clear();
    if (text.empty()) return true;
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    const int laenge = static_cast<int>(text.size());
    const int noetig =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), laenge, nullptr, 0);
    if (noetig <= 0) return false;
    ergebnis.resize(static_cast<std::size_t>(noetig));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), laenge,
                                 ergebnis.data(), noetig) == noetig;
}

std::string alsUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int laenge = static_cast<int>(text.size());
    const int noetig =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), laenge, nullptr, 0, nullptr, nullptr);
    if (noetig <= 0) return {};
    std::string ergebnis(static_cast<std::size_t>(noetig), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), laenge, ergebnis.data(), noetig, nullptr,
                          nullptr);
    return ergebnis;
}

}  // namespace fuhrlog
