#!/bin/bash
# The built MorvaneTest in a real X server (Xvfb), driven with real key
# presses and mouse clicks through xdotool; checks the INI file it writes
# beside itself.
#
#   MorvaneTest_xvfb.sh MORVANETEST WHERE SCREENSHOT_DIR
#
# WHERE (MorvaneTest_where) tells where the controls lie in the window: their
# size follows the font.
# Exit code 77 (skipped) when xvfb-run or xdotool is missing.  Screenshots
# (ImageMagick's import, when there) go to SCREENSHOT_DIR: MorvaneTest.png
# (the window at its first start) and ErrorBox.png.
set -euo pipefail

if [[ "${1:-}" != --inside ]]; then
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  program=$(realpath "$1")
  where=$(realpath "$2")
  shots=$3
  mkdir -p "$shots"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The INI file lands beside the executable: a copy in a directory of our own.
  cp "$program" "$work/MorvaneTest"
  cp "$where" "$work/MorvaneTest_where"
  unset QT_QPA_PLATFORM
  # Not exec: the shell stays, so its EXIT trap removes the work directory.
  status=0
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$work" "$(realpath "$shots")" || status=$?
  exit "$status"
fi

work=$2
shots=$3
ini=$work/MorvaneTest.ini
pid=
fail() {
  echo "FAIL: $*"
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  exit 1
}

# The middle of every control that a test clicks, from the window's corner.
declare -A middle
places=$("$work/MorvaneTest_where" edtZeroSelf edtIniterSelf btnIniterSetSelf edtZero) ||
  fail "MorvaneTest_where"
while read -r name x y; do
  middle[$name]="$x $y"
done <<<"$places"

# Starts the program and waits for its window; sets pid and window.
start() {
  "$work/MorvaneTest" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^MorvaneTest$' | head -1) ||
    fail "no window"
  # No window manager here: give the window the keyboard ourselves.
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

# Clicks the middle of a control.
click() {
  # shellcheck disable=SC2086  # "x y"
  xdotool mousemove --window "$window" ${middle[$1]} click 1
  sleep 0.2
}

# Waits for the program to end and checks that it ended well.
finish() {
  local i
  for i in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$1: the program did not end"
  wait "$pid" || fail "$1: exit code $?"
  pid=
}

expect_ini() {
  local expected actual
  expected=$(printf '[MorvaneTest]\r\nStringItem=%s\r\n' "$2")
  actual=$(cat "$ini" 2>/dev/null) || fail "$1: no INI file"
  [[ "$actual" == "$expected" ]] || fail "$1: INI file holds $(printf %q "$actual")"
  echo "ok - $1"
}

shoot() {
  command -v import >/dev/null && import -window "$1" "$shots/$2"
  return 0
}

# 1. First start, mouse and keys.  Ctrl+A in an input box clears all input
#    boxes (instead of selecting the text); typing into the Initer input box
#    then gives just "xyz"; IniterSetSelf sets TIniter's copy; Ctrl+X in an
#    input box ends the program (instead of cutting), which saves that copy.
start
shoot "$window" MorvaneTest.png
click edtZeroSelf
xdotool key ctrl+a
click edtIniterSelf
xdotool type --delay 50 xyz
click btnIniterSetSelf
click edtZero
xdotool key ctrl+x
finish "mouse and shortcuts"
expect_ini "mouse and shortcuts" xyz

# 2. Restart, keyboard only.  The focus starts on ZeroSet in the right box;
#    18 Tabs lead to the Initer input box of the left box, 4 back-Tabs from
#    there to IniterSetSelf.
start
xdotool key --delay 30 $(printf 'Tab %.0s' $(seq 18)) Home shift+End
xdotool type --delay 50 kbd
xdotool key --delay 30 shift+Tab shift+Tab shift+Tab shift+Tab space
sleep 0.2
xdotool key ctrl+x
finish "keyboard only"
expect_ini "keyboard only" kbd

# 3. The INI file cannot be written (a directory in its place): closing shows
#    the error box, and after OK the program ends normally.
rm -f "$ini"
mkdir "$ini"
start
xdotool key ctrl+x
box=
for i in $(seq 50); do
  box=$(xdotool search --onlyvisible --name '^MorvaneTest$' | grep -vx "$window" | head -1) && break
  sleep 0.1
done
[[ -n "$box" ]] || fail "no error box at shutdown"
sleep 0.3
shoot "$box" ErrorBox.png
xdotool windowfocus --sync "$box"
xdotool key Return
finish "write failure at shutdown"
[[ -d "$ini" ]] || fail "the INI directory is gone"
echo "ok - write failure at shutdown"
