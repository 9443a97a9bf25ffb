#!/usr/bin/env bash
# Builds everything and runs every test: Linux unit and integration tests, then the
# Windows DLL cross-build with its export and import check, its smoke test and its editor
# tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-win -j "$jobs"
tools/check-dll.sh build-win/Ostin.dll
# The check picks the AVX2-compiled objects out of all of the engine's.
tools/check-wide-lanes.sh i686-w64-mingw32-nm build-win/core/CMakeFiles/ostin_core.dir/*.obj \
  build-win/dsp/CMakeFiles/ostin_dsp.dir/*.obj
tools/wine-smoke.sh build-win
# The same scenes through Ostin.so and, under wine, Ostin.dll: texts, chunks, MIDI and audio alike.
tools/compare-builds.sh build build-win
# cmake --install into a temporary prefix, the .deb and the Windows zip, each checked and tried.
tools/check-packages.sh build build-win
# The editor in a Win32 window under wine with a private Xvfb, compared with the Linux build's
# offscreen picture of the editor just opened (written by the editor tests above).
tools/wine-editor.sh build-win build/tests/editor/editor-offscreen.png

# A bounded libFuzzer run over chunks, event lists, parameter values, host time and the
# assignments file, in a clang build of its own with address and undefined-behaviour checks.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTIN_FUZZ=ON \
  -DOSTIN_BENCH=OFF -DOSTIN_SANITIZE=address,undefined \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all"
cmake --build build-fuzz -j "$jobs" --target ostin_fuzz
mkdir -p build-fuzz/corpus
build-fuzz/tests/fuzz/ostin_fuzz -max_total_time=60 -max_len=40000 -rss_limit_mb=4096 \
  -print_final_stats=1 build-fuzz/corpus

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of its
# own; any report fails the run.
cmake -S . -B build-address -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTIN_BENCH=OFF \
  -DOSTIN_SANITIZE=address,undefined
cmake --build build-address -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  ctest --test-dir build-address --output-on-failure -j "$jobs"

# The stress tests (edits from other threads while the engine renders and the editor is worked)
# under ThreadSanitizer.
cmake -S . -B build-thread -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTIN_BENCH=OFF -DOSTIN_SANITIZE=thread
cmake --build build-thread -j "$jobs" --target ostin_engine_stress_test ostin_editor_stress_test
TSAN_OPTIONS=halt_on_error=1 build-thread/tests/core/ostin_engine_stress_test
TSAN_OPTIONS=halt_on_error=1 build-thread/tests/editor/ostin_editor_stress_test
