#!/usr/bin/env bash
# Misst Oeffnen und Schreiben des Fahrtenbuchs (Preset bench) und gibt die Tabellen der README
# aus; Rueckgabe 1, wenn ein Ziel verfehlt ist. Ergebnisse unter build/bench/leistung/.
#   skripte/leistung.sh                 alles, 7 Wiederholungen
#   FUHRLOG_WIEDERHOLUNGEN=3 skripte/leistung.sh
set -euo pipefail
cd "$(dirname "$0")/.."

skripte/abhaengigkeiten.sh
cmake --preset bench >/dev/null
cmake --build --preset bench

programme=build/bench/bench
ergebnis=build/bench/leistung
mkdir -p "$ergebnis"
ordner=$(mktemp -d "${TMPDIR:-/tmp}/fuhrlog-leistung-XXXXXX")
trap 'rm -rf "$ordner"' EXIT

# Hoechster RSS eines Prozesses in KiB.
spitze() {
  /usr/bin/time -v -o "$ordner/zeit.txt" "$@" >/dev/null
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$ordner/zeit.txt"
}

last=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$ergebnis/speicher.txt"
# Der Leerlauf: dasselbe Programm oeffnet ein leeres Fahrtenbuch.
: >"$ordner/leer.jsonl"
leer=$(spitze "$programme/fuhrlog_einmal_oeffnen" "$ordner/leer.jsonl")
for anzahl in 10000 100000 1000000; do
  datei="$ordner/fahrtenbuch-$anzahl.jsonl"
  "$programme/fuhrlog_fahrtenbuch_erzeugen" "$datei" "$anzahl" >/dev/null
  groesse=$(stat -c %s "$datei")
  grundlinie=$(spitze "$programme/fuhrlog_einmal_oeffnen" "$datei" --grundlinie)
  oeffnen=$(spitze "$programme/fuhrlog_einmal_oeffnen" "$datei")
  echo "$anzahl $groesse $oeffnen $grundlinie $leer" >>"$ergebnis/speicher.txt"
done
rm -f "$ordner"/fahrtenbuch-*.jsonl
# Ein abgerissener Rest von 100 MB mitten in einem Text hinter 100 000 Datensaetzen: er wird nur
# abgeschnitten, nie geparst.
datei="$ordner/rest.jsonl"
vollstaendig=$("$programme/fuhrlog_fahrtenbuch_erzeugen" "$datei" 100000 | sed -n 's/.*, \([0-9]*\) Bytes vollstaendig.*/\1/p')
truncate -s "$vollstaendig" "$datei"
{
  printf '{"v":1,"sid":"s","seq":1,"zeit":"z","art":"x","f":"'
  head -c 100000000 /dev/zero | tr '\0' x
} >>"$datei"
groesse=$(stat -c %s "$datei")
oeffnen=$(spitze "$programme/fuhrlog_einmal_oeffnen" "$datei")
echo "$vollstaendig $((groesse - vollstaendig)) $oeffnen $leer" >"$ergebnis/rest.txt"
rm -f "$datei"

TMPDIR="$ordner" "$programme/fuhrlog_bench" \
  --benchmark_repetitions="${FUHRLOG_WIEDERHOLUNGEN:-7}" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$ergebnis/messung.json" --benchmark_out_format=json

cpu() { lscpu | sed -n "s/^$1:[[:space:]]*//p"; }
hypervisor=$(cpu 'Hypervisor vendor')
{
  echo "Maschine: $(cpu 'Model name') (Familie $(cpu 'CPU family'), Modell $(cpu 'Model')," \
    "${hypervisor:-ohne Hypervisor}), $(nproc) Kerne, $(uname -sr), $(date -u +%Y-%m-%d)," \
    "Last beim Start: $last"
  echo
  "$programme/fuhrlog_leistung_auswerten" "$ergebnis/messung.json" "$ergebnis/speicher.txt" \
    "$ergebnis/rest.txt"
} | tee "$ergebnis/tabellen.md"
