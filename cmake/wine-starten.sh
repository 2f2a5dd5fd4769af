#!/bin/sh
# Startet ein Windows-Programm unter wine64, mit eigenem, stillem Praefix im Bauordner.
: "${WINEPREFIX:=${FUHRLOG_WINEPREFIX:-$HOME/.cache/fuhrlog-wine}}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec /usr/lib/wine/wine64 "$@"
