#!/usr/bin/env bash
# The program as a player starts it, with no option and no variable pointing
# at its data: it finds the game staged beside itself, opens solo play in a
# window and writes the new save in the per-user data folder; closing the
# window (here the terminate signal, which SDL turns into the same quit
# request) saves the player's place and ends with exit code 0.
#
# Exit 77 (skipped) when this machine cannot open a window, unless CI=true.
set -uo pipefail
program="$1"
data=$(mktemp -d)
log="$data/log.txt"
trap 'rm -rf "$data"' EXIT
save="$data/talvane_prototype_v1.json"

export TALVANE_DATA_DIR="$data"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Under the sanitizer build the GL driver, loaded and unloaded by SDL, leaves
# allocations that the leak check can only show as "<unknown module>" and no
# suppression can name; the game's own code is leak-checked by its suites.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset TALVANE_GAME_DIR

"$program" >"$log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  [ -f "$save" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  code=$?
  cat "$log"
  # The data is read before the window opens: only a missing window may skip.
  if [ "$code" -eq 1 ] && grep -q "Fenêtre impossible à ouvrir" "$log" && [ "${CI:-}" != "true" ]; then
    exit 77
  fi
  echo "solo_window: the program ended on its own with $code before writing its save" >&2
  exit 1
fi
# A few seconds of play, then the window is closed.
sleep 2
kill -TERM "$pid"
wait "$pid"
code=$?
cat "$log"
if [ "$code" -ne 0 ]; then
  echo "solo_window: closing the window ended the program with $code, not 0" >&2
  exit 1
fi
if [ ! -f "$save" ]; then
  echo "solo_window: no save in the data folder" >&2
  exit 1
fi
if grep -q '"slot": *1' "$save" || grep -q '"slot":1' "$save"; then :; else
  echo "solo_window: the save holds no plot in slot 1" >&2
  exit 1
fi
if grep -Eiq "error|erreur|impossible" "$log"; then
  echo "solo_window: the program logged an error" >&2
  exit 1
fi
# The boot screen came first; with no update host built in it asks nothing.
if ! grep -q "^TALVANE_UPDATE Pas de connexion : version installée.$" "$log"; then
  echo "solo_window: the boot screen did not hand over to the game" >&2
  exit 1
fi
echo "solo_window: played, closed with 0, save written"
