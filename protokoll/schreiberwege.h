// Was die beiden Pruefungen einer Zeile des Schreibers teilen: feste Texte in Woertern
// vergleichen, UTF-8 pruefen, wo es noetig ist, und der Weg Text fuer Text. Nur fuer protokoll/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "protokoll/jsontext.h"
#include "protokoll/zeilenwege.h"

namespace fuhrlog::schreiber {

// Die Bytes vor und hinter der Stromkennung; dazwischen steht sie, ohne Maskierung.
inline constexpr std::string_view kVorDerKennung = "{\"v\":1,\"sid\":\"";
inline constexpr std::string_view kNachDerKennung = "\",\"seq\":";

inline std::uint64_t wortLaden(const char* stelle) {
    std::uint64_t wort = 0;
    std::memcpy(&wort, stelle, sizeof wort);
    return wort;
}

inline std::uint32_t halbwortLaden(const char* stelle) {
    std::uint32_t wort = 0;
    std::memcpy(&wort, stelle, sizeof wort);
    return wort;
}

// Gleich einem festen Text von N Bytes, in Woertern statt eines Aufrufs von memcmp; fuer N
// ab 4 ueberlappt das letzte Wort das vorletzte.
template <std::size_t N>
inline bool gleichFest(const char* stelle, const char (&text)[N]) {
    constexpr std::size_t laenge = N - 1;
    if constexpr (laenge >= 8) {
        for (std::size_t i = 0; i + 8 <= laenge; i += 8) {
            if (wortLaden(stelle + i) != wortLaden(text + i)) return false;
        }
        return laenge % 8 == 0 || wortLaden(stelle + laenge - 8) == wortLaden(text + laenge - 8);
    } else if constexpr (laenge >= 4) {
        return halbwortLaden(stelle) == halbwortLaden(text) &&
               halbwortLaden(stelle + laenge - 4) == halbwortLaden(text + laenge - 4);
    } else {
        return std::memcmp(stelle, text, laenge) == 0;
    }
}

// Gleich einem Text, dessen Laenge erst zur Laufzeit feststeht (mindestens 8 Bytes).
inline bool gleichLaufend(const char* stelle, std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        if (wortLaden(stelle + i) != wortLaden(text.data() + i)) return false;
    }
    return i == text.size() ||
           wortLaden(stelle + text.size() - 8) == wortLaden(text.data() + text.size() - 8);
}

// Wohlgeformtes UTF-8 ab dem ersten Byte ab 0x80; zweibytige Folgen (Umlaute, Kyrillisch) ohne
// Aufruf, alle anderen nach der Tabelle.
inline bool utf8Gueltig(const char* lauf, const char* ende) {
    while (lauf != ende) {
        const auto erstes = static_cast<unsigned char>(*lauf);
        if (erstes < 0x80) {
            ++lauf;
        } else if (erstes >= 0xc2 && erstes <= 0xdf && ende - lauf >= 2 &&
                   (static_cast<unsigned char>(lauf[1]) & 0xc0) == 0x80) {
            lauf += 2;
        } else {
            const std::size_t laenge =
                utf8Folge(std::string_view(lauf, static_cast<std::size_t>(ende - lauf)), 0);
            if (laenge == 0) return false;
            lauf += laenge;
        }
    }
    return true;
}

// Die Werte einer Zeile, wie der Blick sie sieht: Texte roh, Zahlen als Vorzeichen und Betrag.
// Ohne Vorgaben: der Blick schreibt jeden Wert, bevor er gilt, und ein Nullen der ganzen
// Struktur kostete je Zeile so viel wie das Fuellen der Felder.
struct Rohtext {
    std::string_view roh;
    // Mit Maskierungen von maskieren; sonst ist roh schon der Text.
    bool maskiert;
};
struct Ganzzahl {
    bool negativ;
    std::uint64_t betrag;
};
struct Rohwerte {
    Rohtext zeit, von, nach, ladung, karte;
    Ganzzahl masseKg, fahrzeitMinuten, erloesCents;
    double streckeKm, schadenProzent;
};

// Text fuer Text, mit Maskierungen und bis ans Ende des Stuecks; die Zusage von
// schreiberzeilePruefen. Nur mit kWerte kommen die Werte nach werte (dann nicht nullptr); der
// Blick ohne Beobachter spart sie sich.
template <bool kWerte>
bool schrittweisePruefen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                         Schreiberkopf& kopf, const char*& zeilenvorschub, Rohwerte* werte);

// Derselbe Blick, der ausser dem Kopf nur die Zeit herausgibt.
bool zeitPruefen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                 Schreiberkopf& kopf, const char*& zeilenvorschub, Rohtext& zeit);

// Hebt die Maskierungen auf, die der Blick zulaesst; haengt an ziel an.
void entmaskieren(std::string_view roh, std::string& ziel);

}  // namespace fuhrlog::schreiber
