#!/usr/bin/env bash
# Installs what the program needs, builds it (Release, into build-run) and starts it from its
# application folder build-run/app, beside its installation database and help. Arguments are
# passed to the program (for example --carpeta-aplicacion DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=OFF
cmake --build build-run --target vorn bd_instalacion
exec build-run/app/vorn "$@"
