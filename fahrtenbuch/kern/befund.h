// Warum eine abgelehnte Datei abgelehnt wird, aus ihren Bytes: die Zeile und die Stelle, ein
// Verdacht auf eine andere Kodierung und zwei aneinandergehaengte Fahrtenbuecher.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

enum class Kodierung {
    // Byte-Order-Mark FF FE oder FE FF am Anfang, oder jedes zweite Byte NUL.
    utf16,
    // Bytes, die kein UTF-8 sind, aber jedes ein Zeichen von Windows-1252 (ANSI).
    windows1252,
    // Bytes, die kein UTF-8 sind, auch nicht alle Windows-1252.
    keinUtf8,
};

struct KodierungsHinweis {
    Kodierung art = Kodierung::keinUtf8;
    bool bom = false;
    // Das erste Byte, das nicht UTF-8 ist (bei UTF-16: 0).
    std::size_t versatz = 0;
    unsigned char byte = 0;
    // Dasselbe Byte als Windows-1252 gelesen, in UTF-8; leer, wo Windows-1252 es nicht kennt.
    std::string alsWindows1252;
    // Wie viele Bytes der Datei kein UTF-8 sind.
    std::size_t anzahl = 0;
};

// Ab der abgelehnten Zeile liest sich der Rest als eigener Strom: eine andere Kennung, oder
// dieselbe mit einer Nummer, die wieder bei 1 beginnt.
struct ZweiterStrom {
    std::size_t zeile = 0;
    std::size_t versatz = 0;
    std::string ersteKennung;
    std::size_t ersteDatensaetze = 0;
    std::string zweiteKennung;
    std::size_t zweiteDatensaetze = 0;
    std::uint64_t zweiteErsteNummer = 0;
    // false: auch der zweite Teil wird irgendwo abgelehnt; gezaehlt ist bis dorthin.
    bool zweiterBrauchbar = false;
};

// So viele Bytes der abgelehnten Zeile vor und hinter der Stelle liest der Befund.
inline constexpr std::size_t kBefundFenster = 512;

struct Befund {
    // Ein Stueck der abgelehnten Zeile um die Stelle, ohne Zeilenvorschub; vorn und hinten
    // gekuerzt, wo die Zeile weitergeht. stelleInZeile zaehlt ab dem Anfang dieses Stuecks.
    std::string zeile;
    bool vornGekuerzt = false;
    bool hintenGekuerzt = false;
    std::size_t stelleInZeile = 0;
    std::optional<KodierungsHinweis> kodierung;
    std::optional<ZweiterStrom> zweiterStrom;
};

// Nur fuer eine abgelehnte Lesung; liest die Bytes dazu stueckweise noch einmal, sieht sie aber
// nicht noch einmal als JSON an.
Befund befundErheben(const Lesefunktion& lesen, const Lesung& lesung);
Befund befundErheben(std::string_view inhalt, const Lesung& lesung);

// Laenge der gueltigen UTF-8-Folge ab text[stelle], 0 wenn dort keine beginnt.
std::size_t utf8Laenge(std::string_view text, std::size_t stelle);

// UTF-16 ohne BOM: in der einen Haelfte der Stellen (vom Anfang) fast nur NUL, in der anderen
// fast keins.
bool siehtNachUtf16Aus(std::string_view inhalt);

// Ein Byte ab 0x80 als Zeichen von Windows-1252, in UTF-8; leer fuer die fuenf unbelegten.
std::string windows1252Zeichen(unsigned char byte);

}  // namespace fuhrlog
