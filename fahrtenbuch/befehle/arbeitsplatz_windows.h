// Der Windows-Arbeitsplatz mit austauschbaren Systemaufrufen, damit ein Test unter wine den
// Aufruf von ShellExecuteW und GetConsoleProcessList prueft statt eines Browsers.
#pragma once

#include <windows.h>

#include <memory>

#include "fahrtenbuch/befehle/arbeitsplatz.h"

namespace fuhrlog {

using ShellAusfuehren = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
using KonsolenProzesse = DWORD(WINAPI*)(LPDWORD, DWORD);
using TasteLesen = int (*)();

std::unique_ptr<Arbeitsplatz> windowsArbeitsplatz(ShellAusfuehren shell, KonsolenProzesse konsole,
                                                  TasteLesen taste);

// Ein Pfad, wie die C-Laufzeit ihn nimmt (Codeseite des Systems), als UTF-16 fuer Win32.
std::wstring breiterPfad(const std::string& pfad);

}  // namespace fuhrlog
