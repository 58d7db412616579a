#!/bin/sh
# Makes the span check's record sets (tests/fixtures/supports/spans) anew
# from the design grid, after a change of the calculation or the catalogue
# changed the designs: each file is replaced by the record set the grid now
# designs under the same name. Run from the checkout after a build:
#
#   scripts/remake-span-fixtures.sh [build folder, default build]
#
# It runs the grid (distances, and its pass with "Low profile design" ticked,
# whose files end in -low) of each configuration the fixtures hold with
# ZAPRA_GRID_SETS, a minute or so each; a fixture the grid no longer designs
# stops it with its name.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
fixtures=$root/tests/fixtures/supports/spans
dump=$(mktemp -d)
trap 'rm -rf "$dump"' EXIT
for configuration in $(ls "$fixtures" | sed -n 's/^grid-\([0-9]*\)-.*\.support$/\1/p' | sort -u); do
    FIREBIRD=$build/bin/firebird ZAPRA_GRID_ONLY=$configuration ZAPRA_GRID_SETS=$dump \
        "$build/bin/test_calc" --gtest_filter='DesignGrid.EverySupportTheCalculationAcceptsIsSavedReadBackAndDrawn:DesignGrid.WithLowProfileDesignTickedEverySupportIsDrawnAsDesigned' \
        >/dev/null 2>&1 || true
done
for file in "$fixtures"/*.support; do
    name=$(basename "$file")
    if [ ! -f "$dump/$name" ]; then
        echo "$name: the grid no longer designs it" >&2
        exit 1
    fi
    cp "$dump/$name" "$file"
done
echo "remade $(ls "$fixtures"/*.support | wc -l) record sets in $fixtures"
