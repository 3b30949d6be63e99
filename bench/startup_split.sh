#!/usr/bin/env bash
# Splits start-up at main(), for the dock and the floor, on a private X server
# (Xvfb and openbox, as compare.sh runs them):
#   to main    from exec to the first line of main(): the dynamic loader, the
#              libraries' relocations and static initialisers, page faults;
#   to paint   from main() to the first paint event handled, the frame then
#              on its way to the X server.
# The dock is bench/startup_probe, which starts it as the program does, with
# COUNT launchers (desktop entries with icons of the installed theme); the
# floor is bench/floor_window at the dock's window size. Each is started RUNS
# times, alternating, and stopped once it has painted. Prints one line a run
# and the medians with min-max.
# Settings (environment): RUNS (8), COUNT (100), BUILD (build-rel).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-8}
COUNT=${COUNT:-100}
BUILD=${BUILD:-$root/build-rel}

if [[ -z "${PW_SPLIT_INNER:-}" ]]; then
  bash "$root/scripts/setup.sh" >/dev/null
  # A Release build; never a sanitizer build.
  cmake -S "$root" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" --target startup_probe floor_window >/dev/null
  # One session bus for the whole run, as a desktop has.
  exec env PW_SPLIT_INNER=1 dbus-run-session -- bash "$0" "$@"
fi

source "$root/tests/e2e/lib.sh"
source "$root/bench/launchers.sh"
start_x
set +e

apps="$E2E_DIR/apps" home="$E2E_DIR/dock-home"
mkdir -p "$apps" "$home"
write_desktop_entries "$apps" "$COUNT"
write_group_file "$home" "$apps" "$COUNT"
# The dock's files live next to its executable.
cp "$BUILD/bench/startup_probe" "$home/Pondwillow"

# Starts "$@" with the wall-clock times asked for, waits for its first paint,
# leaves it running ($PID) and sets $SPLIT to "TO_MAIN_MS TO_PAINT_MS".
split() {
  local log="$E2E_DIR/split.log" t0 i
  : >"$log"
  t0=$EPOCHREALTIME
  PW_BENCH_TIMES=1 "$@" >"$log" 2>&1 &
  PID=$!
  for i in $(seq 400); do grep -q '^paint at' "$log" && break; sleep 0.025; done
  SPLIT=$(awk -v t0="$t0" '/^main at/ { m = $3 } /^paint at/ { p = $3 }
    END { if (m == "" || p == "") print "- -"; else printf "%.1f %.1f\n", (m - t0) * 1000, (p - m) * 1000 }' "$log")
}
stop() {
  kill "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
}

# A first start of each warms the caches; the dock's gives the floor its size.
split "$home/Pondwillow"
sleep 0.5
win=$(xdotool search --pid "$PID" 2>/dev/null | head -1)
size=$(xwininfo -id "$win" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
stop
[[ -n "$size" && "$size" != " " ]] || { echo "startup_split: no window of the dock" >&2; exit 1; }
split "$BUILD/bench/floor_window" $size
stop

out="$E2E_DIR/split.tsv"
: >"$out"
for ((run = 1; run <= RUNS; run++)); do
  for program in dock floor; do
    case $program in
      dock) split "$home/Pondwillow" ;;
      floor) split "$BUILD/bench/floor_window" $size ;;
    esac
    stop
    read -r to_main to_paint <<<"$SPLIT"
    echo "$program run $run: to main $to_main ms, to paint $to_paint ms"
    echo "$program $SPLIT" >>"$out"
  done
done

# median (min-max) of column COL for a program
stat() {
  awk -v p="$1" -v c="$2" '$1 == p && $c != "-" { print $c }' "$out" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.1f (%.1f-%.1f)\n", m, v[1], v[NR] }'
}
echo "$COUNT entries, window $size, medians of $RUNS runs (min-max), ms:"
for program in dock floor; do
  echo "  $program: to main $(stat $program 2), to paint $(stat $program 3)"
done
