#!/usr/bin/env bash
# Screenshots of every screen and panel of both games in English, Arabic and Japanese, with an
# index page (OUT/index.html) to look at them side by side.
#   tools/screens/gallery.sh OUT [LOCALE ...]
# Needs a built game (scripts/build); BUILD_DIR picks another build folder.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
[ $# -ge 1 ] || { echo "usage: $0 OUT [LOCALE ...]" >&2; exit 2; }
exec python3 "$top/tools/screens/gallery.py" "$@"
