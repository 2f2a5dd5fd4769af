// Ein Absturz eines Testprogramms soll den Test scheitern lassen, statt in einem Fehlerdialog
// zu haengen, auf den niemand klickt. Jedes Testprogramm unter Windows bekommt diese Datei.
#include <windows.h>

namespace {

const bool dialogeAus = [] {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    return true;
}();

}  // namespace
