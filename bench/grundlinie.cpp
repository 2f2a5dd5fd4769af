/*
 * Reads whole files and writes single lines with little more than the bare system calls, as a
 * yardstick for the log. lesenUndParsen and dateiInhalt both load through ganzeDatei, and
 * zeilenParsen walks the loaded bytes line by line. RohesSchreiben holds its file open from
 * construction to destruction.
 */
#include "bench/grundlinie.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

namespace fuhrlog::bench {

namespace {

// Ein einziges fread in einen nicht vorbelegten Puffer: weniger kann Lesen nicht kosten.
bool ganzeDatei(const std::string& pfad, std::unique_ptr<char[]>& inhalt, std::size_t& laenge) {
    std::FILE* datei = std::fopen(pfad.c_str(), "rb");
    if (datei == nullptr) return false;
    struct stat info {};
    bool gelesen = ::fstat(::fileno(datei), &info) == 0 && info.st_size >= 0;
    if (gelesen) {
        laenge = static_cast<std::size_t>(info.st_size);
        inhalt = std::make_unique_for_overwrite<char[]>(laenge);
        gelesen = std::fread(inhalt.get(), 1, laenge, datei) == laenge;
    }
    std::fclose(datei);
    return gelesen;
}

}  // namespace

std::uint64_t zeilenParsen(std::string_view inhalt) {
    std::uint64_t zeilen = 0;
    const char* anfang = inhalt.data();
    const char* const ende = anfang + inhalt.size();
    while (anfang < ende) {
        const auto* zeilenende = static_cast<const char*>(
            std::memchr(anfang, '\n', static_cast<std::size_t>(ende - anfang)));
        if (zeilenende == nullptr) break;
        // Exceptions are off, so broken JSON yields a discarded value, which is not an object:
        // three lines holding {}, [1] and {x count as 1.
        const nlohmann::json wert =
            nlohmann::json::parse(anfang, zeilenende, nullptr, false, false);
        if (wert.is_object()) ++zeilen;
        anfang = zeilenende + 1;
    }
    return zeilen;
}

std::string dateiInhalt(const std::string& pfad) {
    std::unique_ptr<char[]> inhalt;
    std::size_t laenge = 0;
    // An empty file loads successfully with length 0, so the caller cannot tell it from an
    // unreadable one.
    if (!ganzeDatei(pfad, inhalt, laenge)) return {};
    return std::string(inhalt.get(), laenge);
}

bool lesenUndParsen(const std::string& pfad, std::uint64_t& zeilen) {
    std::unique_ptr<char[]> inhalt;
    std::size_t laenge = 0;
    if (!ganzeDatei(pfad, inhalt, laenge)) return false;
    zeilen = zeilenParsen(std::string_view(inhalt.get(), laenge));
    return true;
}

RohesSchreiben::RohesSchreiben(const std::string& pfad) : datei_(std::fopen(pfad.c_str(), "ab")) {}

RohesSchreiben::~RohesSchreiben() {
    if (datei_ != nullptr) std::fclose(datei_);
}

bool RohesSchreiben::schreiben(std::string_view zeile) {
    // The order matters: fwrite fills the stdio buffer, fflush hands it to the kernel, and only
    // then can fsync force it to the disk. Call only while offen() is true.
    return std::fwrite(zeile.data(), 1, zeile.size(), datei_) == zeile.size() &&
           std::fflush(datei_) == 0 && ::fsync(::fileno(datei_)) == 0;
}

}  // namespace fuhrlog::bench
