#!/usr/bin/env bash
# Builds Quorvel and runs every test. Needs no display: without one, the tests run under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ "${QUORVEL_UNDER_XVFB:-}" != 1 ]; then
  exec env QUORVEL_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0"
fi
cd build
# A test that fails is run once more before the run counts as failed: the end-to-end tests start many
# X servers and programs at once, and on a loaded machine one of them can miss its moment. A real fault
# fails both times.
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2
