#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test as the
# users live: Spanish regional settings and Madrid time; the suites that handle dates and times run
# again in Canary time and in UTC.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_WERROR=ON -DVORN_BENCH=OFF
cmake --build build-test
export QT_QPA_PLATFORM=offscreen LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8
# The data layer's server cases run against a throwaway server of their own (see the script).
TZ=Europe/Madrid bash scripts/servidor-prueba.sh ctest --test-dir build-test --output-on-failure -j2
FECHAS='^(test_platform_db|test_data|test_data_wine|test_app_delegacion|test_export_ficheros|test_export_ventanas_vino|test_reports_vino|test_forms_wine|test_frmDeclaracionExistencias|test_forms_wine_produccion)$'
for zona in Atlantic/Canary UTC; do
  echo "== suites with dates in ${zona} =="
  TZ="$zona" ctest --test-dir build-test --output-on-failure -j2 -R "$FECHAS"
done
