#!/bin/sh
# Records the corpus of tests/replays again: each story level and the first
# level of a seeded endless run, 40 seconds of each played by the scripted
# newcomer of tests/program/same_seed_test.cpp (driving the game with input
# events), each kept as the game recorded it. Run it when play changes on
# purpose and say why in the commit; tests/program/replay_corpus.sh then
# checks the new recordings in CI.
#   scripts/record_replays.sh [build-dir]   (needs Xvfb: xvfb-run)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-"$ROOT/build"}
OUT="$ROOT/tests/replays"
mkdir -p "$OUT"
rm -f "$OUT"/*.qvr
cmake --build "$BUILD" -j "$(nproc)" --target quorvane tests_program
cd "$BUILD"
QUORVANE_RECORD_REPLAYS="$OUT" LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ./tests/tests_program --gtest_filter='Levels/SameSeedTest.*'
ls -l "$OUT"
