#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and gives each a short run over its
# committed corpus (new inputs go to a scratch folder, not into the tree). Without clang it says so
# and skips.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
if ! command -v clang++ >/dev/null; then
  echo "fuzz-smoke: clang++ not found, fuzz targets skipped"
  exit 0
fi
jobs="${QUORVEL_JOBS:-$(nproc)}"
seconds="${QUORVEL_FUZZ_SECONDS:-30}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
targets=(fuzz_adapter_stream fuzz_mount_table)
cmake --build build-fuzz --parallel "$jobs" --target "${targets[@]}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
for target in "${targets[@]}"; do
  corpus="tests/fuzz/corpus/${target#fuzz_}"
  mkdir -p "$scratch/$target"
  echo "fuzz-smoke: $target for ${seconds} s over $corpus"
  "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 "$scratch/$target" "$corpus"
done
