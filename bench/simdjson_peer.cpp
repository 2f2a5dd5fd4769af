/*
 * Counts the lines of a file in which simdjson finds "sid", "seq" and "art" with the expected
 * types. simdjsonJeZeile reads the file in pieces into the buffer from bodenPuffer, splits them at
 * line feeds and passes each line in place to kopfLesen. The parser is static and shared by all
 * calls, so calls must not overlap.
 */
#include "bench/simdjson_peer.h"

#include <simdjson.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "bench/boden.h"

namespace fuhrlog::bench {

namespace {

// simdjson may read this far past the end of its input, and kopfLesen passes false to switch off
// the copy that would otherwise provide the room.
static_assert(kBodenPolster >= simdjson::SIMDJSON_PADDING);

bool kopfLesen(simdjson::dom::parser& parser, const char* zeile, std::size_t laenge) {
    // Hinter jeder Zeile stehen im Puffer noch genug lesbare Bytes: kein Umkopieren.
    simdjson::dom::element objekt;
    if (parser.parse(reinterpret_cast<const std::uint8_t*>(zeile), laenge, false).get(objekt))
        return false;
    std::string_view sid;
    std::string_view art;
    std::uint64_t seq = 0;
    return !objekt["sid"].get(sid) && !objekt["seq"].get(seq) && !objekt["art"].get(art);
}

}  // namespace

bool simdjsonJeZeile(const std::string& pfad, std::uint64_t& zeilen) {
    std::FILE* datei = std::fopen(pfad.c_str(), "rb");
    if (datei == nullptr) return false;
    static simdjson::dom::parser parser;
    char* const puffer = bodenPuffer();
    zeilen = 0;
    // Der Anfang einer Zeile, die ueber das Stueck reicht, wandert an den Pufferanfang.
    std::size_t uebertrag = 0;
    for (;;) {
        const std::size_t gelesen =
            std::fread(puffer + uebertrag, 1, kBodenStueck - uebertrag, datei);
        const char* lauf = puffer;
        const char* const ende = puffer + uebertrag + gelesen;
        while (const auto* lf = static_cast<const char*>(
                   std::memchr(lauf, '\n', static_cast<std::size_t>(ende - lauf)))) {
            if (kopfLesen(parser, lauf, static_cast<std::size_t>(lf - lauf))) ++zeilen;
            lauf = lf + 1;
        }
        // A short read means end of file or a read error, which ferror tells apart below. Bytes
        // after the last line feed are not counted.
        if (gelesen < kBodenStueck - uebertrag) break;
        uebertrag = static_cast<std::size_t>(ende - lauf);
        if (uebertrag == kBodenStueck) break;  // eine Zeile laenger als ein Stueck
        // Source and target can overlap when the carried part is long, hence memmove and not
        // memcpy.
        std::memmove(puffer, lauf, uebertrag);
    }
    const bool gut = std::ferror(datei) == 0;
    std::fclose(datei);
    return gut;
}

}  // namespace fuhrlog::bench
