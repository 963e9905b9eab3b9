#!/usr/bin/env bash
# Builds everything once more with AddressSanitizer and UndefinedBehaviorSanitizer
# into ./build-asan and runs every test there; any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# -O1 keeps the instrumented tests quick and the reports' stacks readable;
# line tables (-g1) are all a report needs and they build faster than full
# debug information. Every finding stops the program (no recovery), so a
# report can never scroll past in a test that still passes.
flags="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# The benchmarks are left out: timings under a sanitizer mean nothing.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# See tools/build.sh: moc must look at every header again.
find build-asan -path "*_autogen/timestamp" -delete
cmake --build build-asan -j"$(nproc)"
cd build-asan
# Leaks are reported too. Fontconfig keeps its caches for the life of the
# process and never frees them; those are not ours to fix.
printf 'leak:libfontconfig\n' > lsan.supp
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)" --timeout 900
