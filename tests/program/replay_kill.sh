#!/bin/sh
# A level recorded as it is played, the game killed (SIGKILL) in the middle:
# the recording plays back with --verify to its last whole second and its
# digest there matches. A file cut inside its first second, a file that is
# no recording and a missing one are refused with a message and status 2,
# never a crash.
#   replay_kill.sh <path to quorvane>   (needs DISPLAY, e.g. under xvfb-run, and xdotool)
set -u
. "$(dirname "$0")/../support/game_window.sh"
GAME=$1
BUILD=$(pwd)
WORK=$(mktemp -d /tmp/quorvane-replaykill-XXXXXX)
pid=
trap 'rm -rf "$WORK"' EXIT
ln -s "$BUILD/assets" "$WORK/assets"
cd "$WORK"
fail() {
    echo "FAIL: $*"
    for log in game.log verify.log; do
        [ -f "$log" ] && { echo "$log:"; cat "$log"; }
    done
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    exit 1
}
command -v xdotool >/dev/null || fail "xdotool is not installed"

printf '<settings volume="0" muted="1" fullscreen="0" width="1280" height="720"/>\n' >settings.xml
QUORVANE_TEST_START_LEVEL=1 "$GAME" >game.log 2>&1 &
pid=$!
wait_for_log "GAME: first frame presented" 1000 "the level never showed" \
    "the game ended before the level showed"
# A little real play: Blade walks right and down and slashes.
xdotool keydown d
sleep 1
xdotool keydown s
sleep 0.7
xdotool keyup s keyup d
xdotool click 1
sleep 2.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=
set -- replays/*.qvr
[ -f "$1" ] || fail "no recording in replays/"
[ $# -eq 1 ] || fail "$# recordings for one level"
recording=$1

"$GAME" --replay "$recording" --verify >verify.log 2>&1
status=$?
[ $status -eq 0 ] || fail "the cut recording did not verify (status $status)"
grep -q 'cut short, digest .* match$' verify.log || fail "no matching digest for the cut recording"
frames=$(sed -n 's/^REPLAY: .*: \([0-9]*\) frames.*/\1/p' verify.log)
[ $((frames % 60)) -eq 0 ] && [ "$frames" -ge 60 ] || fail "played $frames frames, not whole seconds"
echo "cut recording: $(grep '^REPLAY' verify.log)"

refused() {
    "$GAME" --replay "$1" --verify >verify.log 2>&1
    status=$?
    [ $status -eq 2 ] || fail "$2: status $status, not 2"
    grep -q "^quorvane: .*$3" verify.log || fail "$2: no message with '$3'"
    echo "$2: $(cat verify.log)"
}
# The head is 117 bytes (docs/replays.md); a few bytes of frames after it.
head -c 140 "$recording" >early.qvr
refused early.qvr "a file cut in its first second" "no whole second"
printf 'hello' >text.qvr
refused text.qvr "a file that is no recording" "not a recording of this game"
refused missing.qvr "a missing file" "cannot open"
echo "PASS"
