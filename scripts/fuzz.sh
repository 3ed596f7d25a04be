#!/usr/bin/env bash
# Builds every libFuzzer target of tests/fuzz with clang and runs each for SECONDS (30 unless
# told), starting from the seeds kept in tests/fuzz/corpus/<target>/ and growing a working corpus
# in the build folder. One line per target; exits non-zero when any target finds a crash, a leak
# or a timeout, naming the file that reproduces it.
#
#   scripts/fuzz.sh [SECONDS]        VORN_FUZZ_BUILD=carpeta changes the build folder (build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

segundos=${1:-30}
if ! [[ "$segundos" =~ ^[1-9][0-9]*$ ]]; then
  echo "Uso: scripts/fuzz.sh [SEGUNDOS]; SEGUNDOS debe ser un número entero positivo, no «$segundos»." >&2
  exit 2
fi
build=${VORN_FUZZ_BUILD:-build-fuzz}
mkdir -p "$build"

# libFuzzer comes with clang; install it when it is missing.
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang no está instalado; se instala con apt-get." >&2
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq clang
fi

# The cache launcher is set by the project itself when ccache is present.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_FUZZ=ON \
  -DVORN_SANITIZE=OFF -DVORN_BENCH=OFF -DVORN_WERROR=ON >"$build/configurar.log" 2>&1 ||
  { echo "No se pudo configurar la compilación con clang; véase $build/configurar.log" >&2; exit 1; }

objetivos=()
for fuente in tests/fuzz/fuzz_*.cpp; do
  objetivos+=("$(basename "$fuente" .cpp)")
done
cmake --build "$build" --target "${objetivos[@]}" -- -j2 >"$build/compilar.log" 2>&1 ||
  { tail -n 30 "$build/compilar.log" >&2; echo "La compilación de los objetivos falló; véase $build/compilar.log" >&2; exit 1; }

hallazgos=0
for t in "${objetivos[@]}"; do
  semillas="tests/fuzz/corpus/$t"
  trabajo="$build/fuzz-corpus/$t"
  artefactos="$build/fuzz-hallazgos/$t"
  registro="$build/fuzz-$t.log"
  mkdir -p "$trabajo" "$artefactos"
  [[ -d "$semillas" ]] || { echo "$t: falta el corpus de semillas $semillas" >&2; hallazgos=1; continue; }
  estado=0
  # The working corpus comes first: new inputs are written there, the seeds stay as they are.
  "$build/fuzz/$t" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artefactos/" "$trabajo" "$semillas" >"$registro" 2>&1 || estado=$?
  ejecuciones=$(grep -oP 'stat::number_of_executed_units:\s*\K[0-9]+' "$registro" | tail -n1 || true)
  cobertura=$(grep -oP '(?<=cov: )[0-9]+' "$registro" | tail -n1 || true)
  entradas=$(find "$trabajo" -type f | wc -l)
  if [[ $estado -eq 0 ]]; then
    printf '%-24s limpio: %s ejecuciones en %s s, cobertura %s, corpus %s entradas\n' \
      "$t" "${ejecuciones:-?}" "$segundos" "${cobertura:-?}" "$entradas"
  else
    hallazgos=1
    reproductor=$(grep -oP '(?<=Test unit written to ).*' "$registro" | tail -n1 || true)
    tipo=$(grep -oP 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer): \K[-a-zA-Z ]+' \
      "$registro" | head -n1 || true)
    printf '%-24s HALLAZGO (%s), estado %s: reproducir con %s %s; registro %s\n' \
      "$t" "${tipo:-desconocido}" "$estado" "$build/fuzz/$t" "${reproductor:-?}" "$registro"
  fi
done
exit $hallazgos
