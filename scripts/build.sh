#!/usr/bin/env bash
# Configures and builds everything into build/ (qvbench, qvsim, tests, benchmarks).
# With --quiet the build's progress is not shown: nothing at all when everything is up to date,
# one line when something is compiled; warnings and errors are shown as always.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = "--quiet" ]; then
  cmake --build build -j"$(nproc)" |
    awk '/Building|Linking/ && !said { print "Building QV Bench in build/ ..."; said = 1; fflush() }'
else
  cmake --build build -j"$(nproc)"
fi
