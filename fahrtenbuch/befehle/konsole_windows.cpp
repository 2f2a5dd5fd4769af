#include "fahrtenbuch/befehle/konsole_windows.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace fuhrlog {

namespace {

// So viel wartet hoechstens auf ein Zeilenende.
constexpr std::size_t kVorrat = 4096;
// Aeltere Konsolen nehmen je WriteConsoleW nicht beliebig viel (frueher 64 KB Puffer).
constexpr std::size_t kJeAufruf = 8192;

// Laenge der Folge, die mit diesem Byte beginnt; 0 fuer ein Folgebyte oder ein ungueltiges.
std::size_t folgenlaenge(unsigned char byte) {
    if (byte < 0x80) return 1;
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 0;
}

// Wie weit der Text ganze Zeichen enthaelt: eine am Ende angefangene Folge bleibt aussen vor.
// Ungueltiges zaehlt als ganz, es wird U+FFFD.
std::size_t ganzeZeichenBis(std::string_view text) {
    const std::size_t weitesterAnfang = text.size() > 3 ? text.size() - 3 : 0;
    for (std::size_t i = text.size(); i > weitesterAnfang; --i) {
        const std::size_t laenge = folgenlaenge(static_cast<unsigned char>(text[i - 1]));
        if (laenge == 0) continue;
        return i - 1 + laenge > text.size() ? i - 1 : text.size();
    }
    return text.size();
}

// Ohne MB_ERR_INVALID_CHARS: auf dem Bildschirm ist U+FFFD besser als eine fehlende Zeile.
std::wstring alsBildschirmtext(std::string_view text) {
    std::wstring breit;
    if (text.empty()) return breit;
    const int laenge = static_cast<int>(text.size());
    const int noetig = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), laenge, nullptr, 0);
    if (noetig <= 0) return breit;
    breit.resize(static_cast<std::size_t>(noetig));
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), laenge, breit.data(), noetig);
    return breit;
}

class KonsolenPuffer final : public std::streambuf {
  public:
    KonsolenPuffer(HANDLE konsole, KonsoleSchreiben schreiben)
        : konsole_(konsole), schreiben_(schreiben) {}

    // Was am Ende noch aussteht, auch eine angefangene Folge, geht als letzte Zeile hinaus.
    ~KonsolenPuffer() override {
        if (!kaputt_) ausgeben(vorrat_.size());
    }

  protected:
    int_type overflow(int_type zeichen) override {
        if (traits_type::eq_int_type(zeichen, traits_type::eof())) {
            return sync() == 0 ? traits_type::not_eof(zeichen) : traits_type::eof();
        }
        const char c = traits_type::to_char_type(zeichen);
        return xsputn(&c, 1) == 1 ? zeichen : traits_type::eof();
    }

    std::streamsize xsputn(const char* text, std::streamsize anzahl) override {
        if (kaputt_) return 0;
        vorrat_.append(text, static_cast<std::size_t>(anzahl));
        const std::size_t zeilenende = vorrat_.rfind('\n');
        if (zeilenende != std::string::npos && !ausgeben(zeilenende + 1)) return 0;
        while (vorrat_.size() >= kVorrat) {
            if (!ausgeben(ganzeZeichenBis(std::string_view(vorrat_).substr(0, kVorrat)))) return 0;
        }
        return anzahl;
    }

    int sync() override {
        if (kaputt_) return -1;
        return ausgeben(ganzeZeichenBis(vorrat_)) ? 0 : -1;
    }

  private:
    // Gibt die ersten bytes des Vorrats aus und nimmt sie heraus.
    bool ausgeben(std::size_t bytes) {
        const std::wstring breit = alsBildschirmtext(std::string_view(vorrat_).substr(0, bytes));
        vorrat_.erase(0, bytes);
        if (!zurKonsole(breit)) kaputt_ = true;
        return !kaputt_;
    }

    // WriteConsoleW darf weniger nehmen als angeboten; der Rest folgt im naechsten Aufruf.
    bool zurKonsole(std::wstring_view breit) {
        while (!breit.empty()) {
            DWORD geschrieben = 0;
            const auto anzahl = static_cast<DWORD>(std::min(breit.size(), kJeAufruf));
            if (!schreiben_(konsole_, breit.data(), anzahl, &geschrieben, nullptr)) return false;
            if (geschrieben == 0 || geschrieben > anzahl) return false;
            breit.remove_prefix(geschrieben);
        }
        return true;
    }

    HANDLE konsole_;
    KonsoleSchreiben schreiben_;
    std::string vorrat_;
    bool kaputt_ = false;
};

}  // namespace

std::unique_ptr<std::streambuf> konsolenPuffer(HANDLE konsole, KonsoleSchreiben schreiben) {
    return std::make_unique<KonsolenPuffer>(konsole, schreiben);
}

}  // namespace fuhrlog
