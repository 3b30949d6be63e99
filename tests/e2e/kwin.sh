#!/usr/bin/env bash
# The dock as a layer surface of KDE's compositor (kwin_wayland), as a Plasma
# Wayland session starts it (no QT_QPA_PLATFORM, no X display): at each screen
# edge and in the middle it shows where the same dock shows under Xvfb with
# openbox; a click on a tile starts its program, after a click F3 and F1 switch
# groups in place, the panel's and a tile's menus open at the pointer, Ctrl+X
# saves the place on screen, a drag by the panel moves the surface with the
# pointer, and a pointer resting on a tile shows the tile's hint below it.
# kwin runs nested: a window of a plain Xvfb of its own, whose pointer and
# keyboard xdotool drives and whose picture import takes (kwin's own headless
# output has neither a pointer nor a picture an ordinary client can ask for).
# Arguments: the dock, ON when the build has layer surfaces.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layer_lib.sh"
dock=$1 built=${2:-OFF}
[[ $built == ON ]] || { echo "skipped: this build has no layer surfaces (no protocol file at build time)"; exit 77; }
for tool in kwin_wayland dbus-run-session Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# kwin_wayland carries a file capability; where the bounding set lacks it (a
# container), the kernel refuses to run it at all. A copy has none and runs.
kwin=$(command -v kwin_wayland)
"$kwin" --version >/dev/null 2>&1 || {
  cp "$kwin" "$E2E_DIR/kwin_wayland"
  kwin="$E2E_DIR/kwin_wayland"
}

back='#000000'
run="$E2E_DIR/kwin-runtime"
mkdir -p "$run" "$E2E_DIR/kwin-home"
chmod 0700 "$run"

# The X server kwin draws into, with no window manager: kwin's window stands at
# 0,0 and fills it, so a point of kwin's output is the same point of this
# screen.
fifo="$E2E_DIR/kwin-display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
E2E_PIDS+=($!)
read -r -t 20 num <"$fifo" || fail "the Xvfb kwin draws into did not start"
kx=":$num"

# kwin in a session bus and a process group of their own, ended as a whole.
kwin_pid=""
kwin_cleanup() {
  end_group "$kwin_pid"
  e2e_cleanup
}
trap kwin_cleanup EXIT
setsid env -i PATH=/usr/bin:/bin HOME="$E2E_DIR/kwin-home" XDG_RUNTIME_DIR="$run" DISPLAY="$kx" \
  KWIN_COMPOSE=Q dbus-run-session -- "$kwin" --x11-display "$kx" --width 1920 --height 1080 \
  --no-lockscreen --no-global-shortcuts --no-kactivities --socket pondwillow-kwin \
  >"$E2E_DIR/kwin.log" 2>&1 &
kwin_pid=$!
wait_until 20 test -S "$run/pondwillow-kwin" || { cat "$E2E_DIR/kwin.log" >&2; fail "kwin did not start"; }
kwin_window() { DISPLAY=$kx xwininfo -root -children 2>/dev/null | grep -q '1920x1080+0+0'; }
wait_until 10 kwin_window || fail "kwin's window does not fill its X screen"
wl=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$run/pondwillow-kwin")
# The pointer and the keys of kwin's seat.
kdo() { DISPLAY=$kx xdotool "$@"; }

start_x
xsetroot -solid "$back"
layer_home

layer_shot() { DISPLAY=$kx import -window root "$1" 2>/dev/null; }


cases=(
  "bottom 0 800 2000 mbottom"
  "top 0 800 -70 mtop"
  "left 1 -40 400 mleft"
  "right 1 1850 400 mright"
  "middle 0 800 450 mbottom"
)
for c in "${cases[@]}"; do
  read -r name vertical left top edge <<<"$c"
  same_place_as_x kwin "$name" "$vertical" "$left" "$top" "$edge"
done

# ---- clicks, keys, menus, the saved position ---------------------------------------
# In the middle of the screen, where a menu has room below the pointer.
start_home_dock 800 450
click_at() { kdo mousemove "$1" "$2"; kdo mousemove $(($1 + 1)) "$2"; sleep 0.1; kdo click "${3:-1}"; }
click_at $((x + 48 + slot)) $((y + 48))
wait_until 5 grep -qx -- -v "$E2E_DIR/launched" || fail "a click on the second tile started nothing"
wait_until 5 layer_box_is "$home_box" || fail "after the jump the dock shows at $(layer_box)"
pass "a click on a tile starts its program with its parameter"
click_at $((x + 8)) $((y + h / 2))
sleep 0.3
kdo key F3
wait_until 5 layer_box_is "$((w - 2 * slot))x$h+$x+$y" ||
  fail "F3: the dock shows at $(layer_box), expected one tile at $((w - 2 * slot))x$h+$x+$y"
kdo key F1
wait_until 5 layer_box_is "$home_box" || fail "F1: the dock shows at $(layer_box), expected $home_box"
pass "after a click F3 shows group 2 and F1 group 0, at the same place"

layer_shot "$E2E_DIR/before.png"
px=$((x + 8)) py=$((y + h / 2))
click_at $px $py 3
wait_until 5 menu_near $px $py ||
  fail "the panel's menu: changed $(changed_since "$E2E_DIR/before.png"), pointer at $px,$py"
kdo key Escape
wait_until 5 layer_box_is "$home_box" || fail "Escape left the panel's menu open ($(layer_box))"
pass "the panel's menu opens at the pointer ($px,$py) and Escape closes it"
# A click outside the open menu closes it: the compositor ends the popup.
click_at $px $py 3
wait_until 5 menu_near $px $py || fail "the panel's menu did not open a second time"
click_at 300 300
wait_until 5 layer_box_is "$home_box" || fail "a click outside left the panel's menu open ($(layer_box))"
pass "a click outside the panel's menu closes it"
# The third tile's menu; its second item removes the entry.
layer_shot "$E2E_DIR/before.png"
px=$((x + 48 + 2 * slot)) py=$((y + 48))
click_at $px $py 3
wait_until 5 menu_near $px $py || fail "the tile's menu: changed $(changed_since "$E2E_DIR/before.png"), pointer at $px,$py"
click_at $((px + 40)) $((py + 47))
wait_until 5 layer_box_is "$((w - slot))x$h+$x+$y" || fail "after Delete the dock shows at $(layer_box)"
(($(grep -c . "$E2E_HOME/PondwillowPath0.txt") == 2)) && ! grep -q picture.png "$E2E_HOME/PondwillowPath0.txt" ||
  fail "after Delete the group holds: $(cat "$E2E_HOME/PondwillowPath0.txt")"
pass "the tile's menu opens at the pointer ($px,$py) and its Delete removes the third entry"
click_at $((x + 8)) $((y + h / 2))
sleep 0.3
kdo keydown ctrl key x keyup ctrl
wait_dock_exit
((DOCK_RC == 0)) || fail "Ctrl+X: the dock exited with status $DOCK_RC"
saved="$(ini_value "$E2E_HOME/Pondwillow.ini" Form Left),$(ini_value "$E2E_HOME/Pondwillow.ini" Form Top)"
[[ $saved == "$x,$((y - 30))" ]] || fail "Ctrl+X saved $saved, the dock stood at $x,$((y - 30))"
pass "Ctrl+X ends the dock and saves $saved, the place on screen"

# ---- a drag by the panel ---------------------------------------------------------
# kwin counts the pointer's place during a held button from where the surface
# stands at that moment, not from where it stood at the press: a dock that
# reads it the other way trails the pointer at half its speed and jumps back
# towards its start. The pointer goes 300 left and 400 up in 20 steps, as a
# hand moves it, and rests there a moment: while it moves, kwin may count
# from the place before last, so the dock follows a motion behind.
write_group
start_home_dock 800 2000
px=$((x + 8)) py=$((y + h / 2))
kdo mousemove $px $py
sleep 0.1
kdo mousedown 1
sleep 0.1
for i in $(seq 20); do
  kdo mousemove $((px - 15 * i)) $((py - 20 * i))
  sleep 0.04
done
sleep 0.3
kdo mousemove $((px - 301)) $((py - 400))
sleep 0.1
kdo mousemove $((px - 300)) $((py - 400))
sleep 0.3
kdo mouseup 1
sleep 0.5
moved=$(layer_box)
[[ $moved =~ ^${w}x$h\+([0-9]+)\+([0-9]+)$ ]] && near "${BASH_REMATCH[1]}" $((x - 300)) 2 &&
  near "${BASH_REMATCH[2]}" $((y - 400)) 2 ||
  fail "dragged by -300,-400 from $home_box, the dock shows at $moved"
pass "a drag by its panel moves the surface with the pointer ($moved)"
stop_dock

# ---- tooltips -------------------------------------------------------------------
start_hint_dock
[[ $(tip_box) == 0x0* ]] || fail "the tooltip's colour shows before any hover ($(tip_box))"
kdo mousemove 400 400
px=$((tx + 48)) py=$((ty + 48))
kdo mousemove $px $py
kdo mousemove $((px + 1)) $py
wait_until 5 tip_near $px $py 20 ||
  fail "no tooltip below the first tile's pointer at $px,$py (the tooltip's colour at $(tip_box))"
first=$tip
pass "a pointer resting on the first tile shows its hint below the pointer ($first)"
px=$((px + slot))
kdo mousemove $px $py
wait_until 5 tip_near $px $py $((${first%%x*} + 20)) ||
  fail "no longer tooltip below the second tile's pointer at $px,$py (first $first, now $(tip_box))"
pass "moved on to the second tile, the pointer shows its longer hint there ($tip)"
kdo mousemove 400 400
wait_until 5 eval '[[ $(tip_box) == 0x0* ]]' || fail "the tooltip stays after the pointer left the dock ($(tip_box))"
pass "the tooltip goes once the pointer leaves the dock"
stop_dock
summary
