#!/bin/sh
# Every recording in tests/replays (real play of each story level and of an
# endless level, made by scripts/record_replays.sh) played back with
# --verify: each must reach its recorded digest at every second. A
# recording that no longer matches names the first frame where it differs.
#   replay_corpus.sh <path to quorvane>   (needs DISPLAY, e.g. under xvfb-run)
set -u
GAME=$1
CORPUS=$(cd "$(dirname "$0")/../replays" && pwd)
BUILD=$(pwd)
WORK=$(mktemp -d /tmp/quorvane-corpus-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
ln -s "$BUILD/assets" "$WORK/assets"
cd "$WORK"
status=0
count=0
for recording in "$CORPUS"/*.qvr; do
    [ -f "$recording" ] || continue
    count=$((count + 1))
    if "$GAME" --replay "$recording" --verify >verify.log 2>&1 && grep -q ': match$' verify.log; then
        grep '^REPLAY' verify.log
    else
        echo "FAIL: $(basename "$recording")"
        cat verify.log
        status=1
    fi
done
[ $count -ge 8 ] || { echo "FAIL: $count recordings in $CORPUS, expected one per story level and an endless one"; status=1; }
exit $status
