#!/usr/bin/env bash
# Sets up, builds and runs every test under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${LV_BUILD_DIR:-build}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export QT_XCB_GL_INTEGRATION=xcb_glx
cd "$BUILD_DIR"
xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure -j "$(nproc)" "$@"
