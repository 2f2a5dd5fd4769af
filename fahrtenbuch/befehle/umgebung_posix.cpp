
/*
 * Arguments and paths pass through byte for byte, and the console needs no setup here.
 */
#include "fahrtenbuch/befehle/umgebung.h"

namespace fuhrlog {

void konsoleEinrichten() {}

std::vector<std::string> argumenteLesen(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::FILE* zumSchreibenOeffnen(const std::string& pfad) {
    // The e requests close-on-exec, keeping the file out of programs started later.
    return std::fopen(pfad.c_str(), "wbe");
}

}  // namespace fuhrlog
