// Die Windows-Konsole: msvcrt gaebe ihr UTF-8 Byte fuer Byte, und jedes Byte einer mehrteiligen
// Folge erschiene als eigenes falsches Zeichen. Darum gehen ganze Zeilen als UTF-16 an
// WriteConsoleW. Der Schreibaufruf ist austauschbar, damit ein Test unter wine prueft, was die
// Konsole bekaeme.
#pragma once

#include <windows.h>

#include <memory>
#include <streambuf>

namespace fuhrlog {

using KonsoleSchreiben = BOOL(WINAPI*)(HANDLE, const VOID*, DWORD, LPDWORD, LPVOID);

// Sammelt UTF-8 bis zum Zeilenende, bis zum Leeren oder bis der Vorrat voll ist, und gibt es
// als UTF-16 an schreiben; eine angefangene UTF-8-Folge wartet auf ihren Rest. Ein
// gescheitertes Schreiben laesst den Strom scheitern.
std::unique_ptr<std::streambuf> konsolenPuffer(HANDLE konsole, KonsoleSchreiben schreiben);

}  // namespace fuhrlog
