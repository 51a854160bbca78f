#!/usr/bin/env bash
# Serves a library (by default the sample one in assets/biblioteca) with nginx on the loopback
# port PORTA, with basic authentication on "club/" for the demo login "leitor", password
# "quelar". Its books are also read in a browser at /ler/, from QUELAR_WEB_PROCESSOS (2)
# processes of build/quelar-web behind nginx, balanced without stickiness, each address
# limited to QUELAR_WEB_LIMITE (10) requests a second, each process answering QUELAR_WEB_LINHAS
# (8) requests at once. Stops with Ctrl+C (or SIGTERM); nothing is left behind but the web
# reader's key (see quelar-web --help).
#   scripts/biblioteca.sh PORTA [PASTA]
set -euo pipefail

WEB=${QUELAR_WEB:-$(cd "$(dirname "$0")/.." && pwd)/build/quelar-web}
PROCESSOS=${QUELAR_WEB_PROCESSOS:-2}
LIMITE=${QUELAR_WEB_LIMITE:-10}
LINHAS=${QUELAR_WEB_LINHAS:-8}
if [ $# -lt 1 ] || [ $# -gt 2 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ] || [ "$1" -gt 65535 ]; then
  echo "uso: $0 PORTA [PASTA_DA_BIBLIOTECA]   (PORTA de 1 a 65535)" >&2
  echo "     os livros em http://127.0.0.1:PORTA/ler/ pedem $WEB (cmake --build build)" >&2
  exit 2
fi
PORTA=$1
RAIZ=$(cd "${2:-$(dirname "$0")/../assets/biblioteca}" && pwd)

# nginx runs as this user with a configuration, a pid file and temporary folders of its own.
PREFIXO=$(mktemp -d)
NGINX=""
LEITORES=()
encerra() {
  for p in "$NGINX" "${LEITORES[@]}"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true
  done
  rm -rf "$PREFIXO"
}
trap encerra EXIT
trap 'exit 0' INT TERM

# The web reader's processes, each on a free port it names when it listens; they share the key.
UPSTREAM=""
ENDERECOS=""
if [ -x "$WEB" ]; then
  for i in $(seq "$PROCESSOS"); do
    "$WEB" --biblioteca "$RAIZ" --porta 0 --linhas "$LINHAS" > "$PREFIXO/web$i" &
    LEITORES+=($!)
    for _ in $(seq 400); do
      grep -q "/ler/" "$PREFIXO/web$i" && break
      kill -0 "${LEITORES[-1]}" 2>/dev/null || exit 1
      sleep 0.05
    done
    ENDERECOS+=" $(grep -o '127.0.0.1:[0-9]*' "$PREFIXO/web$i")"
    # A process passed over (see proxy_next_upstream) is tried again two seconds later.
    UPSTREAM+="server ${ENDERECOS##* } max_fails=1 fail_timeout=2s;"
  done
else
  echo "Aviso: $WEB não existe (cmake --build build): /ler/ não será servido." >&2
fi
if [ -n "$UPSTREAM" ]; then
  # No idle connections kept to the processes: each holds one of its threads per open connection.
  # Screen pictures are named by their pixels: one cache entry serves every reader's copy. One way
  # of writing a request reaches the cache, the one its answer was made for: a GET by its exact
  # address, and a picture's POST only as the page writes it (the name its whole query), the state
  # in the body; nothing else is kept or looked up.
  LER="upstream leitores { $UPSTREAM }
  proxy_cache_path $PREFIXO/telas levels=1:2 keys_zone=telas:10m max_size=512m inactive=1h use_temp_path=off;
  map \"\$request_method \$request_uri\" \$chave_ler {
    default \"\";
    \"~^(GET|HEAD) \" \$request_uri;
    \"~^POST /ler/[^?]+\\?tela=[A-Za-z0-9_-]+\$\" \"tela \$request_uri\";
  }
  map \$chave_ler \$fora_do_cache { \"\" 1; default 0; }"
  # A process that does not take the connection within a second, or answers that its threads are
  # held (503, within a second of their last request), is passed over for the next; the reader
  # keeps no game, so any request, a click among them, may go to another.
  LOCAL_LER="location /ler/ {
      limit_req zone=porendereco burst=$((2 * LIMITE)) nodelay;
      limit_req_status 429;
      limit_req_log_level warn;
      client_max_body_size 64k;
      proxy_pass http://leitores;
      proxy_set_header Host \$http_host;
      proxy_set_header X-Forwarded-Proto \$scheme;
      proxy_cache telas;
      proxy_cache_methods GET HEAD POST;
      proxy_cache_key \$chave_ler;
      proxy_cache_bypass \$fora_do_cache;
      proxy_no_cache \$fora_do_cache;
      proxy_cache_lock on;
      proxy_connect_timeout 1s;
      proxy_next_upstream error timeout http_503 non_idempotent;
      proxy_next_upstream_tries $PROCESSOS;
    }
    location = /ler { return 301 /ler/; }"
else
  LER=""
  LOCAL_LER=""
fi

# Whatever a book supplies is served in a sandbox: no script of it runs, and it has an origin of
# its own, out of reach of what the reader page keeps (quelar-web sends its files alike).
ARQUIVOS="add_header Content-Security-Policy \"sandbox; default-src 'self'; img-src 'self' data:\" always;
      add_header X-Content-Type-Options nosniff always;"

# The demo login of the club; the password file is made here, never kept.
echo 'leitor:{PLAIN}quelar' > "$PREFIXO/senhas"
cat > "$PREFIXO/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $PREFIXO/nginx.pid;
error_log stderr;
worker_rlimit_nofile 8192;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $PREFIXO/corpo;
  proxy_temp_path $PREFIXO/proxy;
  fastcgi_temp_path $PREFIXO/fastcgi;
  uwsgi_temp_path $PREFIXO/uwsgi;
  scgi_temp_path $PREFIXO/scgi;
  types { text/html htm html; text/plain txt inf; image/bmp bmp; image/jpeg jpg jpeg; audio/wav wav; }
  default_type application/octet-stream;
  sendfile on;
  client_header_timeout 10s;
  client_body_timeout 10s;
  send_timeout 30s;
  keepalive_timeout 15s;
  limit_req_zone \$binary_remote_addr zone=porendereco:1m rate=${LIMITE}r/s;
  $LER
  server {
    listen 127.0.0.1:$PORTA;
    root $RAIZ;
    location = / { return 204; }
    # What the server keeps about publishing (who published which book) is never served.
    location ^~ /.publicar { return 404; }
    # Nor a book being unpacked or removed, in a hidden folder beside the books.
    location ~ ^/vorpek/livros/\\. { return 404; }
    location / {
      $ARQUIVOS
    }
    location /club/ {
      auth_basic "club NORV";
      auth_basic_user_file $PREFIXO/senhas;
      $ARQUIVOS
    }
    $LOCAL_LER
  }
}
CONF

nginx -p "$PREFIXO" -c "$PREFIXO/nginx.conf" -e stderr &
NGINX=$!
for _ in $(seq 200); do
  curl -s -o /dev/null "http://127.0.0.1:$PORTA/" && break
  kill -0 "$NGINX" 2>/dev/null || exit 1
  sleep 0.05
done
echo "Biblioteca pronta em http://127.0.0.1:$PORTA/ (pasta $RAIZ)."
echo "No Quelar, escreva em Servidor: 127.0.0.1:$PORTA/   club: login leitor, senha quelar."
[ -n "$UPSTREAM" ] && echo "Processos do leitor:$ENDERECOS" &&
  echo "Leia os livros num navegador em http://127.0.0.1:$PORTA/ler/ ($PROCESSOS processos)."
wait "$NGINX"
