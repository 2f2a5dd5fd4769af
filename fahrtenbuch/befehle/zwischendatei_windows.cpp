// tmpfile() von msvcrt legt die Datei im Wurzelordner des Laufwerks an, wo ein gewoehnlicher
// Benutzer nicht schreiben darf: darum im Ordner fuer Zwischendateien, breit, damit auch
// C:\Users\Juergen mit Umlaut geht, und mit D, damit Windows sie beim Schliessen loescht.
#include <windows.h>

#include <cstdio>

#include "fahrtenbuch/befehle/zwischenablage.h"

namespace fuhrlog {

std::FILE* zwischendateiOeffnen() {
    wchar_t ordner[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD laenge = ::GetTempPathW(MAX_PATH + 1, ordner);
    if (laenge == 0 || laenge > MAX_PATH || ::GetTempFileNameW(ordner, L"fbc", 0, name) == 0) {
        return nullptr;
    }
    std::FILE* datei = ::_wfopen(name, L"w+bTD");
    if (datei == nullptr) ::DeleteFileW(name);
    return datei;
}

}  // namespace fuhrlog
