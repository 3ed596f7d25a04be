#!/usr/bin/env bash
# Builds the Debian package from a Release build folder and checks it:
#   bash scripts/paquete.sh [BUILD_DIR]          builds build-release/ (or BUILD_DIR) and the .deb
#   bash scripts/paquete.sh --instalar [BUILD_DIR]
#        also installs it with apt (as root or through sudo) and starts `vorn` as an ordinary
#        user under a virtual display: the per-user folder must be made and the program must run.
set -euo pipefail
cd "$(dirname "$0")/.."
instalar=0
if [ "${1:-}" = "--instalar" ]; then instalar=1; shift; fi
build="${1:-build-release}"
bash scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=OFF
fi
cmake --build "$build" --target vorn bd_instalacion iconos vorn_comprimidos
(cd "$build" && rm -f vorn_*.deb && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb="$(ls "$build"/vorn_*.deb)"
echo "Paquete: $deb"

# Contents: the program with its installation files, the link on the path, launcher and icons.
contenido="$(dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}')"
for f in ./usr/lib/vorn/vorn ./usr/lib/vorn/VORN_NEW.MDB ./usr/lib/vorn/VERSION.TXT ./usr/lib/vorn/Vorn.html \
         "./usr/bin/vorn -> ../lib/vorn/vorn" ./usr/share/applications/vorn.desktop \
         ./usr/share/icons/hicolor/48x48/apps/vorn.png ./usr/share/icons/hicolor/256x256/apps/vorn.png \
         ./usr/share/man/man1/vorn.1.gz ./usr/share/bash-completion/completions/vorn \
         ./usr/share/doc/vorn/copyright ./usr/share/doc/vorn/changelog.gz \
         ./usr/share/metainfo/invalid.vorn.Vorn.metainfo.xml; do
  grep -qxF "$f" <<<"$contenido" || { echo "Falta en el paquete: $f"; echo "$contenido"; exit 1; }
done
depende="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libsqlcipher libzip qt6-qpa-plugins qt6-translations-l10n; do
  grep -q "$d" <<<"$depende" || { echo "El paquete no declara la dependencia $d: $depende"; exit 1; }
done
# Debian's own checks, never skipped: install-deps.sh installs them.
desktop-file-validate share/applications/vorn.desktop
appstreamcli validate --no-net share/metainfo/invalid.vorn.Vorn.metainfo.xml
raiz=()
[ "$(id -u)" -eq 0 ] && raiz=(--allow-root)
lintian "${raiz[@]}" --fail-on error,warning --tag-display-limit 0 "$deb" \
  || { echo "lintian encuentra errores o avisos en $deb"; exit 1; }
echo "Contenido, dependencias, lanzador, metadatos y lintian correctos."
[ "$instalar" = 1 ] || exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$(realpath "$deb")" > /dev/null
usuario=vornprueba
id "$usuario" > /dev/null 2>&1 || $SUDO useradd -m "$usuario"
casa="$(getent passwd "$usuario" | cut -d: -f6)"
$SUDO rm -rf "$casa/.local/share/Tesmora"
# The program keeps running with its main window open: the timeout ends it (status 124).
set +e
$SUDO runuser -u "$usuario" -- env HOME="$casa" xvfb-run -a timeout 25 vorn > /tmp/vorn_paquete.log 2>&1
estado=$?
set -e
carpeta="$casa/.local/share/Tesmora/Vorn"
# The first start installs the working database (named as the upgrade names it) and empties the marker.
if [ "$estado" -ne 124 ] || ! $SUDO ls "$carpeta" | grep -qix 'vorn.mdb' || ! $SUDO test -f "$carpeta/VORN_NEW.MDB" \
   || $SUDO test -s "$carpeta/VERSION.TXT"; then
  echo "El programa instalado no arrancó como se esperaba (estado $estado):"
  cat /tmp/vorn_paquete.log
  $SUDO ls -la "$carpeta" || true
  exit 1
fi
# The user's data is the user's alone: the folder 0700, the database and its backups 0600.
modos="$($SUDO find "$carpeta" \( -type d -o -iname '*.mdb' \) -printf '%m %p\n')"
if grep -qv '^[67]00 ' <<<"$modos"; then
  echo "Ficheros de datos al alcance de otros usuarios:"; echo "$modos"; exit 1
fi
echo "Instalado y arrancado por $usuario: carpeta $carpeta creada con su base de datos."
