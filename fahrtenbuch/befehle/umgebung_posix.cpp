
#include "fahrtenbuch/befehle/umgebung.h"

namespace fuhrlog {

char pfadTrenner() {
    return '/';
}

void konsoleEinrichten() {}

}  // namespace fuhrlog
