#include <io.h>

#include <cstdio>

#include "fahrtenbuch/befehle/befehl_retten.h"

namespace fuhrlog {

// Auch die Konsole ist hier ein Zeichengeraet; umgeleitet aus einer Datei oder Pipe nicht.
bool eingabeIstTerminal() {
    return ::_isatty(::_fileno(stdin)) != 0;
}

}  // namespace fuhrlog
