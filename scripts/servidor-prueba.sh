#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL server of its own: a new cluster in a temporary
# folder, listening on the loopback only, with a random password; the command sees it as
# VORN_PRUEBA_SERVIDOR (connection string) and VORN_PRUEBA_CLAVE. The cluster is stopped and its
# folder removed at the end, whatever happens. The cluster's engine refuses to run as root, so
# as root it runs as the user "nobody".
#   scripts/servidor-prueba.sh ctest --test-dir build-test
set -euo pipefail
[ $# -gt 0 ] || { echo "Uso: scripts/servidor-prueba.sh ORDEN [ARGUMENTOS…]" >&2; exit 2; }
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$BIN" ] && [ -x "$BIN/initdb" ] || { echo "Falta PostgreSQL (paquete postgresql)." >&2; exit 1; }

DIR=$(mktemp -d /tmp/vorn-servidor.XXXXXX)
chmod 755 "$DIR"
COMO=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$DIR"
  COMO=(runuser -u nobody --)
fi
parar() {
  "${COMO[@]}" "$BIN/pg_ctl" -D "$DIR/datos" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
trap parar EXIT

CLAVE=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
printf '%s\n' "$CLAVE" > "$DIR/clave"
chmod 644 "$DIR/clave"
# A free port on the loopback.
PUERTO=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

"${COMO[@]}" "$BIN/initdb" -D "$DIR/datos" -U vorn_admin --pwfile="$DIR/clave" -E UTF8 --locale=C.UTF-8 \
  --locale-provider=icu --icu-locale=es --auth-local=scram-sha-256 --auth-host=scram-sha-256 >"$DIR/initdb.log" 2>&1 ||
  { cat "$DIR/initdb.log" >&2; exit 1; }
rm -f "$DIR/clave"
"${COMO[@]}" "$BIN/pg_ctl" -D "$DIR/datos" -l "$DIR/servidor.log" -w \
  -o "-c listen_addresses=127.0.0.1 -p $PUERTO -k $DIR -c fsync=off -c max_connections=60" start >/dev/null ||
  { cat "$DIR/servidor.log" >&2; exit 1; }

export VORN_PRUEBA_SERVIDOR="host=127.0.0.1 port=$PUERTO dbname=postgres user=vorn_admin"
export VORN_PRUEBA_CLAVE="$CLAVE"
echo "Servidor de prueba: $VORN_PRUEBA_SERVIDOR"
"$@"
