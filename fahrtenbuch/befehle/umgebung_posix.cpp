
#include "fahrtenbuch/befehle/umgebung.h"

namespace fuhrlog {

void konsoleEinrichten() {}

}  // namespace fuhrlog
