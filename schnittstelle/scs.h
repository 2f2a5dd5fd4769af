// Was das Plug-in von der C-Schnittstelle des Telemetrie-SDK der Spiele benutzt, selbst
// deklariert nach deren Speicherbild (natuerliche 64-Bit-Ausrichtung). Der Wiedergabe-Wirt
// spricht dieselben Strukturen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuhrlog::scs {

using Ergebnis = std::int32_t;
inline constexpr Ergebnis kErfolg = 0;
inline constexpr Ergebnis kNichtUnterstuetzt = -1;
inline constexpr Ergebnis kAllgemeinerFehler = -7;

// Fassungen: oben die Hauptfassung, unten die Unterfassung.
inline constexpr std::uint32_t fassung(std::uint32_t haupt, std::uint32_t unter) {
    return (haupt << 16) | unter;
}
inline constexpr std::uint32_t kTelemetrie100 = fassung(1, 0);
inline constexpr std::uint32_t kTelemetrie101 = fassung(1, 1);

using LogTyp = std::int32_t;
inline constexpr LogTyp kLogNachricht = 0;
inline constexpr LogTyp kLogFehler = 2;

using EreignisId = std::uint32_t;
inline constexpr EreignisId kEreignisKonfiguration = 5;
inline constexpr EreignisId kEreignisSpielgeschehen = 6;

using LogFunktion = void (*)(LogTyp typ, const char* text);
using EreignisRueckruf = void (*)(EreignisId ereignis, const void* info, void* kontext);
using AnmeldeFunktion = Ergebnis (*)(EreignisId ereignis, EreignisRueckruf rueckruf, void* kontext);
using AbmeldeFunktion = Ergebnis (*)(EreignisId ereignis);

// Der Anfang des Init-Satzes; was danach folgt, liest das Plug-in nicht.
struct InitSatz {
    const char* spielName;
    const char* spielId;
    std::uint32_t spielFassung;
    LogFunktion log;
    AnmeldeFunktion anmelden;
    AbmeldeFunktion abmelden;
};

inline constexpr std::uint32_t kKeinIndex = 0xFFFFFFFFu;

enum WertTyp : std::uint32_t {
    kTypBool = 1,
    kTypS32 = 2,
    kTypU32 = 3,
    kTypU64 = 4,
    kTypFloat = 5,
    kTypDouble = 6,
    kTypText = 12,
    kTypS64 = 13,
};

// 40 Byte Platz: das SDK kennt auch Vektoren und Lagen, die hier nicht gelesen werden.
union WertDaten {
    std::uint8_t wahr;
    std::int32_t s32;
    std::uint32_t u32;
    std::uint64_t u64;
    float f;
    double d;
    const char* text;
    std::int64_t s64;
    unsigned char roh[40];
};

// Typ und Daten; die Daten beginnen 8 Byte nach dem Typ.
struct Wert {
    std::uint32_t typ;
    WertDaten daten;
};

struct BenannterWert {
    const char* name;  // nullptr beendet die Liste
    std::uint32_t index;
    Wert wert;
};

// Fuer Konfiguration (id = Konfigurationsname) und Spielgeschehen (id = Ereignisname).
struct EreignisInfo {
    const char* id;
    const BenannterWert* attribute;  // nullptr ist eine leere Liste
};

static_assert(offsetof(InitSatz, spielName) == 0);
static_assert(offsetof(InitSatz, spielId) == 8);
static_assert(offsetof(InitSatz, spielFassung) == 16);
static_assert(offsetof(InitSatz, log) == 24);
static_assert(offsetof(InitSatz, anmelden) == 32);
static_assert(offsetof(InitSatz, abmelden) == 40);
static_assert(offsetof(EreignisInfo, id) == 0);
static_assert(offsetof(EreignisInfo, attribute) == 8);
static_assert(sizeof(WertDaten) == 40);
static_assert(offsetof(BenannterWert, name) == 0);
static_assert(offsetof(BenannterWert, index) == 8);
static_assert(offsetof(Wert, daten) == 8);
static_assert(offsetof(BenannterWert, wert) + offsetof(Wert, typ) == 16);
static_assert(offsetof(BenannterWert, wert) + offsetof(Wert, daten) == 24);
static_assert(sizeof(BenannterWert) == 64);

}  // namespace fuhrlog::scs

// Die beiden Einstiegspunkte, die der Wirt sucht.
extern "C" {
fuhrlog::scs::Ergebnis scs_telemetry_init(std::uint32_t fassung, const void* initSatz) noexcept;
void scs_telemetry_shutdown() noexcept;
}
