#!/usr/bin/env bash
# Der eine Testbefehl: installiert, was fehlt, baut und prueft alle drei Zielumgebungen und
# fuzzt danach jedes Ziel eine begrenzte Zeit.
set -euo pipefail
cd "$(dirname "$0")/.."

skripte/abhaengigkeiten.sh

bestanden=0
gescheitert=0
protokoll=$(mktemp)
trap 'rm -f "$protokoll"' EXIT

for preset in linux linux-san windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  status=0
  ctest --preset "$preset" | tee "$protokoll" || status=$?
  # ctest schliesst mit "100% tests passed, 0 tests failed out of N"
  zeile=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$protokoll" | tail -n 1)
  if [ -n "$zeile" ]; then
    fehl=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$zeile")
    alle=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$zeile")
    bestanden=$((bestanden + alle - fehl))
    gescheitert=$((gescheitert + fehl))
  fi
  [ "$status" -eq 0 ] || { echo "Gesamt: $bestanden passed, $gescheitert failed"; exit "$status"; }
done

echo "== fuzz"
skripte/robust.sh

echo "Gesamt: $bestanden passed, $gescheitert failed"
