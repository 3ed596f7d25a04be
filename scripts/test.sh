#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_WERROR=ON -DVORN_BENCH=OFF
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
# The data layer's server cases run against a throwaway server of their own (see the script).
bash scripts/servidor-prueba.sh ctest --test-dir build-test --output-on-failure -j2
