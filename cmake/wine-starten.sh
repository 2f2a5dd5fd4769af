#!/bin/sh
# Startet ein Windows-Programm unter wine64 mit eigenem, stillem Praefix. Das Praefix wird beim
# ersten Aufruf unter einer Sperre angelegt, damit parallele Tests es nicht gleichzeitig bauen.
: "${WINEPREFIX:=${FUHRLOG_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/fuhrlog-wine}}"
export WINEPREFIX
export WINEDEBUG=-all
# wine liest Befehlszeile und Dateinamen in der Zeichenkodierung der Umgebung: ohne UTF-8 kaemen
# "Иван" und "Jürgen" verstuemmelt an.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
    *UTF-8* | *utf8* | *UTF8* | *utf-8*) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac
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
