#!/bin/sh
# Rendert den HTML-Bericht in einem echten Chromium ohne Netz: das DOM muss Diagramme, Monate
# und die Liste der Fahrten enthalten, bei --boese die boesen Namen als Text und kein
# eingeschleustes Element; das Bildschirmfoto muss entstehen.
# Aufruf: html_im_browser.sh CHROMIUM FAHRTENBUCH BEISPIEL [BILD [ANGABEN FUER BEISPIEL...]]
# Ohne ANGABEN schreibt BEISPIEL das halbe Jahr mit boesen Namen (--boese). FENSTER_HOEHE: Hoehe
# des Bildschirmfotos in Pixeln (2400).
set -eu
chromium=$1 fahrtenbuch=$2 beispiel=$3 bild=${4:-}
shift 3
[ $# -gt 0 ] && shift
[ $# -eq 0 ] && set -- --boese
boese=false
[ "$1" = --boese ] && boese=true
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

"$beispiel" "$arbeit/ets2.jsonl" "$@"
"$fahrtenbuch" html "$arbeit/ets2.jsonl" -o "$arbeit/bericht.html"

browser() {
    profil=$(mktemp -d "$arbeit/profil.XXXXXX")
    set -- --headless --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$profil" "$@"
    [ "$(id -u)" -eq 0 ] && set -- --no-sandbox "$@"
    timeout 120 "$chromium" "$@" "file://$arbeit/bericht.html"
}

browser --dump-dom >"$arbeit/dom.html" 2>"$arbeit/dom.log" || {
    cat "$arbeit/dom.log" >&2; echo "Chromium konnte den Bericht nicht laden" >&2; exit 1; }
fehlt() { echo "Im DOM fehlt: $1" >&2; exit 1; }
grep -q '<svg' "$arbeit/dom.html" || fehlt "<svg"
grep -q '<h3>Monate</h3>' "$arbeit/dom.html" || fehlt "Monatstabelle"
grep -q '<h2>Euro Truck Simulator 2</h2>' "$arbeit/dom.html" || fehlt "Name des Spiels"
grep -q 'Fahrten, die neuesten zuerst' "$arbeit/dom.html" || fehlt "Liste der Fahrten"
if $boese; then
    grep -qF '&lt;script&gt;alert("x")&lt;/script&gt;' "$arbeit/dom.html" || fehlt "boeser Name als Text"
    if grep -qiE '<script|<img' "$arbeit/dom.html"; then
        echo "Ein Text aus dem Fahrtenbuch wurde zum Element" >&2; exit 1
    fi
fi

browser --screenshot="$arbeit/bild.png" --window-size="1000,${FENSTER_HOEHE:-2400}" --hide-scrollbars \
    >"$arbeit/bild.log" 2>&1 || { cat "$arbeit/bild.log" >&2; exit 1; }
# PNG-Signatur und eine Groesse, die mehr als eine leere Flaeche ist.
[ "$(head -c 8 "$arbeit/bild.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || {
    echo "Kein PNG entstanden" >&2; exit 1; }
[ "$(wc -c <"$arbeit/bild.png")" -gt 20000 ] || { echo "Bildschirmfoto fast leer" >&2; exit 1; }
[ -n "$bild" ] && cp "$arbeit/bild.png" "$bild"
echo "Bericht gerendert: $(wc -c <"$arbeit/bild.png") Bytes PNG"
