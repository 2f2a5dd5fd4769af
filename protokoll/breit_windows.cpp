/*
 * Converts between UTF-8 and UTF-16 with the Win32 functions, which run twice per text: once to
 * learn the needed length, once to fill a buffer of that size. Lengths are passed explicitly, so
 * the input needs no terminating zero and none ends up in the result.
 */
#include "protokoll/breit_windows.h"

#include <windows.h>

#include <limits>

namespace fuhrlog {

namespace {

// The Win32 calls take the length as int; a larger value would not survive the cast.
bool zuLang(std::size_t laenge) {
    return laenge > static_cast<std::size_t>(std::numeric_limits<int>::max());
}

bool inUtf8(std::wstring_view text, DWORD schalter, std::string& ergebnis) {
    ergebnis.clear();
    // Win32 fails on length 0, which would look like invalid text.
    if (text.empty()) return true;
    if (zuLang(text.size())) return false;
    const int laenge = static_cast<int>(text.size());
    const int noetig =
        ::WideCharToMultiByte(CP_UTF8, schalter, text.data(), laenge, nullptr, 0, nullptr, nullptr);
    if (noetig <= 0) return false;
    ergebnis.resize(static_cast<std::size_t>(noetig));
    return ::WideCharToMultiByte(CP_UTF8, schalter, text.data(), laenge, ergebnis.data(), noetig,
                                 nullptr, nullptr) == noetig;
}

}  // namespace

bool alsUtf16(std::string_view text, std::wstring& ergebnis) {
    ergebnis.clear();
    if (text.empty()) return true;
    if (zuLang(text.size())) return false;
    const int laenge = static_cast<int>(text.size());
    const int noetig =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), laenge, nullptr, 0);
    if (noetig <= 0) return false;
    ergebnis.resize(static_cast<std::size_t>(noetig));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), laenge,
                                 ergebnis.data(), noetig) == noetig;
}

bool alsUtf8(std::wstring_view text, std::string& ergebnis) {
    if (inUtf8(text, WC_ERR_INVALID_CHARS, ergebnis)) return true;
    // The buffer may already be resized when the second call fails.
    ergebnis.clear();
    return false;
}

std::string alsLesbaresUtf8(std::wstring_view text) {
    std::string ergebnis;
    if (!inUtf8(text, 0, ergebnis)) ergebnis.clear();
    return ergebnis;
}

}  // namespace fuhrlog
