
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

}  // namespace fuhrlog
