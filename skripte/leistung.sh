#!/usr/bin/env bash
# Misst Oeffnen und Schreiben des Fahrtenbuchs und die Befehle von fahrtenbuch (Preset bench)
# und gibt die Tabellen der README aus; Rueckgabe 1, wenn ein Ziel verfehlt ist. Ergebnisse unter
# build/bench/leistung/.
#   skripte/leistung.sh                 alles, 7 Wiederholungen
#   FUHRLOG_WIEDERHOLUNGEN=3 skripte/leistung.sh
#   skripte/leistung.sh fahrtenbuch     nur die Befehle: Zeit gegen das Oeffnen, Speicher von csv
set -euo pipefail
cd "$(dirname "$0")/.."
nur_fahrtenbuch=0
case "${1:-}" in
  "") ;;
  fahrtenbuch) nur_fahrtenbuch=1 ;;
  *) echo "Aufruf: $0 [fahrtenbuch]" >&2; exit 2 ;;
esac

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

# Die Befehle von fahrtenbuch auf 10^6 Datensaetzen: jeder hoechstens das 1,3-fache des Oeffnens
# (fahrtenbuch_benchmark druckt die Tabelle), csv mit hoechstens 16 MiB mehr Speicher als auf
# einem leeren Fahrtenbuch. Ortszeit mit Sommerzeit, wie bei den meisten Spielern.
befehle_messen() {
  local fahrtenbuch=build/bench/fahrtenbuch/fahrtenbuch datei="$ordner/befehle.jsonl" erfuellt=0
  TMPDIR="$ordner" TZ=Europe/Berlin build/bench/fahrtenbuch/fahrtenbuch_benchmark \
    --benchmark_out="$ergebnis/befehle.json" --benchmark_out_format=json \
    >"$ergebnis/befehle.txt" || erfuellt=1
  "$programme/fuhrlog_fahrtenbuch_erzeugen" "$datei" 1000000 >/dev/null
  "$programme/fuhrlog_einmal_oeffnen" "$datei" >/dev/null
  : >"$ordner/leer.jsonl"
  {
    sed -n '/^| Befehl/,$p' "$ergebnis/befehle.txt"
    echo
    echo "| Aufruf | hoechster RSS, 10^6 Datensaetze | leeres Fahrtenbuch | ueber dem Leerlauf | Ziel <= 16 MiB |"
    echo "|---|---:|---:|---:|---|"
    for form in "" "--tabelle"; do
      voll=$(TZ=Europe/Berlin spitze "$fahrtenbuch" csv $form "$datei")
      leer=$(TZ=Europe/Berlin spitze "$fahrtenbuch" csv $form "$ordner/leer.jsonl")
      ziel=erfuellt
      if [ $((voll - leer)) -gt $((16 * 1024)) ]; then ziel=VERFEHLT; erfuellt=1; fi
      awk -v f="csv${form:+ $form}" -v v="$voll" -v l="$leer" -v z="$ziel" 'BEGIN {
        printf "| `%s` | %.1f MiB | %.1f MiB | %.1f MiB | %s |\n", f, v / 1024, l / 1024, (v - l) / 1024, z }'
    done
  } | tee "$ergebnis/befehle.md"
  rm -f "$datei"
  return $erfuellt
}
if [ "$nur_fahrtenbuch" = 1 ]; then
  befehle_messen
  exit
fi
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
} | tee "$ergebnis/tabellen.md" && ziele=0 || ziele=1
echo
befehle_messen || ziele=1
exit "$ziele"
