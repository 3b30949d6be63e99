#!/usr/bin/env bash
# The dock as a layer surface of a headless sway, as a Wayland session starts
# it (no QT_QPA_PLATFORM, no X display): at each screen edge and in the middle
# it shows exactly where the same dock shows under Xvfb with openbox; a
# pointer resting on a tile shows the tile's hint beside it; after sweeps
# along the row the dock looks as before; after a
# click F3 and F1 switch groups with the surface anchored where it was, a drag
# by the panel moves it, also onto the other monitor and back, the panel's and
# a tile's menus open at the pointer and work, and Ctrl+X saves the position
# that is on screen.
# Arguments: the dock, ON when the build has layer surfaces, the virtual
# pointer's click program (empty when it could not be built).
# sway will not run as root: started as root, the compositor runs as an
# unprivileged user (pwtest, made for the test when missing); the dock, a
# client, may be root.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/layer_lib.sh"
dock=$1 built=${2:-OFF} click=${3:-}
[[ $built == ON ]] || { echo "skipped: this build has no layer surfaces (no protocol file at build time)"; exit 77; }
for tool in sway grim wtype Xvfb; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[[ -x $click ]] || fail "the virtual pointer's click program was not built"

back='#336699'
chmod 0711 "$E2E_DIR"
run="$E2E_DIR/wl-runtime"
mkdir -p "$run" "$E2E_DIR/sway-home"
run_as=()
made_user=0
if [[ $(id -u) -eq 0 ]]; then
  user=pwtest
  id -u "$user" >/dev/null 2>&1 || {
    useradd --user-group --no-create-home --home-dir /nonexistent --shell /bin/sh "$user"
    made_user=1
  }
  chown "$user:" "$run" "$E2E_DIR/sway-home"
  run_as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
fi
chmod 0700 "$run"
cat >"$E2E_DIR/sway.conf" <<EOF
output HEADLESS-1 mode 1920x1080 position 0 0 bg $back solid_color
output HEADLESS-2 mode 1920x1080 position 1920 0 bg $back solid_color
xwayland disable
default_border none
EOF
chmod 0644 "$E2E_DIR/sway.conf"

# sway in a session of its own, ended with its whole process group.
sway_pid=""
sway_cleanup() {
  # The user can be removed once none of its processes is left.
  end_group "$sway_pid"
  if ((made_user)); then userdel "$user" 2>/dev/null || echo "could not remove the user $user" >&2; fi
  e2e_cleanup
}
trap sway_cleanup EXIT
setsid "${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$E2E_DIR/sway-home" XDG_RUNTIME_DIR="$run" \
  WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$E2E_DIR/sway.conf" >"$E2E_DIR/sway.log" 2>&1 &
sway_pid=$!
wait_until 20 test -S "$run/wayland-1" || { cat "$E2E_DIR/sway.log" >&2; fail "sway did not start"; }
wl=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$run/wayland-1")
wait_until 10 "${wl[@]}" grim "$E2E_DIR/probe.png" || fail "grim cannot take a picture of sway's output"

start_x
xsetroot -solid "$back"
layer_home

layer_shot() { "${wl[@]}" grim "$1"; }


# name vertical left top edge [monitor's left]: the stored place; the first
# four are kept on the screen at their own edge; the last stands on sway's
# second monitor, and under X at the same place on the only one.
cases=(
  "bottom 0 800 2000 mbottom"
  "top 0 800 -70 mtop"
  "left 1 -40 400 mleft"
  "right 1 1850 400 mright"
  "middle 0 800 450 mbottom"
  "second-monitor 0 2400 450 mbottom 1920"
)
for c in "${cases[@]}"; do
  read -r name vertical left top edge monitor <<<"$c"
  same_place_as_x sway "$name" "$vertical" "$left" "$top" "$edge" "${monitor:-0}"
done

# ---- tooltips: popups of the dock's surface below the pointer -------------------
# With the hint setting on, a pointer resting on a tile shows the tile's hint
# just below the pointer; moved on to the next tile, that tile's hint there (a
# longer text: "Script -> -v"); once it leaves the dock, none. A tooltip is
# told by Qt's pale yellow, which nothing else on the screen has. The virtual
# pointer lives while it hovers: were it destroyed, the dock would hear it
# leave.
start_hint_dock
[[ $(tip_box) == 0x0* ]] || fail "the tooltip's colour shows before any hover ($(tip_box))"
exec {hover}> >(exec "${wl[@]}" "$click" -m 3840 1080)
E2E_PIDS+=($!)
px=$((tx + 48)) py=$((ty + 48))
echo "$px $py" >&"$hover"
wait_until 5 tip_near $px $py 20 ||
  fail "no tooltip below the first tile's pointer at $px,$py (the tooltip's colour at $(tip_box))"
[[ -n ${E2E_SHOTS:-} ]] && cp "$E2E_DIR/tip.png" "$E2E_SHOTS/sway-tooltip.png"
first=$tip
pass "a pointer resting on the first tile shows its hint below the pointer ($first)"
px=$((px + slot))
echo "$px $py" >&"$hover"
wait_until 5 tip_near $px $py $((${first%%x*} + 20)) ||
  fail "no longer tooltip below the second tile's pointer at $px,$py (first $first, now $(tip_box))"
pass "moved on to the second tile, the pointer shows its longer hint there ($tip)"
echo "400 400" >&"$hover"
wait_until 5 eval '[[ $(tip_box) == 0x0* ]]' || fail "the tooltip stays after the pointer left the dock ($(tip_box))"
pass "the tooltip goes once the pointer leaves the dock"
exec {hover}>&-
stop_dock

# ---- sweeps: Qt repaints what the swings changed ----------------------------------
# Under Wayland Qt repaints the parts of the dock a swing changed. After two
# sweeps along the row and out, with every tile at rest again, the dock shows
# what it showed before, pixel for pixel: no sliver of a turned tile or its
# mirror is left, no mirror stays bright.
start_home_dock 800 2000
"${wl[@]}" grim -g "$x,$y ${w}x$h" "$E2E_DIR/rest.png"
exec {sweep}> >(exec "${wl[@]}" "$click" -s 3840 1080)
sweeper=$!
E2E_PIDS+=($sweeper)
for _ in 1 2; do
  for ((px = x + 2; px < x + w; px += 6)); do
    echo "$px $((y + h / 2))" >&"$sweep"
    sleep 0.02
  done
done
# Out of the dock; once the pointer has taken every step it is released
# there, and the swings have time to end.
echo "400 400" >&"$sweep"
exec {sweep}>&-
wait_until 10 eval '! kill -0 $sweeper 2>/dev/null' || fail "the sweeping pointer did not finish"
sleep 0.6
"${wl[@]}" grim -g "$x,$y ${w}x$h" "$E2E_DIR/swept.png"
stale=$(compare -metric AE "$E2E_DIR/rest.png" "$E2E_DIR/swept.png" null: 2>&1) || true
[[ $stale == 0 ]] || {
  [[ -n ${E2E_SHOTS:-} ]] && cp "$E2E_DIR/swept.png" "$E2E_DIR/rest.png" "$E2E_SHOTS/"
  fail "after two sweeps $stale pixels of the dock differ from before"
}
pass "after two sweeps along the row the dock shows what it showed before ($w x $h)"
stop_dock

# ---- keys after a click, the saved position -------------------------------------
# Stored below the screen, the dock stands at its bottom: 800,954.
start_home_dock 800 2000
# On the panel, left of the first tile: the click gives the dock the keyboard.
"${wl[@]}" "$click" $((x + 8)) $((y + h / 2)) 3840 1080 || fail "the click did not reach sway"
sleep 0.3
"${wl[@]}" wtype -s 200 -k F3
wait_until 5 layer_box_is "$((w - 2 * slot))x$h+$x+$y" ||
  fail "F3: the dock shows at $(layer_box), expected one tile at $((w - 2 * slot))x$h+$x+$y"
pass "F3 shows group 2 (one tile) at the same place"
"${wl[@]}" wtype -s 200 -k F1
wait_until 5 layer_box_is "$home_box" || fail "F1: the dock shows at $(layer_box), expected $home_box"
pass "F1 shows group 0 again at $home_box"
# A click on the second tile starts its program with the entry's parameter.
"${wl[@]}" "$click" $((x + 48 + slot)) $((y + 48)) 3840 1080 || fail "the click did not reach sway"
wait_until 5 grep -qx -- -v "$E2E_DIR/launched" || fail "a click on the second tile started nothing"
wait_until 5 layer_box_is "$home_box" || fail "after the jump the dock shows at $(layer_box)"
pass "a click on a tile starts its program with its parameter"
# Dragged by its panel 300 left and 400 up, the surface follows the pointer.
"${wl[@]}" "$click" $((x + 8)) $((y + h / 2)) 3840 1080 $((x + 8 - 300)) $((y + h / 2 - 400)) ||
  fail "the drag did not reach sway"
sleep 0.5
moved=$(layer_box)
[[ $moved =~ ^${w}x$h\+([0-9]+)\+([0-9]+)$ ]] && near "${BASH_REMATCH[1]}" $((x - 300)) 2 &&
  near "${BASH_REMATCH[2]}" $((y - 400)) 2 ||
  fail "dragged by -300,-400 from $home_box, the dock shows at $moved"
mx=${BASH_REMATCH[1]} my=${BASH_REMATCH[2]}
pass "a drag by its panel moves the surface with the pointer ($moved)"
# ---- menus: layer surfaces of their own at the pointer ---------------------------
"${wl[@]}" grim "$E2E_DIR/before.png"
# The panel's menu, right of the first tile and further right: Qt makes the
# menu's surface anew at each show, and each gets the role and its place.
for px in $((mx + 8)) $((mx + 20)); do
  py=$((my + h / 2))
  "${wl[@]}" "$click" -r $px $py 3840 1080 || fail "the right click did not reach sway"
  wait_until 5 menu_near $px $py ||
    fail "the panel's menu: changed $(changed_since "$E2E_DIR/before.png"), pointer at $px,$py"
  [[ -n ${E2E_SHOTS:-} ]] && cp "$E2E_DIR/now.png" "$E2E_SHOTS/sway-panel-menu.png"
  "${wl[@]}" wtype -s 200 -k Escape
  wait_until 5 layer_box_is "$moved" || fail "Escape left the panel's menu open ($(layer_box))"
  pass "the panel's menu opens at the pointer ($px,$py) and Escape closes it"
done
# The panel's group submenu, a popup of the menu's popup: its third group
# (one tile) is shown, and F1 brings the first back.
px=$((mx + 8)) py=$((my + h / 2))
"${wl[@]}" grim "$E2E_DIR/before.png"
"${wl[@]}" "$click" -r $px $py 3840 1080 || fail "the right click did not reach sway"
wait_until 5 menu_near $px $py || fail "the panel's menu did not open for the group submenu"
menu=$(changed_since "$E2E_DIR/before.png")
"${wl[@]}" grim "$E2E_DIR/before.png"
"${wl[@]}" "$click" $((px + 40)) $((py + 73)) 3840 1080 || fail "the click did not reach sway"
submenu_open() { [[ $(changed_since "$E2E_DIR/before.png") =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]] && ((BASH_REMATCH[1] > 60)); }
wait_until 5 submenu_open || fail "the group submenu did not open (menu $menu)"
[[ $(changed_since "$E2E_DIR/before.png") =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+ ]]
sub_right=$((BASH_REMATCH[2] + BASH_REMATCH[1]))
"${wl[@]}" "$click" $((sub_right - 60)) $((py + 73 + 51)) 3840 1080 || fail "the click did not reach sway"
wait_until 5 layer_box_is "$(shifted "$((w - 2 * slot))x$h+$mx+$my" 0)" ||
  fail "the submenu's third group: the dock shows at $(layer_box), expected one tile at $mx,$my"
"${wl[@]}" "$click" $((mx + 8)) $((my + h / 2)) 3840 1080 || fail "the click did not reach sway"
sleep 0.3
"${wl[@]}" wtype -s 200 -k F1
wait_until 5 layer_box_is "$moved" || fail "F1 after the submenu: the dock shows at $(layer_box)"
pass "the panel's group submenu opens beside its menu and its third group is shown"
"${wl[@]}" grim "$E2E_DIR/before.png"
# The third tile's menu; its second item removes the entry.
px=$((mx + 48 + 2 * slot)) py=$((my + 48))
"${wl[@]}" "$click" -r $px $py 3840 1080 || fail "the right click did not reach sway"
wait_until 5 menu_near $px $py || fail "the tile's menu: changed $(changed_since "$E2E_DIR/before.png"), pointer at $px,$py"
[[ -n ${E2E_SHOTS:-} ]] && cp "$E2E_DIR/now.png" "$E2E_SHOTS/sway-tile-menu.png"
"${wl[@]}" "$click" $((px + 40)) $((py + 47)) 3840 1080 || fail "the click did not reach sway"
wait_until 5 layer_box_is "$((w - slot))x$h+$mx+$my" || fail "after Delete the dock shows at $(layer_box)"
(($(grep -c . "$E2E_HOME/PondwillowPath0.txt") == 2)) && ! grep -q picture.png "$E2E_HOME/PondwillowPath0.txt" ||
  fail "after Delete the group holds: $(cat "$E2E_HOME/PondwillowPath0.txt")"
pass "the tile's menu opens at the pointer ($px,$py) and its Delete removes the third entry"
# The settings window, an ordinary window, opens on F12; closed with Escape it
# lays the dock out again, and the dock stays anchored where it was.
after_delete="$((w - slot))x$h+$mx+$my"
"${wl[@]}" grim "$E2E_DIR/before.png"
big_window() {
  local b
  b=$(changed_since "$E2E_DIR/before.png") && [[ $b =~ ^([0-9]+)x([0-9]+) ]] &&
    ((BASH_REMATCH[1] > 300 && BASH_REMATCH[2] > 200))
}
"${wl[@]}" wtype -s 200 -k F12
wait_until 5 big_window || fail "F12 opened no settings window (changed $(changed_since "$E2E_DIR/before.png"))"
"${wl[@]}" wtype -s 200 -k Escape
wait_until 5 layer_box_is "$after_delete" ||
  fail "after the settings window the dock shows at $(layer_box), not $after_delete"
pass "the settings window opens and closes; the dock stays at $after_delete"

# "Stay on top" set in the settings window: the dock goes to the top layer,
# still a layer surface (hiding the window would drop its role), at
# the same place. The settings window floats (it has a fixed size); sway's
# tree gives its place.
settings_origin() {
  local sock
  sock=$(ls "$run"/sway-ipc.*.sock 2>/dev/null | head -n1) && [[ -S $sock ]] || return 1
  "${wl[@]}" swaymsg -s "$sock" -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
def walk(n):
    if n.get("name") == sys.argv[1] and n.get("pid"):
        r, w = n["rect"], n["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"]); sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
    sys.exit(1) if n.get("type") == "root" else None
walk(json.load(sys.stdin))' "設定"
}
# A click on the panel gives the dock the keyboard back.
"${wl[@]}" "$click" $((mx + 8)) $((my + h / 2)) 3840 1080 || fail "the click did not reach sway"
sleep 0.3
"${wl[@]}" grim "$E2E_DIR/before.png"
"${wl[@]}" wtype -s 200 -k F12
wait_until 5 big_window || fail "F12 opened no settings window the second time"
wait_until 5 settings_origin >/dev/null || fail "sway's tree has no settings window"
read -r sx sy < <(settings_origin)
# The "Top" choice of the style box.
"${wl[@]}" "$click" $((sx + 24 + 104 + 10)) $((sy + 24 + 24 + 11)) 3840 1080 ||
  fail "the click did not reach sway"
sleep 0.3
"${wl[@]}" wtype -s 200 -k Escape
wait_until 5 layer_box_is "$after_delete" ||
  fail "after stay on top was set the dock shows at $(layer_box), not $after_delete"
pass "stay on top set in the settings window: the dock changes its layer and stays at $after_delete"
# A click on another program's window closes the dock's menu. The program
# opens on the second monitor, where the pointer clicked last.
"${wl[@]}" "$click" 2880 540 3840 1080 || fail "the click did not reach sway"
"${wl[@]}" weston-flower >"$E2E_DIR/other.log" 2>&1 &
other_pid=$!
E2E_PIDS+=($other_pid)
first_box() { "${wl[@]}" grim -g "0,0 1920x1080" "$E2E_DIR/first.png" && box_of "$E2E_DIR/first.png"; }
other_shown() {
  local b
  b=$("${wl[@]}" grim -g "1920,0 1920x1080" "$E2E_DIR/second.png" && box_of "$E2E_DIR/second.png") &&
    [[ -n $b && $b != 0x0* ]]
}
wait_until 5 other_shown || fail "the other program's window did not show"
px=$((mx + 48)) py=$((my + 48))
"${wl[@]}" grim "$E2E_DIR/before.png"
"${wl[@]}" "$click" -r $px $py 3840 1080 || fail "the right click did not reach sway"
wait_until 5 menu_near $px $py ||
  fail "the tile's menu on the top-layer dock: changed $(changed_since "$E2E_DIR/before.png"), pointer at $px,$py"
"${wl[@]}" "$click" 2880 540 3840 1080 || fail "the click did not reach sway"
wait_until 5 eval '[[ $(first_box) == "$after_delete" ]]' ||
  fail "a click on another program left the dock's menu open ($(first_box))"
pass "a click on another program closes the dock's menu"
# A click on the panel of the dock whose panel's top-left corner shows at X,Y
# gives it the keyboard; Ctrl+X then ends it, which saves its settings: the
# place it shows at (the window's top is 30 above the panel at the bottom
# edge). $saved is the saved place.
click_ctrl_x_saves() { # x y
  "${wl[@]}" "$click" $(($1 + 8)) $(($2 + h / 2)) 3840 1080 || fail "the click did not reach sway"
  sleep 0.3
  "${wl[@]}" wtype -s 200 -M ctrl -k x -m ctrl
  wait_dock_exit
  ((DOCK_RC == 0)) || fail "Ctrl+X: the dock exited with status $DOCK_RC"
  saved="$(ini_value "$E2E_HOME/Pondwillow.ini" Form Left),$(ini_value "$E2E_HOME/Pondwillow.ini" Form Top)"
  [[ $saved == "$1,$(($2 - 30))" ]] || fail "Ctrl+X saved $saved, the dock stood at $1,$(($2 - 30))"
}
click_ctrl_x_saves "$mx" "$my"
[[ $(ini_value "$E2E_HOME/Pondwillow.ini" Mode Top) == 1 ]] ||
  fail "Ctrl+X saved stay on top as '$(ini_value "$E2E_HOME/Pondwillow.ini" Mode Top)'"
pass "Ctrl+X ends the dock and saves $saved, the place on screen, with stay on top"

# ---- a drag onto the other monitor and back -------------------------------------
# A layer surface belongs to one output: carried across, the dock stands on
# the monitor the pointer leaves it on once the button is let go, where the
# pointer put it. Ctrl+X saves that place, the dock starts there again, and
# dragged back it returns to the first monitor.
# Holds once the box BOXER gives is WxH within 2 px of X,Y.
box_near() { # boxer w h x y
  [[ $($1) =~ ^$2x$3\+([0-9]+)\+([0-9]+)$ ]] && near "${BASH_REMATCH[1]}" "$4" 2 &&
    near "${BASH_REMATCH[2]}" "$5" 2
}
# The other program goes first: the dock is the only thing on screen.
kill "$other_pid"
wait_until 5 eval '! other_shown' || fail "the other program's window stays"
write_group
ini 0 800 2000 mbottom
start_layer_dock "$home_box"
px=$((x + 8)) py=$((y + h / 2))
"${wl[@]}" "$click" $px $py 3840 1080 $((px + 1500)) $((py - 400)) || fail "the drag did not reach sway"
wait_until 5 box_near layer_box "$w" "$h" $((x + 1500)) $((y - 400)) ||
  fail "dragged by 1500,-400 from $home_box onto the second monitor, the dock shows at $(layer_box)"
[[ $(layer_box) =~ \+([0-9]+)\+([0-9]+)$ ]]
ox=${BASH_REMATCH[1]} oy=${BASH_REMATCH[2]}
pass "dragged onto the second monitor, the dock stands where the pointer left it ($(layer_box))"
click_ctrl_x_saves "$ox" "$oy"
start_layer_dock "${w}x$h+$ox+$oy"
pass "Ctrl+X saves $saved, and the dock starts there again"
px=$((ox + 8)) py=$((oy + h / 2))
"${wl[@]}" "$click" $px $py 3840 1080 $((px - 1000)) $((py + 100)) || fail "the drag did not reach sway"
# sway 1.7 leaves a moved layer surface's old pictures on a monitor that does
# not start at 0,0 until something else redraws them: only the first
# monitor's picture counts.
wait_until 5 box_near first_box "$w" "$h" $((ox - 1000)) $((oy + 100)) ||
  fail "dragged by -1000,100 from $ox,$oy back onto the first monitor, it shows at $(first_box)"
pass "dragged back, the dock stands on the first monitor where the pointer left it ($(first_box))"
stop_dock
summary
