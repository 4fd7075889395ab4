#!/usr/bin/env bash
# Runs the real program on a virtual X screen, plays it with xdotool as a
# person would, and checks screenshots of what it shows: each must hold a
# picture (many colours), not a blank or single-colour screen.
#
#   bash tools/screen-test.sh [build folder]     (default: build)
#
# The virtual screen is 1920 x 1080 (SCREEN=WIDTHxHEIGHT another size); the
# frames and cores are sampled over 4 seconds each (SAMPLE_SECONDS more).
#
# Screenshots go to <build>/screens/. Needs xvfb, xdotool and imagemagick
# (tools/setup-debian.sh installs them). The time from start to the first menu
# frame is measured in-process by build/bench/bench_app_start.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
program="$build/game/tobrik"
shots="$build/screens"
[ -x "$program" ] || { echo "screen-test: $program is not built" >&2; exit 1; }
for tool in Xvfb xdotool import identify compare; do
  command -v "$tool" >/dev/null || { echo "screen-test: $tool is missing (tools/setup-debian.sh)" >&2; exit 1; }
done
screen="${SCREEN:-1920x1080}"
sample_seconds="${SAMPLE_SECONDS:-4}"
mkdir -p "$shots"
rm -f "$shots"/*.png

work="$(mktemp -d)"
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, told by the server itself.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "screen-test: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export TOBRIK_FRAME_STATS=1 # a line of frame statistics a second, read by frame_rate

colours() { identify -format '%k' "$1"; }
shoot() { import -window "$window" "$shots/$1.png"; }

# A screenshot that must hold a picture.
check_picture() {
  local name=$1 n
  shoot "$name"
  n=$(colours "$shots/$name.png")
  if [ "$n" -lt 16 ]; then
    echo "screen-test: $name: $n colours, not a picture" >&2
    exit 1
  fi
  echo "screen-test: $name: $n colours"
}

alive() {
  kill -0 "$game_pid" 2>/dev/null && return 0
  echo "screen-test: the game ended early" >&2
  cat "$work/game.log" >&2
  exit 1
}

# How much of two pictures differs, in per cent of the pixels.
difference() {
  local total changed
  total=$(identify -format '%[fx:w*h]' "$1")
  changed=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true)
  awk -v c="$changed" -v t="$total" 'BEGIN { printf "%d\n", c * 100 / t }'
}

# The waits below poll the picture (or the window) instead of sleeping for
# fixed times: each ends as soon as what it waits for shows, and fails after
# its bound, so a slow machine gets more time and a fast one wastes none.
POLL=0.1
now=0 # the latest poll: $work/poll$now.ppm
poll() {
  alive
  now=$((now + 1))
  import -window "$window" "$work/poll$now.ppm"
  rm -f "$work/poll$((now - 2)).ppm"
}
latest() { echo "$work/poll$now.ppm"; }
previous() { echo "$work/poll$((now - 1)).ppm"; }
deadline() { echo $(($(date +%s) + $1)); }
past() { [ "$(date +%s)" -ge "$1" ]; }

# Polls until the command $1 holds, for at most $2 seconds; else fails
# saying $3, with the screen shot as $4.
wait_for() {
  local until
  until=$(deadline "$2")
  while :; do
    sleep "$POLL"
    poll
    $1 && return 0
    past "$until" && { echo "screen-test: $3" >&2; shoot "$4"; exit 1; }
  done
}

# Until the picture stands still (two polls in a row alike but for a few
# pixels of animated buttons) and differs from $1 in at least $2 per cent.
settled_change_from() {
  local from=$1 least=$2 until
  until=$(deadline "${3:-20}")
  while ! past "$until"; do
    sleep "$POLL"
    poll
    [ "$(difference "$(previous)" "$(latest)")" -lt 1 ] || continue
    [ "$(difference "$from" "$(latest)")" -ge "$least" ] && return 0
  done
  return 1
}

# One key, pressed and let go as a person types it; then until the screen
# it opens stands. Keys are read as held at a frame, so a tap that fell into
# a loading (no frames run) is tapped again when nothing changed.
tap() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}
press() {
  local key=$1 what=$2 before
  poll
  before="$work/before.ppm"
  cp "$(latest)" "$before"
  for _ in 1 2 3; do
    tap "$key"
    settled_change_from "$before" 10 5 && return 0
  done
  echo "screen-test: $key did not open $what" >&2
  shoot "missing-$what"
  exit 1
}

start=$(date +%s%N)
"$program" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tobrik$' | head -1)
[ -n "$window" ] || { echo "screen-test: no game window" >&2; cat "$work/game.log" >&2; exit 1; }
echo "screen-test: window open $((($(date +%s%N) - start) / 1000000)) ms after start"

# Full screen is the display-sized window, even without a window manager.
until=$(deadline 10)
while :; do
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Position/ { p = $2 } /Geometry/ { g = $2 } END { print p " " g }')
  [ "$geometry" = "0,0 $screen" ] && break
  if past "$until"; then
    echo "screen-test: the full-screen window stands at $geometry, not over the display (0,0 $screen)" >&2
    exit 1
  fi
  sleep "$POLL"
done
xdotool windowfocus --sync "$window" || true

# The loading picture comes first, then the main menu, whose backdrop
# panels drift: the picture holds colours and moves.
moving_menu() {
  [ "$(colours "$(latest)")" -ge 16 ] && [ "$(difference "$(previous)" "$(latest)")" -ge 2 ]
}
poll
wait_for moving_menu 30 "no moving main menu" main-menu
check_picture main-menu
echo "screen-test: main menu $((($(date +%s%N) - start) / 1000000)) ms after start"

# A new game with the keyboard: New Game has the focus, then the difficulty
# dialog's Start, Next on two comic pages, Play on the third, which loads
# the level; the tip window of a new game comes up over it.
press Return "the difficulty dialog"
press Return "the first comic page"
press Return "the second comic page"
press Return "the third comic page"
press Return "the level"

# The tip's OK goes on to play, where a held arrow key walks the hero and
# the view follows him. Under the tip (or a loading) the arrow does nothing,
# so OK is pressed again until the hero walks (Return does nothing in play).
until=$(deadline 30)
while :; do
  tap Return
  sleep 0.5
  poll
  cp "$(latest)" "$work/before.ppm"
  xdotool keydown Right
  sleep 0.5
  xdotool keyup Right
  poll
  [ "$(difference "$work/before.ppm" "$(latest)")" -ge 2 ] && break
  past "$until" && { echo "screen-test: the hero does not walk: no play after the tip" >&2; shoot no-play; exit 1; }
done
check_picture first-level
changed=$(difference "$shots/main-menu.png" "$shots/first-level.png")
echo "screen-test: first-level differs from main-menu in $changed % of the pixels"
# Where the picture lies on the screen: the box of what is not black.
echo "screen-test: the picture covers $(convert "$shots/first-level.png" -fuzz 2% -format '%@' info:) of the $screen screen"
if [ "$changed" -lt 30 ]; then
  echo "screen-test: first-level looks like the main menu, not a level" >&2
  exit 1
fi

# The game's frames per second (the median of its once-a-second statistics)
# and the CPU it takes, of all its threads, over a few seconds where it
# stands: printed for a developer to read (README), not checked.
frame_rate() {
  local name=$1 lines before after start end fps
  lines=$(wc -l <"$work/game.log")
  before=$(awk '{ print $14 + $15 }' "/proc/$game_pid/stat")
  start=$(date +%s%N)
  sleep "$sample_seconds"
  after=$(awk '{ print $14 + $15 }' "/proc/$game_pid/stat")
  end=$(date +%s%N)
  fps=$(tail -n +"$((lines + 1))" "$work/game.log" | sed -n 's/^frames: \([0-9.]*\) fps.*/\1/p' |
    sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "no" }')
  awk -v name="$name" -v fps="$fps" -v ticks="$((after - before))" -v hz="$(getconf CLK_TCK)" \
    -v ns="$((end - start))" \
    'BEGIN { printf "screen-test: %s: %s frames per second, %.2f cores\n", name, fps, ticks / hz / (ns / 1e9) }'
}
frame_rate "in play"
# Esc goes back to the main menu, whose panels move: no waiting for it to stand.
poll
cp "$(latest)" "$work/before.ppm"
tap Escape
changed_from_before() { [ "$(difference "$work/before.ppm" "$(latest)")" -ge 10 ]; }
wait_for changed_from_before 20 "Esc did not open the main menu" no-menu
alive
frame_rate "main menu"

# Asked to end (as the desktop asks at log-out), the game closes its window
# and ends with exit code 0.
kill -TERM "$game_pid"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "screen-test: the game did not close" >&2
  exit 1
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { echo "screen-test: exit code $status" >&2; cat "$work/game.log" >&2; exit 1; }
echo "screen-test: passed; screenshots in $shots"
