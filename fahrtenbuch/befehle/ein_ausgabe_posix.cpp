
#include <sys/stat.h>

#include "fahrtenbuch/befehle/ein_ausgabe.h"

namespace fuhrlog {

void konsoleEinrichten() {}

bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente, std::string&) {
    argumente.assign(argv, argv + argc);
    return true;
}

std::FILE* zumSchreibenOeffnen(const std::string& pfad) {
    return std::fopen(pfad.c_str(), "wbe");
}

bool dieselbeDatei(const std::string& a, const std::string& b) {
    struct stat ersteDatei {};
    struct stat zweiteDatei {};
    if (::stat(a.c_str(), &ersteDatei) != 0 || ::stat(b.c_str(), &zweiteDatei) != 0) return false;
    return ersteDatei.st_dev == zweiteDatei.st_dev && ersteDatei.st_ino == zweiteDatei.st_ino;
}

}  // namespace fuhrlog
