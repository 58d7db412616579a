#!/usr/bin/env bash
# Measures a cold build and test run the way CI sees it: a fresh clone,
# ccache off, pinned to two cores. Usage:
#   scripts/measure-build.sh [repository] [work-folder] [branch]
# Prints wall and user CPU seconds of `make build` and `make test`, the ten
# slowest compile steps (from the ninja log) and the ten slowest tests.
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
run build make build
run test make test || true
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
