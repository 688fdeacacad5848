#!/usr/bin/env bash
# Sets up, builds and starts Lumivane, or the program named in LV_PROGRAM (lumivane-build-1018,
# lumivane-build-1012). The programs read Resources/, Shaders/ and ScatterPlot/ from their
# working directory, which is build/run (or $LV_BUILD_DIR/run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The three programs and their run-time data only; the test command builds the rest.
bash scripts/build.sh lumivane lumivane-build-1018 lumivane-build-1012 lv_rundata
BUILD_DIR=${LV_BUILD_DIR:-build}
cd "$BUILD_DIR/run"
export QT_XCB_GL_INTEGRATION=xcb_glx
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
PROGRAM=${LV_PROGRAM:-lumivane}
case "$PROGRAM" in
  lumivane|lumivane-build-1018|lumivane-build-1012) ;;
  *) echo "LV_PROGRAM must be lumivane, lumivane-build-1018 or lumivane-build-1012" >&2; exit 2 ;;
esac
exec "../$PROGRAM" "$@"
