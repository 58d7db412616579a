#!/usr/bin/env bash
# Shows the drawings that differed from their golden files in the last test
# run: the failing test wrote <name>.expected.png, .actual.png, .overlay.png
# (expected red, actual blue) and <name>.txt (the first differing line) into
# the folder given. Writes index.html there with all of them side by side
# and opens it when a desktop is there to show it; prints the path anyway.
set -euo pipefail
dir="${1:?usage: golden-review.sh <golden-review folder>}"
shopt -s nullglob
notes=("$dir"/*.txt)
if [ ${#notes[@]} -eq 0 ]; then
  echo "No drawing differs from its golden file (nothing in $dir)."
  exit 0
fi
page="$dir/index.html"
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Golden file review</title>'
  echo '<style>body{font-family:sans-serif} img{max-width:32%;border:1px solid #ccc;vertical-align:top}</style></head><body>'
  echo "<h1>Drawings that differ from their golden files</h1><p>Left: expected. Middle: actual. Right: expected (red) under actual (blue).</p>"
  for note in "${notes[@]}"; do
    name="$(basename "$note" .txt)"
    text="$(sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' "$note")"
    echo "<h2>$name</h2><p><code>$text</code></p>"
    echo "<img src=\"$name.expected.png\"><img src=\"$name.actual.png\"><img src=\"$name.overlay.png\">"
    echo "$name: $(cat "$note")" >&2
  done
  echo '</body></html>'
} >"$page"
echo "Review page: $page"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null; then
  xdg-open "$page" >/dev/null 2>&1 || true
fi
