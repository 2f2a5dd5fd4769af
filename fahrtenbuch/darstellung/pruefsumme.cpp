/*
 * Computes SHA-256 digests of bytes in memory and writes them as Base64 text. sha256 hands the
 * input to block in pieces of 64 bytes, each of which is folded into the same eight state words,
 * and finishes with the padded tail. skriptPruefsumme chains sha256 and base64 and adds the
 * prefix. Nothing is kept between calls.
 */
#include "fahrtenbuch/darstellung/pruefsumme.h"

#include <algorithm>

namespace fuhrlog {

namespace {

// One constant per round, taken in this order; a single changed digit gives a different digest,
// and the browser would then refuse the script.
constexpr std::uint32_t kRunden[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, as a shift by 32 is undefined for a 32-bit value; the calls here
// use 2 to 25.
constexpr std::uint32_t drehen(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Reads exactly 64 bytes from b and updates h in place, so the blocks must come in the order of
// the input.
void block(std::array<std::uint32_t, 8>& h, const std::uint8_t* b) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
        // The first byte is the highest on every machine. The cast comes before the shift because
        // a byte from 0x80 up, promoted to int, would not fit after a shift by 24.
        w[i] = static_cast<std::uint32_t>(b[4 * i]) << 24 |
               static_cast<std::uint32_t>(b[4 * i + 1]) << 16 |
               static_cast<std::uint32_t>(b[4 * i + 2]) << 8 | b[4 * i + 3];
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = drehen(w[i - 15], 7) ^ drehen(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = drehen(w[i - 2], 17) ^ drehen(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], bb = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = drehen(e, 6) ^ drehen(e, 11) ^ drehen(e, 25);
        const std::uint32_t wahl = (e & f) ^ (~e & g);
        const std::uint32_t t1 = hh + s1 + wahl + kRunden[i] + w[i];
        const std::uint32_t s0 = drehen(a, 2) ^ drehen(a, 13) ^ drehen(a, 22);
        const std::uint32_t mehrheit = (a & bb) ^ (a & c) ^ (bb & c);
        // The values move on from back to front, so each is copied before it is overwritten; e = d
        // + t1 has to stand before d = c.
        hh = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = bb;
        bb = a;
        a = t1 + s0 + mehrheit;
    }
    h[0] += a;
    h[1] += bb;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
}

}  // namespace

std::array<std::uint8_t, 32> sha256(std::string_view daten) {
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(daten.data());
    std::size_t voll = daten.size() / 64;
    for (std::size_t i = 0; i < voll; ++i) block(h, bytes + 64 * i);
    // Rest, die 1 dahinter und die Laenge in Bits; passt die Laenge nicht mehr, zwei Bloecke.
    std::uint8_t ende[128] = {};
    // Between 0 and 63 bytes are left. Empty input has no full block and still gets one padded
    // block.
    const std::size_t rest = daten.size() - 64 * voll;
    for (std::size_t i = 0; i < rest; ++i) ende[i] = bytes[64 * voll + i];
    ende[rest] = 0x80;
    // The marker byte and eight length bytes must fit behind the rest: 55 + 1 + 8 = 64 fills one
    // block exactly, 56 needs a second.
    const std::size_t endLaenge = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(daten.size()) * 8;
    for (std::size_t i = 0; i < 8; ++i) {
        ende[endLaenge - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    for (std::size_t i = 0; i < endLaenge; i += 64) block(h, ende + i);
    std::array<std::uint8_t, 32> summe{};
    for (std::size_t i = 0; i < 32; ++i) {
        // Four bytes per state word, highest first: byte 5 is h[1] >> 16.
        summe[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    }
    return summe;
}

std::string base64(std::string_view bytes) {
    static constexpr char kZeichen[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t wert = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // The cast to an unsigned byte keeps values from 0x80 up from spreading sign bits over
            // the others. Missing bytes at the end count as zero.
            wert = wert << 8 | (j < n ? static_cast<std::uint8_t>(bytes[i + j]) : 0u);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // n bytes need n + 1 characters. The 32 bytes of a digest end in a group of two, so
            // the text is 44 characters long with one "=" at the end.
            text += j <= n ? kZeichen[(wert >> (18 - 6 * j)) & 0x3f] : '=';
        }
    }
    return text;
}

std::string skriptPruefsumme(std::string_view skript) {
    const std::array<std::uint8_t, 32> summe = sha256(skript);
    return "sha256-" +
           base64(std::string_view(reinterpret_cast<const char*>(summe.data()), summe.size()));
}

}  // namespace fuhrlog
