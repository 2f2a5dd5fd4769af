// Spielt Dateien und Ordner voller Eingaben durch ein Fuzz-Ziel, ohne libFuzzer. Ohne eine
// einzige Eingabe scheitert es, damit ein leerer oder verlegter Korpus nicht als bestanden gilt.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Only declared here; the definition comes from whichever fuzz target is linked in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse);

namespace {

// Takes only regular files directly inside a folder; subfolders are not entered. A path that is
// neither a folder nor a regular file gives an empty list.
std::vector<std::filesystem::path> eingaben(const std::filesystem::path& ort) {
    std::vector<std::filesystem::path> liste;
    if (std::filesystem::is_directory(ort)) {
        for (const auto& eintrag : std::filesystem::directory_iterator(ort)) {
            if (eintrag.is_regular_file()) liste.push_back(eintrag.path());
        }
        // The directory iterator promises no order; sorting keeps the replay sequence the same
        // between runs.
        std::sort(liste.begin(), liste.end());
    } else if (std::filesystem::is_regular_file(ort)) {
        liste.push_back(ort);
    }
    return liste;
}

bool abspielen(const std::filesystem::path& datei) {
    std::ifstream strom(datei, std::ios::binary);
    if (!strom) return false;
    const std::string inhalt{std::istreambuf_iterator<char>(strom),
                             std::istreambuf_iterator<char>()};
    // The return value is not needed: a broken promise in the target aborts the process, so coming
    // back means the input passed.
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inhalt.data()), inhalt.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t gespielt = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& datei : eingaben(argv[i])) {
            if (!abspielen(datei)) {
                std::fprintf(stderr, "nicht lesbar: %s\n", datei.string().c_str());
                return 1;
            }
            ++gespielt;
        }
    }
    std::printf("%zu Eingaben abgespielt\n", gespielt);
    // The count spans all arguments, so an empty folder passes if another argument supplied an
    // input.
    return gespielt == 0 ? 1 : 0;
}
