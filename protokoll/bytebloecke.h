// Sechzehn Bytes auf einmal ansehen: mit SSE2 (auf x86-64 immer da, unter Linux wie Windows) in
// wenigen Befehlen, sonst Byte fuer Byte. Nur fuer die Pruefung der Zeilen des Schreibers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fuhrlog::bloecke {

inline constexpr std::size_t kBlock = 16;

// Je Byte ein Bit, das niedrigste fuer das erste: besondere fuer '"', '\\' und alles unter
// 0x20, hoch fuer jedes Byte ab 0x80, davon fuehrend fuer 0xc2 bis 0xdf (Anfang einer
// zweibytigen UTF-8-Folge) und folge fuer 0x80 bis 0xbf.
struct Masken {
    std::uint32_t besondere;
    std::uint32_t hoch;
    std::uint32_t fuehrend;
    std::uint32_t folge;
};

#if defined(__SSE2__)

inline Masken ansehen(const char* stelle) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stelle));
    const __m128i anf = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
    const __m128i rueck = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
    // Ohne Vorzeichen: max(b, 0x1f) == 0x1f genau fuer b <= 0x1f.
    const __m128i steuer =
        _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(0x1f)), _mm_set1_epi8(0x1f));
    const __m128i alle = _mm_or_si128(_mm_or_si128(anf, rueck), steuer);
    // Mit Vorzeichen: 0x80 bis 0xbf sind -128 bis -65, 0xc2 bis 0xdf sind -62 bis -33.
    const __m128i folge = _mm_cmplt_epi8(bytes, _mm_set1_epi8(-64));
    const __m128i fuehrend = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-63)),
                                           _mm_cmplt_epi8(bytes, _mm_set1_epi8(-32)));
    const auto bits = [](__m128i maske) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(maske));
    };
    return {bits(alle), bits(bytes), bits(fuehrend), bits(folge)};
}

#else

inline Masken ansehen(const char* stelle) {
    Masken masken{0, 0, 0, 0};
    for (std::size_t i = 0; i < kBlock; ++i) {
        const auto byte = static_cast<unsigned char>(stelle[i]);
        if (byte < 0x20 || byte == '"' || byte == '\\') masken.besondere |= 1u << i;
        if (byte >= 0x80) masken.hoch |= 1u << i;
        if (byte >= 0xc2 && byte <= 0xdf) masken.fuehrend |= 1u << i;
        if (byte >= 0x80 && byte <= 0xbf) masken.folge |= 1u << i;
    }
    return masken;
}

#endif

}  // namespace fuhrlog::bloecke
