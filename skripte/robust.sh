#!/usr/bin/env bash
# Begrenzter Fuzz-Lauf fuer CI: baut die libFuzzer-Ziele mit clang, ASan und UBSan (Preset fuzz),
# spielt den Korpus ab und fuzzt jedes Ziel FUHRLOG_FUZZ_SEKUNDEN lang (Vorgabe 60), alle
# gleichzeitig. Neue Eingaben landen unter build/fuzz/, nie im Korpus des Repositorys; ein Fund
# liegt danach unter build/fuzz/funde/ und laesst das Skript scheitern.
set -euo pipefail
cd "$(dirname "$0")/.."

# Allein aufgerufen fehlt sonst auf einer frischen Maschine clang; tut nichts, wenn alles da ist.
skripte/abhaengigkeiten.sh

sekunden="${FUHRLOG_FUZZ_SEKUNDEN:-60}"
bau=build/fuzz
funde="$bau/funde"

ziele=(fuzz_zeile fuzz_oeffnen fuzz_rueckruf fuzz_zeilenwege fuzz_durchsicht fuzz_meldetext fuzz_abschnitte)

cmake --preset fuzz >/dev/null
# Nur die Fuzz-Ziele; Plug-in-Bibliothek, Wirt und Tests braucht dieser Lauf nicht.
cmake --build --preset fuzz --target "${ziele[@]}"
ctest --test-dir "$bau" --output-on-failure -R '^fuzz_korpus_'

mkdir -p "$funde"
# tmpfs, wo es geht: jeder Datensatz wird festgeschrieben, auf einer Platte kostet das die Zeit.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

pids=()
for ziel in "${ziele[@]}"; do
  name="${ziel#fuzz_}"
  arbeit="$bau/korpus-neu/$name"
  mkdir -p "$arbeit"
  woerter=()
  # Die Rueckrufe lesen ein eigenes Binaerformat, die Meldetexte beliebige Bytes; JSON-Woerter
  # helfen nur den Zeilen.
  case "$name" in
    rueckruf | meldetext) ;;
    *) woerter=(-dict=fuzz/json.dict) ;;
  esac
  echo "== $ziel: $sekunden s"
  "$bau/fuzz/$ziel" -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    "${woerter[@]}" -artifact_prefix="$funde/$name-" -print_final_stats=1 \
    "$arbeit" "fuzz/korpus/$name" >"$bau/$ziel.log" 2>&1 &
  pids+=($!)
done

gescheitert=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "!! ${ziele[$i]} hat einen Fund, siehe $bau/${ziele[$i]}.log und $funde/" >&2
    tail -n 40 "$bau/${ziele[$i]}.log" >&2
    gescheitert=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$bau/${ziele[$i]}.log" | sed "s/^/${ziele[$i]}: /"
  fi
done
exit "$gescheitert"
