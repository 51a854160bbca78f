#!/usr/bin/env bash
# Load: LEITORES (500) readers at once, each clicking a choice once a second for SEGUNDOS (30),
# through scripts/biblioteca.sh's nginx and its two quelar-web processes, with wrk.
#   bench/carga_web.sh [LEITORES] [SEGUNDOS]
set -euo pipefail
FONTE=$(cd "$(dirname "$0")/.." && pwd)
LEITORES=${1:-500}
SEGUNDOS=${2:-30}
PASTA=$(mktemp -d)
BIBLIOTECA=""
encerra() {
  [ -n "$BIBLIOTECA" ] && kill "$BIBLIOTECA" 2>/dev/null && wait "$BIBLIOTECA" 2>/dev/null || true
  rm -rf "$PASTA"
}
trap encerra EXIT

PORTA=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
# One address sends every reader's clicks here, so its limit is lifted for the measure.
QUELAR_WEB_LIMITE=100000 XDG_STATE_HOME="$PASTA" "$FONTE/scripts/biblioteca.sh" "$PORTA" > "$PASTA/biblioteca" &
BIBLIOTECA=$!
until grep -q "Leia os livros" "$PASTA/biblioteca" 2>/dev/null; do
  kill -0 "$BIBLIOTECA" 2>/dev/null || { echo "$0: a biblioteca não subiu" >&2; exit 1; }
  sleep 0.1
done

# Sealed states all over the sample: a path of choices, each state kept with its next choice.
URL="http://127.0.0.1:$PORTA/ler/exemplos/caverna/caverna"
estado=$(curl -s -d acao=abrir "$URL" | python3 -c 'import json,sys; print(json.load(sys.stdin)["estado"])')
echo "return {" > "$PASTA/estados.lua"
for k in 2 1 2 1 1 1 1 1 1 1; do
  echo "{caminho = \"/ler/exemplos/caverna/caverna\", escolha = $k, estado = \"$estado\"}," >> "$PASTA/estados.lua"
  estado=$(curl -s --data-urlencode "estado=$estado" -d "acao=escolha:$k" "$URL" |
           python3 -c 'import json,sys; print(json.load(sys.stdin)["estado"])')
done
echo "}" >> "$PASTA/estados.lua"

CARGA_ESTADOS="$PASTA/estados.lua" CARGA_LEITORES=$LEITORES CARGA_LINHAS=2 wrk -t 2 -c "$LEITORES" -d "${SEGUNDOS}s" --timeout 10s --latency \
  -s "$FONTE/bench/carga_web.lua" "http://127.0.0.1:$PORTA"
