/*
 * Leaves deletion on close and the null result to std::tmpfile.
 */
#include <cstdio>

#include "fahrtenbuch/befehle/zwischenablage.h"

namespace fuhrlog {

std::FILE* zwischendateiOeffnen() {
    return std::tmpfile();
}

}  // namespace fuhrlog
