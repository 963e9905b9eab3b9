#!/usr/bin/env bash
# Fails when a test run changed the source tree: a file newer than the stamp
# anywhere outside .git and the build folder that ran the tests, or anything
# git sees as changed or new.
# Usage: tools/check_tree.sh STAMP BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
stamp=$1
build=$2
changed=$(find . \( -path ./.git -o -path "./$build" \) -prune -o -newer "$stamp" -print | grep -v '^\.$' || true)
status=$(git status --porcelain)
if [ -n "$changed" ] || [ -n "$status" ]; then
  echo "The test run changed the source tree:" >&2
  [ -n "$changed" ] && echo "$changed" >&2
  [ -n "$status" ] && echo "$status" >&2
  exit 1
fi
