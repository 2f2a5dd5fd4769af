/*
 * Standard input counts as a terminal only when isatty returns 1.
 */
#include <unistd.h>

#include "fahrtenbuch/befehle/befehl_retten.h"

namespace fuhrlog {

bool eingabeIstTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

}  // namespace fuhrlog
