#!/usr/bin/env bash
# Builds Quorvel and runs every test: the main suite, then the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzz target. Needs no display: without one, the
# tests run under xvfb-run. Every part runs even when an earlier one failed; the run fails if any did,
# and the summary at the end names the failed parts in that order.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ "${QUORVEL_UNDER_XVFB:-}" != 1 ]; then
  exec env QUORVEL_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0"
fi

failed=()
# A test that fails is run once more before the run counts as failed: the end-to-end tests start many
# X servers and programs at once, and on a loaded machine one of them can miss its moment. A real fault
# fails both times.
(cd build && ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2) || failed+=("main suite")
./scripts/check-sanitizers.sh || failed+=("sanitizer run (build-asan/)")
./scripts/fuzz-smoke.sh || failed+=("fuzz smoke run (build-fuzz/)")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'test.sh: FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "test.sh: main suite, sanitizer run and fuzz smoke run passed"
