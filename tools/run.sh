#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh tarvo tarvo-setup
# The first run installs: program folder, default folders, shipped data.
./build/tarvo-setup
exec ./build/tarvo "$@"
