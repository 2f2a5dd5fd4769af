/*
 * Keeps the generated logbooks of one run in a temporary directory and restores their torn
 * remainder between measurements. The directory appears on first use of messOrdner() and goes when
 * that static object is destroyed at program exit. vorlage() builds each size once and remembers
 * its content, against which the two functions for the remainder check and repair the file.
 */
#include "bench/messordner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace fuhrlog::bench {

namespace {

std::filesystem::path neuerOrdner() {
    std::string muster = (std::filesystem::temp_directory_path() / "fuhrlog-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so muster holds the real name afterwards.
    if (::mkdtemp(muster.data()) == nullptr) throw std::runtime_error("kein Messordner: " + muster);
    return muster;
}

}  // namespace

MessOrdner::MessOrdner() : pfad_(neuerOrdner()) {}

MessOrdner::~MessOrdner() {
    // The overload with an error code does not throw on file system errors, which a destructor
    // must not let out.
    std::error_code ignoriert;
    std::filesystem::remove_all(pfad_, ignoriert);
}

MessOrdner& messOrdner() {
    static MessOrdner ordner;
    return ordner;
}

const Vorlage& vorlage(std::uint64_t anzahl) {
    static std::map<std::uint64_t, Vorlage> vorlagen;
    const auto gefunden = vorlagen.find(anzahl);
    // References handed out earlier stay valid, since std::map does not move its elements when it
    // grows.
    if (gefunden != vorlagen.end()) return gefunden->second;
    Vorlage neu;
    neu.benutzer = messOrdner().unter("benutzer-" + std::to_string(anzahl));
    const std::filesystem::path ordner = std::filesystem::path(neu.benutzer) / ".fuhrlog" / "spiel";
    std::filesystem::create_directories(ordner);
    neu.pfad = (ordner / "ets2.jsonl").string();
    std::string fehler;
    if (!fahrtenbuchErzeugen(neu.pfad, anzahl, kSaat, neu.inhalt, fehler)) {
        throw std::runtime_error(fehler);
    }
    return vorlagen.emplace(anzahl, std::move(neu)).first->second;
}

bool restWiederherstellen(const Vorlage& vorlage) {
    std::error_code code;
    const auto groesse = std::filesystem::file_size(vorlage.pfad, code);
    if (code) return false;
    // The length alone tells the state: remainder present, cut off, or neither, and then nothing
    // is appended.
    if (groesse == vorlage.inhalt.vollstaendigeLaenge + vorlage.inhalt.rest.size()) return true;
    if (groesse != vorlage.inhalt.vollstaendigeLaenge) return false;
    std::FILE* datei = std::fopen(vorlage.pfad.c_str(), "ab");
    if (datei == nullptr) return false;
    const auto& rest = vorlage.inhalt.rest;
    const bool geschrieben = std::fwrite(rest.data(), 1, rest.size(), datei) == rest.size() &&
                             std::fflush(datei) == 0 && ::fsync(::fileno(datei)) == 0;
    // fclose stands first so that the file is closed even after a failed write.
    return std::fclose(datei) == 0 && geschrieben;
}

bool restErneuern(const Vorlage& vorlage) {
    std::error_code code;
    // Without the cut, restWiederherstellen() would find the full length and return without
    // writing anything.
    std::filesystem::resize_file(vorlage.pfad, vorlage.inhalt.vollstaendigeLaenge, code);
    return !code && restWiederherstellen(vorlage);
}

}  // namespace fuhrlog::bench
