#!/bin/sh
# Startet ein Windows-Programm unter wine64 mit eigenem, stillem Praefix. Das Praefix wird beim
# ersten Aufruf unter einer Sperre angelegt, damit parallele Tests es nicht gleichzeitig bauen.
: "${WINEPREFIX:=${FUHRLOG_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/fuhrlog-wine}}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            "$wine64" wineboot -i >/dev/null 2>&1
            /usr/lib/wine/wineserver -w
        fi
    ) 9>"$WINEPREFIX.sperre"
fi
exec "$wine64" "$@"
