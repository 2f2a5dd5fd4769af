// Windows: die Konsole bekommt UTF-8, stdout bleibt binaer, damit CSV genau CRLF enthaelt.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "fahrtenbuch/befehle/umgebung.h"

namespace fuhrlog {

void konsoleEinrichten() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace fuhrlog
