#!/usr/bin/env bash
# Screenshots of the start screen in several languages (chosen through the device
# language of a fresh data folder), for looking at shaped and fitted captions.
#   tools/screens/start-languages.sh [OUT_DIR] [LOCALE ...]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/vayrelle-languages}"
shift || true
locales=("$@")
[ ${#locales[@]} -gt 0 ] || locales=(en_GB ar_EG ja_JP th_TH hi_IN)
game="${BUILD_DIR:-$top/build}/src/vayrelle"
mkdir -p "$out"
for l in "${locales[@]}"; do
  data="$(mktemp -d)"
  script="$(mktemp)"
  printf 'wait 7s\nscreenshot %s/start-%s.png\nquit\n' "$out" "$l" > "$script"
  LANG="$l.UTF-8" LC_ALL= LC_MESSAGES= VAYRELLE_DATA_DIR="$data" "$game" --headless --script "$script" > /dev/null
  rm -rf "$data" "$script"
  echo "$out/start-$l.png"
done
