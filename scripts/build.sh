#!/usr/bin/env bash
# Configures and builds into build/ (or $LV_BUILD_DIR): the targets named as arguments, or
# everything (programs, tests, benchmarks) when none is named. LV_CMAKE_ARGS holds extra
# configure options, e.g. LV_BUILD_DIR=build-asan LV_CMAKE_ARGS=-DLV_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${LV_BUILD_DIR:-build}
CMAKE_ARGS=${LV_CMAKE_ARGS:-}
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ -n "$CMAKE_ARGS" ]; then
  # shellcheck disable=SC2086 # the options are meant to split
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $CMAKE_ARGS
fi
if [ "$#" -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi
