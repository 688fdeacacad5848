#!/usr/bin/env bash
# Usage: check-program-title.sh PROGRAM TITLE
# Starts the program in a fresh working directory seeded with the run-time data and waits for
# a top-level window with exactly that title. With LV_SCREENSHOT_DIR set, a screenshot of the
# screen is left there.
set -u
program=$1
title=$2
dir=$(mktemp -d)
[ -n "${LV_RUN_DIR:-}" ] && cp -r "$LV_RUN_DIR"/. "$dir"/ 2>/dev/null
cd "$dir"
"$program" >"$dir/out.log" 2>&1 &
pid=$!
cleanup() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; cd /; rm -rf "$dir"; }
trap cleanup EXIT
found=0
for _ in $(seq 900); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\": ("; then
    found=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "${LV_SCREENSHOT_DIR:-}" ]; then
  import -window root "$LV_SCREENSHOT_DIR/$(basename "$program").png" 2>/dev/null
fi
if [ $found -ne 1 ]; then
  echo "FAIL: no window titled \"$title\" from $program" >&2
  xwininfo -root -tree 2>/dev/null | grep '"' >&2
  cat "$dir/out.log" >&2
  exit 1
fi
echo "ok: $program shows \"$title\""
