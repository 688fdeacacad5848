#!/usr/bin/env bash
# Sets up, builds and starts Lumivane. The program reads Resources/, Shaders/ and ScatterPlot/
# from its working directory, which is build/run (or $LV_BUILD_DIR/run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
BUILD_DIR=${LV_BUILD_DIR:-build}
cd "$BUILD_DIR/run"
export QT_XCB_GL_INTEGRATION=xcb_glx
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
exec ../lumivane "$@"
