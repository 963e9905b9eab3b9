#!/usr/bin/env bash
# Configures and builds into ./build (Ninja). Extra arguments name targets.
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables (-g1) are all a backtrace needs; full debug information made
# compiling and linking much slower. A developer who wants it configures a
# build folder of their own.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
# Let moc look at every header again: in an existing build folder it can miss
# a new Q_OBJECT header that the source globs picked up (the check is cheap).
find build -path "*_autogen/timestamp" -delete
cmake --build build -j"$(nproc)" ${1:+--target "$@"}
