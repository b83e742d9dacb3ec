#!/usr/bin/env bash
# Configures and builds into build/ (with Ninja). Without targets it builds everything (qvbench,
# qvsim, the test programs, the benchmarks); `--target T...` builds only those and what they
# link. With --quiet the build's progress is not shown: nothing at all when everything is up to
# date, one line when something is compiled; warnings and errors are shown as always.
set -euo pipefail
cd "$(dirname "$0")/.."
quiet=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quiet) quiet=1 ;;
    --target) shift; while [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; do targets+=("$1"); shift; done; continue ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
bash scripts/setup.sh
# A build folder made by another generator (an older checkout used Make) is made anew.
if [ -f build/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/CMakeCache.txt; then
  rm -rf build
fi
# Configure only when there is nothing configured yet; later, Ninja itself re-runs CMake when a
# CMakeLists.txt or a globbed folder changes.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
args=(--build build)
[ ${#targets[@]} -gt 0 ] && args+=(--target "${targets[@]}")
if [ -n "$quiet" ]; then
  # Ninja prints "ninja: no work to do." when up to date, "[n/m] ..." lines while building.
  cmake "${args[@]}" |
    awk '/Re-checking globbed/ { next }
         /^\[[0-9]+\/[0-9]+\]/ && !said { print "Building QV Bench in build/ ..."; said = 1; fflush(); next }
         /^\[[0-9]+\/[0-9]+\]|^ninja: no work to do/ { next } { print; fflush() }'
else
  cmake "${args[@]}"
fi
