#!/usr/bin/env bash
# Serves a library with nginx on the loopback port PORTA: PASTA, or else a copy of the sample
# library (assets/biblioteca) in a temporary folder of its own, removed at the end, so that what
# members publish never lands in the source tree. The members file MEMBROS (htpasswd -B) guards
# "club/" and says who may publish; without one, a file with the demo member "leitor", password
# "quelar", is made. The processes below check the club's logins for nginx (read again when the
# file changes); each address makes at most QUELAR_PUBLICAR_LIMITE (30) attempts a minute at the
# club and at publishing together. Its books are also read in a browser at /ler/, from
# QUELAR_WEB_PROCESSOS (2) processes of build/quelar-web behind nginx, balanced without
# stickiness, each address limited to QUELAR_WEB_LIMITE (10) clicks and pages a second (covers
# and the page's own files five times as many, delayed rather than refused), each process
# answering QUELAR_WEB_LINHAS (8) requests at once. Members publish with PUT and DELETE
# /ler/_publicar/NOME (doc/publicar.md), bodies up to 64 MiB, each member at most
# QUELAR_PUBLICAR_COTA_LIVROS (20) books of QUELAR_PUBLICAR_COTA_MB (200) MiB in all.
# With QUELAR_CERTIFICADO and QUELAR_CHAVE (a PEM certificate and its key) the port speaks HTTPS
# instead. Stops with Ctrl+C (or SIGTERM); nothing is left behind but the web reader's key (see
# quelar-web --help) and what was published into PASTA.
#   scripts/biblioteca.sh PORTA [PASTA [MEMBROS]]
set -euo pipefail

WEB=${QUELAR_WEB:-$(cd "$(dirname "$0")/.." && pwd)/build/quelar-web}
PROCESSOS=${QUELAR_WEB_PROCESSOS:-2}
LIMITE=${QUELAR_WEB_LIMITE:-10}
LINHAS=${QUELAR_WEB_LINHAS:-8}
PUBLICAR_LIMITE=${QUELAR_PUBLICAR_LIMITE:-30}
COTA_LIVROS=${QUELAR_PUBLICAR_COTA_LIVROS:-20}
COTA_MB=${QUELAR_PUBLICAR_COTA_MB:-200}
CERTIFICADO=${QUELAR_CERTIFICADO:-}
CHAVE_TLS=${QUELAR_CHAVE:-}
if [ $# -lt 1 ] || [ $# -gt 3 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ] || [ "$1" -gt 65535 ]; then
  echo "uso: $0 PORTA [PASTA_DA_BIBLIOTECA [ARQUIVO_DE_MEMBROS]]   (PORTA de 1 a 65535)" >&2
  echo "     sem PASTA, serve uma cópia de assets/biblioteca, apagada no fim;" >&2
  echo "     sem MEMBROS, o membro de demonstração leitor, senha quelar (htpasswd -B);" >&2
  echo "     QUELAR_CERTIFICADO e QUELAR_CHAVE (PEM): a porta fala HTTPS;" >&2
  echo "     QUELAR_PUBLICAR_COTA_LIVROS e QUELAR_PUBLICAR_COTA_MB: a cota de cada membro (20 livros, 200 MiB);" >&2
  echo "     os livros em http://127.0.0.1:PORTA/ler/ pedem $WEB (cmake --build build)" >&2
  exit 2
fi
if { [ -n "$CERTIFICADO" ] && [ -z "$CHAVE_TLS" ]; } || { [ -z "$CERTIFICADO" ] && [ -n "$CHAVE_TLS" ]; }; then
  echo "$0: QUELAR_CERTIFICADO e QUELAR_CHAVE vão juntos" >&2
  exit 2
fi
PORTA=$1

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

if [ $# -ge 2 ]; then
  RAIZ=$(cd "$2" && pwd)
else
  RAIZ=$PREFIXO/biblioteca
  cp -R "$(dirname "$0")/../assets/biblioteca" "$RAIZ"
fi
if [ $# -ge 3 ]; then
  MEMBROS=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
else
  # The demo member, made here in bcrypt, never kept.
  MEMBROS=$PREFIXO/membros
  htpasswd -B -b -c "$MEMBROS" leitor quelar 2>/dev/null ||
    { echo "$0: não consegui criar o arquivo de membros com htpasswd (apache2-utils, scripts/setup.sh)" >&2; exit 1; }
fi
if [ -n "$CERTIFICADO" ]; then
  ESQUEMA=https
  CERTIFICADO=$(cd "$(dirname "$CERTIFICADO")" && pwd)/$(basename "$CERTIFICADO")
  CHAVE_TLS=$(cd "$(dirname "$CHAVE_TLS")" && pwd)/$(basename "$CHAVE_TLS")
  ESCUTA="listen 127.0.0.1:$PORTA ssl;
    ssl_certificate $CERTIFICADO;
    ssl_certificate_key $CHAVE_TLS;
    ssl_protocols TLSv1.2 TLSv1.3;"
else
  ESQUEMA=http
  ESCUTA="listen 127.0.0.1:$PORTA;"
fi

# The web reader's processes, each on a free port it names when it listens; they share the key.
UPSTREAM=""
ENDERECOS=""
if [ -x "$WEB" ]; then
  for i in $(seq "$PROCESSOS"); do
    "$WEB" --biblioteca "$RAIZ" --membros "$MEMBROS" --porta 0 --linhas "$LINHAS" \
      --cota-livros "$COTA_LIVROS" --cota-mb "$COTA_MB" > "$PREFIXO/web$i" &
    LEITORES+=($!)
    for _ in $(seq 400); do
      grep -qs "/ler/" "$PREFIXO/web$i" && break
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
  # in the body; nothing else is kept or looked up. The index, which changes with the catalogue, is
  # never looked up: its megabytes go straight through. The processes compress text as the request
  # asks: they are asked for gzip or nothing (brotli at httplib's level costs far more per click),
  # and each encoding is a cache entry of its own.
  # Covers and the page's own files come many at once (an index shows a cover per book in view)
  # and cost little once kept: they have a zone of their own that delays rather than refuses;
  # every other request of a reader counts in the clicks' zone. An empty key is not counted.
  LER="upstream leitores { $UPSTREAM }
  proxy_cache_path $PREFIXO/telas levels=1:2 keys_zone=telas:10m max_size=512m inactive=1h use_temp_path=off;
  map \"\$request_method \$request_uri\" \$chave_ler {
    default \"\";
    \"~^(GET|HEAD) /ler/\$\" \"\";
    \"~^(GET|HEAD) \" \$request_uri;
    \"~^POST /ler/[^?]+\\?tela=[A-Za-z0-9_-]+\$\" \"tela \$request_uri\";
  }
  map \$chave_ler \$fora_do_cache { \"\" 1; default 0; }
  map \$http_accept_encoding \$codificacao { default \"\"; \"~*gzip\" gzip; }
  map \"\$request_method \$request_uri\" \$capa_ou_recurso {
    default 0;
    \"~^(GET|HEAD) /ler/_quelar/[a-z]+\\.(js|css)\$\" 1;
    \"~^(GET|HEAD) /ler/[^?]+\\?abertura\$\" 1;
  }
  map \$capa_ou_recurso \$endereco_clique { 1 \"\"; default \$binary_remote_addr; }
  map \$capa_ou_recurso \$endereco_capa { 1 \$binary_remote_addr; default \"\"; }
  limit_req_zone \$endereco_clique zone=porendereco:1m rate=${LIMITE}r/s;
  limit_req_zone \$endereco_capa zone=capas:1m rate=$((5 * LIMITE))r/s;"
  # A process that does not take the connection within a second, or answers that its threads are
  # held (503, within a second of their last request), is passed over for the next; the reader
  # keeps no game, so any request, a click among them, may go to another.
  LOCAL_LER="location /ler/ {
      limit_req zone=porendereco burst=$((2 * LIMITE)) nodelay;
      limit_req zone=capas burst=$((50 * LIMITE));
      limit_req_status 429;
      limit_req_log_level warn;
      client_max_body_size 64k;
      # A library's index page runs to megabytes: held in memory on its way, not in a file.
      proxy_buffer_size 64k;
      proxy_buffers 64 64k;
      proxy_busy_buffers_size 256k;
      proxy_pass http://leitores;
      proxy_set_header Host \$http_host;
      proxy_set_header X-Forwarded-Proto \$scheme;
      proxy_set_header Accept-Encoding \$codificacao;
      proxy_cache telas;
      proxy_cache_methods GET HEAD POST;
      proxy_cache_key \"\$chave_ler \$codificacao\";
      proxy_ignore_headers Vary;
      proxy_cache_bypass \$fora_do_cache;
      proxy_no_cache \$fora_do_cache;
      proxy_cache_lock on;
      proxy_connect_timeout 1s;
      proxy_next_upstream error timeout http_503 non_idempotent;
      proxy_next_upstream_tries $PROCESSOS;
    }
    location = /ler { return 301 /ler/; }
    # The club's logins are checked by the processes, on a thread of theirs: bcrypt in nginx's one
    # worker held every reader while it ran. Only through the club, under its limit.
    location = /ler/_club { return 404; }
    location = /_club {
      internal;
      proxy_pass http://leitores/ler/_club;
      proxy_pass_request_body off;
      proxy_set_header Content-Length \"\";
      proxy_set_header Accept-Encoding \"\";
      proxy_connect_timeout 1s;
      proxy_next_upstream error timeout;
      proxy_next_upstream_tries $PROCESSOS;
    }
    # Publishing: a package up to 64 MiB, whole in nginx before a process gets it, and few
    # attempts at a login from one address. The processes build the reader's link from the
    # address the client asked for.
    location /ler/_publicar/ {
      limit_req zone=entradas burst=$PUBLICAR_LIMITE nodelay;
      limit_req_status 429;
      limit_req_log_level warn;
      client_max_body_size 64m;
      client_body_buffer_size 1m;
      proxy_request_buffering on;
      proxy_pass http://leitores;
      proxy_set_header Host \$http_host;
      proxy_set_header X-Forwarded-Proto \$scheme;
      proxy_read_timeout 120s;
      proxy_connect_timeout 1s;
      proxy_next_upstream error timeout http_503;
      proxy_next_upstream_tries $PROCESSOS;
      error_page 413 = @grande;
      error_page 429 = @tentativas;
    }
    # Publishing's refusals by nginx itself, in plain text as the processes answer.
    location @grande {
      default_type \"text/plain; charset=utf-8\";
      return 413 \"Pacote recusado: o pacote passa de 64 MiB\";
    }
    # A login not checked: every process's checks taken (503), or no process answered.
    location @ocupado {
      default_type \"text/plain; charset=utf-8\";
      add_header Retry-After 1 always;
      return 503 \"O servidor está ocupado: tente de novo em instantes.\";
    }"
  ENTRADA_CLUB="auth_request /_club;
      error_page 500 = @ocupado;"
else
  LER=""
  LOCAL_LER=""
  # Without the processes nginx checks the club's logins itself.
  ENTRADA_CLUB="auth_basic \"club NORV\";
      auth_basic_user_file $MEMBROS;"
fi

# Whatever a book supplies is served in a sandbox: no script of it runs, and it has an origin of
# its own, out of reach of what the reader page keeps (quelar-web sends its files alike).
ARQUIVOS="add_header Content-Security-Policy \"sandbox; default-src 'self'; img-src 'self' data:\" always;
      add_header X-Content-Type-Options nosniff always;"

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
  limit_req_zone \$binary_remote_addr zone=entradas:1m rate=${PUBLICAR_LIMITE}r/m;
  $LER
  server {
    $ESCUTA
    root $RAIZ;
    location = / { return 204; }
    # What the server keeps about publishing (who published which book) is never served.
    location ^~ /.publicar { return 404; }
    # Nor a book being unpacked or removed, in a hidden folder beside the books.
    location ~ ^/vorpek/livros/\\. { return 404; }
    location / {
      $ARQUIVOS
    }
    # Every login checked counts against the address's attempts, a member's too.
    location /club/ {
      limit_req zone=entradas burst=$PUBLICAR_LIMITE nodelay;
      limit_req_status 429;
      limit_req_log_level warn;
      error_page 429 = @tentativas;
      $ENTRADA_CLUB
      $ARQUIVOS
    }
    location @tentativas {
      default_type "text/plain; charset=utf-8";
      return 429 "Tentativas demais deste endereço: espere um minuto.";
    }
    $LOCAL_LER
  }
}
CONF

nginx -p "$PREFIXO" -c "$PREFIXO/nginx.conf" -e stderr &
NGINX=$!
for _ in $(seq 200); do
  curl -s -k -o /dev/null "$ESQUEMA://127.0.0.1:$PORTA/" && break
  kill -0 "$NGINX" 2>/dev/null || exit 1
  sleep 0.05
done
echo "Biblioteca pronta em $ESQUEMA://127.0.0.1:$PORTA/ (pasta $RAIZ)."
if [ $# -ge 3 ]; then
  echo "No Quelar, escreva em Servidor: 127.0.0.1:$PORTA/   club e publicação: os membros de $MEMBROS."
else
  echo "No Quelar, escreva em Servidor: 127.0.0.1:$PORTA/   club e publicação: login leitor, senha quelar."
fi
[ -n "$UPSTREAM" ] && echo "Processos do leitor:$ENDERECOS" &&
  echo "Publique livros com PUT em $ESQUEMA://127.0.0.1:$PORTA/ler/_publicar/NOME (doc/publicar.md)." &&
  echo "Leia os livros num navegador em $ESQUEMA://127.0.0.1:$PORTA/ler/ ($PROCESSOS processos)."
wait "$NGINX"
