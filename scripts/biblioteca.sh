#!/usr/bin/env bash
# Serves a library (by default the sample one in assets/biblioteca) with nginx on the loopback
# port PORTA, with basic authentication on "club/" for the demo login "leitor", password
# "quelar". Stops with Ctrl+C (or SIGTERM); nothing is left behind.
#   scripts/biblioteca.sh PORTA [PASTA]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ] || [ "$1" -gt 65535 ]; then
  echo "uso: $0 PORTA [PASTA_DA_BIBLIOTECA]   (PORTA de 1 a 65535)" >&2
  exit 2
fi
PORTA=$1
RAIZ=$(cd "${2:-$(dirname "$0")/../assets/biblioteca}" && pwd)

# nginx runs as this user with a configuration, a pid file and temporary folders of its own.
PREFIXO=$(mktemp -d)
NGINX=""
encerra() {
  [ -n "$NGINX" ] && kill "$NGINX" 2>/dev/null && wait "$NGINX" 2>/dev/null || true
  rm -rf "$PREFIXO"
}
trap encerra EXIT
trap 'exit 0' INT TERM

# The demo login of the club; the password file is made here, never kept.
echo 'leitor:{PLAIN}quelar' > "$PREFIXO/senhas"
cat > "$PREFIXO/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $PREFIXO/nginx.pid;
error_log stderr;
events { worker_connections 256; }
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
  server {
    listen 127.0.0.1:$PORTA;
    root $RAIZ;
    location = / { return 204; }
    location /club/ {
      auth_basic "club NORV";
      auth_basic_user_file $PREFIXO/senhas;
    }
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
wait "$NGINX"
