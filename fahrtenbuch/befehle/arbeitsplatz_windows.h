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

// Der Pfad (innen UTF-8, wie der, in den der Bericht geschrieben wurde) als UTF-16 fuer
// Win32; leer, wenn er kein UTF-8 ist.
std::wstring breiterPfad(const std::string& pfad);

}  // namespace fuhrlog
