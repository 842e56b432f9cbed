#!/usr/bin/env bash
# Builds Quorvel and runs every test. Needs no display: without one, the tests run under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ "${QUORVEL_UNDER_XVFB:-}" != 1 ]; then
  exec env QUORVEL_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0"
fi
cd build
ctest --output-on-failure --parallel "$(nproc)"
