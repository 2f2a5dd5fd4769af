/*
 * Gives a test its own folder on disk, plus helpers that read or write a whole file. A name is
 * built first, the constructor creates that folder, and the destructor removes it with its
 * contents. Names and paths arrive as UTF-8 text and become filesystem paths just before use.
 */
#include "tests/hilfen/tempordner.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "protokoll/pfad_utf8.h"

namespace fuhrlog::test {

namespace {

std::filesystem::path neuerName() {
    static std::atomic<unsigned> zaehler{0};
    const auto jetzt = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream name;
    // The counter keeps two folders apart when the clock reads the same twice.
    name << "fuhrlog-test-" << jetzt << "-" << zaehler++;
    return std::filesystem::temp_directory_path() / name.str();
}

}  // namespace

TempOrdner::TempOrdner() : pfad_(neuerName()) {
    std::filesystem::create_directories(pfad_);
}

TempOrdner::~TempOrdner() {
    // With an error_code a failed removal is dropped instead of thrown out of the destructor.
    std::error_code ignoriert;
    std::filesystem::remove_all(pfad_, ignoriert);
}

std::string TempOrdner::unter(std::string_view name) const {
    return utf8AusPfad(pfad_ / pfadAusUtf8(name));
}

std::string dateiLesen(const std::string& pfad) {
    std::ifstream datei(pfadAusUtf8(pfad), std::ios::binary);
    if (!datei) throw std::runtime_error("nicht lesbar: " + pfad);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

void dateiSchreiben(const std::string& pfad, std::string_view inhalt) {
    std::ofstream datei(pfadAusUtf8(pfad), std::ios::binary | std::ios::trunc);
    datei.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    if (!datei) throw std::runtime_error("nicht schreibbar: " + pfad);
}

}  // namespace fuhrlog::test
