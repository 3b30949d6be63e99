#!/usr/bin/env bash
# The frames a pointer sweep sends to the display: at each edge, with 48 and
# 100-pixel tiles, with shadows and at twice the density, the dock after a
# sweep along its row looks, pixel for pixel, as it did when Qt first
# painted it. Screenshots are left in
# $E2E_SHOTS when that is set. First the presenter alone (the second
# argument, a program of the tests' own): its frames show as drawn.
# Usage: frames.sh DOCK FRAME_PRESENTER
source "$(dirname "$0")/lib.sh"
start_x
prepare_home "$1"
shots=${E2E_SHOTS:-$E2E_DIR}
mkdir -p "$shots"
export QT_LOGGING_RULES=pondwillow.frames.debug=true

out=$("$2" 2>&1) || fail "presenter: $out"
pass "presenter: every frame shows as drawn"

for f in notes.txt script.sh picture.png; do echo x >"$E2E_HOME/$f"; done
printf '%s,,Notes\r\n%s,-v,Script\r\n%s,,Picture\r\n' \
  "$E2E_HOME/notes.txt" "$E2E_HOME/script.sh" "$E2E_HOME/picture.png" >"$E2E_HOME/PondwillowPath0.txt"

# Moves the pointer along the dock's row and back, a few pixels at a time,
# then far away, and waits for the swings to end.
sweep() {
  local x y w h i p steps=60
  read -r x y w h < <(geometry "$WID")
  for ((i = 0; i <= 2 * steps; i++)); do
    p=$((i <= steps ? i : 2 * steps - i))
    if ((w > h)); then
      xdotool mousemove $((x + w * p / steps)) $((y + h / 2))
    else
      xdotool mousemove $((x + w / 2)) $((y + h * p / steps))
    fi
  done
  xdotool mousemove 1900 1060
  sleep 0.6
}

check() { # name vertical edge extra
  printf '[Form]\r\nMode=%s\r\nLeft=300\r\nTop=300\r\n[Refrect]\r\nMode=%s\r\n%b' \
    "$2" "$3" "$4" >"$E2E_HOME/Pondwillow.ini"
  xdotool mousemove 1900 1060
  start_dock
  grep -q "frames are sent past Qt's backing store" "$E2E_DIR/dock.log" ||
    fail "$1: the frames go through Qt's backing store: $(cat "$E2E_DIR/dock.log")"
  local g crop
  g=($(geometry "$WID"))
  crop="${g[2]}x${g[3]}+${g[0]}+${g[1]}"
  shot "$E2E_DIR/full.png"
  convert "$E2E_DIR/full.png" -crop "$crop" +repage "$shots/$1-before.png"
  sweep
  sweep
  shot "$E2E_DIR/full.png"
  convert "$E2E_DIR/full.png" -crop "$crop" +repage "$shots/$1-after.png"
  local diff
  diff=$(compare -metric AE "$shots/$1-before.png" "$shots/$1-after.png" "$E2E_DIR/diff.png" 2>&1 || true)
  [[ "$diff" == 0 ]] || fail "$1: $diff pixels differ after a sweep (see $shots/$1-*.png)"
  stop_dock
  pass "$1: the same pixels after two sweeps"
}

check bottom 0 mbottom ""
check top 0 mtop ""
check left 1 mleft ""
check right 1 mright ""
check bottom-100 0 mbottom "[Icon]\r\nSize=100\r\n"
check left-shadow 1 mleft "[Icon]\r\nRefrection=0\r\n"
# Twice as dense: Qt repaints the parts the dock finds changed.
QT_SCALE_FACTOR=2 check bottom-dense 0 mbottom ""
summary
