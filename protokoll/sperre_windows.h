// Die beiden Aufrufe der Schreibersperre unter Windows, fuer einen Test austauschbar, der ihre
// Argumente sieht: wine zeigt weder, ob eine Sperre ueber den Daten Leser aufhielte, noch dass
// Windows die Sperre eines geschlossenen Griffs erst irgendwann freigibt. Nur unter Windows.
#pragma once

#include <windows.h>

#include <memory>

#include "protokoll/plattform.h"

namespace fuhrlog {

struct Sperraufrufe {
    BOOL(WINAPI* sperren)(HANDLE, DWORD, DWORD, DWORD, DWORD, LPOVERLAPPED) = &::LockFileEx;
    BOOL(WINAPI* loesen)(HANDLE, DWORD, DWORD, DWORD, LPOVERLAPPED) = &::UnlockFileEx;
};

// Die Plattform des Systems, nur mit diesen Sperraufrufen; systemPlattform() nimmt die echten.
std::unique_ptr<Plattform> plattformMitSperraufrufen(const Sperraufrufe& aufrufe);

}  // namespace fuhrlog
