#!/usr/bin/env bash
# Builds Quorvel and starts it on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/quorvel
