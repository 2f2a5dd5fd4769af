#!/usr/bin/env bash
# Der eine Testbefehl: installiert, was fehlt, und baut und prueft alle drei Zielumgebungen.
set -euo pipefail
cd "$(dirname "$0")/.."

skripte/abhaengigkeiten.sh

for preset in linux linux-san windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
