#!/usr/bin/env bash
# Plays an input script in the real window and, after every step, compares what the window
# presents with a fresh render of the stage (what a screenshot shows). Writes OUT_DIR/report.txt,
# a line a step with the script line it ran, and for each step over the limit (every step
# with --all) OUT_DIR/step-NNNN.png: window | frame | where they differ (magenta).
#   tools/screens/window-vs-frame.sh SCRIPT [OUT_DIR] [--all] [--here]
# A private X server is used unless --here (the current $DISPLAY, to watch it play).
# Exit status 0 when every step is within the limit, 3 when one is not, else the game's.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
script="" out="" keep=() here=0
for a in "$@"; do
  case "$a" in
    --all) keep=(--keep-frames) ;;
    --here) here=1 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) if [ -z "$script" ]; then script="$a"; elif [ -z "$out" ]; then out="$a"; else echo "unexpected: $a" >&2; exit 64; fi ;;
  esac
done
[ -n "$script" ] || { sed -n '2,8p' "$0" >&2; exit 64; }
script="$(cd "$(dirname "$script")" && pwd)/$(basename "$script")"
out="${out:-/tmp/vayrelle-window-vs-frame}"
game="${BUILD_DIR:-$top/build}/src/vayrelle"
[ -x "$game" ] || { echo "no game at $game: build first (scripts/build)" >&2; exit 66; }
rm -rf "$out"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
run=("$game" --script "$script" --window-vs-frame "$out" "${keep[@]}")
# A fresh data folder, no sound device, and the publisher's servers out of reach.
export SDL_AUDIODRIVER=dummy VAYRELLE_DATA_DIR="$data" http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9
status=0
if [ "$here" = 1 ]; then
  "${run[@]}" > "$out/game.log" 2>&1 || status=$?
else
  command -v xvfb-run > /dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 69; }
  xvfb-run -a -s "-screen 0 1280x768x24 -nolisten tcp" "${run[@]}" > "$out/game.log" 2>&1 || status=$?
fi
# Each report line gets the script line it stands for.
if [ -f "$out/report.txt" ]; then
  awk 'NR == FNR { text[FNR] = $0; next }
       match($0, /\(line [0-9]+\)/) { n = substr($0, RSTART + 6, RLENGTH - 7); print $0 "  | " text[n]; next }
       { print }' "$script" "$out/report.txt" > "$out/report.annotated" && mv "$out/report.annotated" "$out/report.txt"
  grep -v '^ok ' "$out/report.txt" || true
fi
grep -a '\[window-vs-frame\] [0-9]* steps' "$out/game.log" || echo "no comparison ran; see $out/game.log"
echo "report: $out/report.txt"
exit "$status"
