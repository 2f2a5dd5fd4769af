#include "tests/hilfen/tempordner.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fuhrlog::test {

namespace {

std::filesystem::path neuerName() {
    static std::atomic<unsigned> zaehler{0};
    const auto jetzt = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream name;
    name << "fuhrlog-test-" << jetzt << "-" << zaehler++;
    return std::filesystem::temp_directory_path() / name.str();
}

}  // namespace

TempOrdner::TempOrdner() : pfad_(neuerName()) {
    std::filesystem::create_directories(pfad_);
}

TempOrdner::~TempOrdner() {
    std::error_code ignoriert;
    std::filesystem::remove_all(pfad_, ignoriert);
}

std::string TempOrdner::unter(std::string_view name) const {
    return alsUtf8(pfad_ / utf8Pfad(name));
}

std::filesystem::path utf8Pfad(std::string_view pfad) {
    return std::filesystem::path(std::u8string(pfad.begin(), pfad.end()));
}

std::string alsUtf8(const std::filesystem::path& pfad) {
    const std::u8string text = pfad.u8string();
    return std::string(text.begin(), text.end());
}

std::string dateiLesen(const std::string& pfad) {
    std::ifstream datei(utf8Pfad(pfad), std::ios::binary);
    if (!datei) throw std::runtime_error("nicht lesbar: " + pfad);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

void dateiSchreiben(const std::string& pfad, std::string_view inhalt) {
    std::ofstream datei(utf8Pfad(pfad), std::ios::binary | std::ios::trunc);
    datei.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    if (!datei) throw std::runtime_error("nicht schreibbar: " + pfad);
}

}  // namespace fuhrlog::test
