
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "fahrtenbuch/befehle/ein_ausgabe.h"

namespace fuhrlog {

void konsoleEinrichten() {}

bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente, std::string&) {
    argumente.assign(argv, argv + argc);
    return true;
}

std::FILE* zumSchreibenOeffnen(const std::string& pfad) {
    const int nummer = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (nummer < 0) return nullptr;
    std::FILE* datei = ::fdopen(nummer, "wb");
    if (datei == nullptr) ::close(nummer);
    return datei;
}

bool ausgabeAbschliessen(std::FILE* datei) {
    bool gelungen = std::fflush(datei) == 0;
    struct stat info {};
    const int nummer = ::fileno(datei);
    // Eine Pipe oder ein Geraet hat nichts abzuschneiden. Gekuerzt wird auf das, was wirklich
    // geschrieben ist, auch wenn das Leeren des Puffers scheiterte: lieber kurz als gemischt.
    if (::fstat(nummer, &info) == 0 && S_ISREG(info.st_mode)) {
        const off_t ende = ::lseek(nummer, 0, SEEK_CUR);
        gelungen = ende >= 0 && ::ftruncate(nummer, ende) == 0 && gelungen;
    }
    return std::fclose(datei) == 0 && gelungen;
}

bool dieselbeDatei(const std::string& a, const std::string& b) {
    struct stat ersteDatei {};
    struct stat zweiteDatei {};
    if (::stat(a.c_str(), &ersteDatei) != 0 || ::stat(b.c_str(), &zweiteDatei) != 0) return false;
    return ersteDatei.st_dev == zweiteDatei.st_dev && ersteDatei.st_ino == zweiteDatei.st_ino;
}

}  // namespace fuhrlog
