#!/usr/bin/env bash
# Measures a cold build and test run the way a newcomer and CI see them: a
# fresh clone, ccache off, pinned to two cores. Usage:
#   scripts/measure-build.sh [repository] [work-folder] [branch]
# Prints wall and user CPU seconds of the first `make run`'s build
# (`make program`), of the rest of `make build` after it (what only the tests,
# benchmarks and header checks need: the program's objects are not compiled
# again) and of `make test`, the ten slowest compile steps (from the ninja
# log) and the ten slowest tests. ZAPRA_MEASURE_PROGRAM_ONLY=1 stops after the
# program's build.
set -euo pipefail
source_repo="${1:-$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)}"
work="${2:-$(mktemp -d /tmp/zapra-measure-XXXXXX)}"
branch="${3:-}"
cores="${ZAPRA_MEASURE_CORES:-0,1}"

rm -rf "$work/clone"
git clone -q ${branch:+-b "$branch"} "$source_repo" "$work/clone"
cd "$work/clone"
echo "commit: $(git rev-parse --short HEAD)  cores: $cores  load before: $(cut -d' ' -f1-3 /proc/loadavg)"

export CCACHE_DISABLE=1
run() {  # label, command...
  local label="$1"; shift
  /usr/bin/time -f "$label: wall %e s, user %U s, system %S s, max RSS %M KB" -o "$work/$label.time" \
    taskset -c "$cores" "$@" >"$work/$label.log" 2>&1 || { cat "$work/$label.time"; tail -40 "$work/$label.log"; return 1; }
  cat "$work/$label.time"
}
run program make program JOBS=2
echo "program's steps: $(awk 'NR>1' build/.ninja_log | wc -l)"
if [ -n "${ZAPRA_MEASURE_PROGRAM_ONLY:-}" ]; then
  echo "ten slowest compile/link steps of the program's build (s):"
  awk 'NR>1 {printf "%8.1f  %s\n", ($2-$1)/1000, $4}' build/.ninja_log | sort -rn | awk 'NR <= 10'
  exit 0
fi
run build make build JOBS=2
run test make test JOBS=2 || true
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -E "tests passed|tests failed|Total Test time" "$work/test.log" || true

# The first ten lines through awk, which reads its input to the end: `head`
# would close the pipe early, and sort's SIGPIPE (exit 141) would end the
# script under pipefail before it printed the tests.
first10() { awk 'NR <= 10'; }
echo "ten slowest compile/link steps (s):"
awk 'NR>1 {printf "%8.1f  %s\n", ($2-$1)/1000, $4}' build/.ninja_log | sort -rn | first10
echo "ten slowest tests:"
{ grep -E "Test +#[0-9]+:" "$work/test.log" || true; } \
  | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec/\2  \1/' | sort -rn | first10
