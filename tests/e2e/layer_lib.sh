# What the layer-surface tests (sway.sh, kwin.sh) share: the dock's home with
# three entries, what the dock shows, and its start as a client of the
# compositor. Sourced after lib.sh by a test that sets $dock, $back (the
# background's colour), the array wl (what runs a client of the compositor)
# and a function layer_shot FILE (a picture of what the compositor shows).

# Ends the process group led by $1, a compositor started with setsid, and
# waits up to 5 s for all of it to be gone.
end_group() {
  local i
  [[ -n $1 ]] || return 0
  kill -- -"$1" 2>/dev/null
  for i in $(seq 50); do kill -0 -- -"$1" 2>/dev/null || break; sleep 0.1; done
}

# Group 0 holds three entries, the second's program writing its arguments to
# $E2E_DIR/launched; group 2 holds one.
write_group() {
  printf '%s,,Notes\r\n%s,-v,Script\r\n%s,,Picture\r\n' \
    "$E2E_HOME/notes.txt" "$E2E_HOME/script.sh" "$E2E_HOME/picture.png" >"$E2E_HOME/PondwillowPath0.txt"
}
layer_home() {
  local f
  prepare_home "$dock"
  add_wayland_module "$dock"
  for f in notes.txt script.sh picture.png; do echo x >"$E2E_HOME/$f"; done
  printf '#!/bin/sh\necho "$@" >"%s"\n' "$E2E_DIR/launched" >"$E2E_HOME/script.sh"
  chmod 0755 "$E2E_HOME/script.sh"
  write_group
  printf '%s,,Notes\r\n' "$E2E_HOME/notes.txt" >"$E2E_HOME/PondwillowPath2.txt"
}

# The box around every pixel of a picture that is not the background, as
# WxH+X+Y; the same of the X server's screen.
box_of() { convert "$1" -fuzz 1% -transparent "$back" -format '%@' info: 2>/dev/null; }
x_box() { shot "$E2E_DIR/x.png" && box_of "$E2E_DIR/x.png"; }
# The box around what the compositor shows, whose picture is kept in
# $E2E_DIR/layer.png.
layer_box() { layer_shot "$E2E_DIR/layer.png" && box_of "$E2E_DIR/layer.png"; }
# Holds once the dock's box is BOX (or any box, when BOX is empty).
layer_box_is() { local b; b=$(layer_box) && [[ $b != 0x0* && ( -z $1 || $b == "$1" ) ]]; }

# The dock as a client of the compositor, as a Wayland session starts it;
# waits until it shows (as BOX, when given) and its picture stops changing
# (the tiles' pictures arrive).
start_layer_dock() { # [box]
  mkdir -p "$E2E_DIR/dock-runtime"
  chmod 0700 "$E2E_DIR/dock-runtime"
  (cd "$E2E_HOME" && exec "${wl[@]}" XDG_RUNTIME_DIR="$E2E_DIR/dock-runtime" ./Pondwillow) \
    >"$E2E_DIR/dock.log" 2>&1 &
  DOCK_PID=$!
  E2E_PIDS+=($DOCK_PID)
  wait_until 20 layer_box_is "${1:-}" || fail "no dock on the compositor's output (box $(layer_box))"
  local before=""
  until [[ $(layer_box) == "$before" ]]; do before=$(layer_box); sleep 0.3; done
}

# The dock stored at LEFT,TOP at the bottom edge, started: $home_box is what
# it shows, $w,$h its size and $x,$y its place.
start_home_dock() { # left top
  ini 0 "$1" "$2" mbottom
  start_layer_dock
  home_box=$(layer_box)
  [[ $home_box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "box $home_box"
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
}

ini() { printf '[Form]\r\nMode=%s\r\nLeft=%s\r\nTop=%s\r\n[Refrect]\r\nMode=%s\r\n' "$@" >"$E2E_HOME/Pondwillow.ini"; }

# Moves a box WxH+X+Y right by N pixels.
shifted() { [[ $1 =~ ^([0-9]+x[0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && echo "${BASH_REMATCH[1]}+$((BASH_REMATCH[2] + $2))+${BASH_REMATCH[3]}"; }

# The dock stored at LEFT,TOP (VERTICAL, EDGE) shows under the compositor
# exactly where it shows under X, moved right by SHIFT (the left of the
# compositor's monitor it stands on, where X has only one).
same_place_as_x() { # compositor name vertical left top edge [shift]
  local shift=${7:-0} want got
  ini "$3" $(($4 - shift)) "$5" "$6"
  start_dock
  sleep 0.5
  want=$(shifted "$(x_box)" "$shift")
  stop_dock
  ini "$3" "$4" "$5" "$6"
  start_layer_dock "$want"
  got=$(layer_box)
  [[ $got == "$want" ]] || fail "$2: under $1 at $got, under X at $want"
  [[ -n ${E2E_SHOTS:-} ]] && cp "$E2E_DIR/layer.png" "$E2E_SHOTS/$1-$2.png"
  stop_dock
  pass "$2: under $1 where it is under X ($got)"
}

# ---- tooltips ---------------------------------------------------------------------
# The dock at the bottom with hints on; $tx,$ty is its panel's top-left corner.
start_hint_dock() {
  ini 0 800 2000 mbottom
  printf '[Hint]\r\nShow=1\r\n' >>"$E2E_HOME/Pondwillow.ini"
  start_layer_dock
  [[ $(layer_box) =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] || fail "box $(layer_box)"
  tx=${BASH_REMATCH[1]} ty=${BASH_REMATCH[2]}
}
# The box around the tooltip's colour, Qt's pale yellow, which nothing else
# on the screen has, as WxH+X+Y (0x0+... when none shows).
tip_box() {
  layer_shot "$E2E_DIR/tip.png" &&
    convert "$E2E_DIR/tip.png" -fuzz 2% -fill black +opaque '#ffffdc' -format '%@' info: 2>/dev/null
}
# Holds once a tooltip wider than MIN px, 10 to 40 high, shows with its
# top-left corner within 30 px right of and 40 below X,Y: $tip is its box.
tip_near() { # x y min
  tip=$(tip_box) && [[ $tip =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] &&
    ((BASH_REMATCH[1] > $3 && BASH_REMATCH[2] >= 10 && BASH_REMATCH[2] <= 40)) &&
    ((BASH_REMATCH[3] >= $1 - 5 && BASH_REMATCH[3] <= $1 + 30)) &&
    ((BASH_REMATCH[4] >= $2 && BASH_REMATCH[4] <= $2 + 40))
}

# ---- menus ------------------------------------------------------------------------
# The part of the screen that changed since the picture in $1, as WxH+X+Y.
changed_since() {
  layer_shot "$E2E_DIR/now.png" &&
    convert "$1" "$E2E_DIR/now.png" -compose difference -composite -fuzz 1% -transparent black \
      -format '%@' info: 2>/dev/null
}
# Holds once a menu shows with its top-left corner within 30 px of X,Y.
menu_near() {
  local b
  b=$(changed_since "$E2E_DIR/before.png") || return 1
  [[ $b =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 60)) &&
    near "${BASH_REMATCH[3]}" "$1" 30 && near "${BASH_REMATCH[4]}" "$2" 30
}
