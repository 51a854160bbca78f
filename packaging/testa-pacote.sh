#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it: lintian, the desktop entry, the
# AppStream metadata, the programs unpacked with dpkg -x run with a temporary home (as root and,
# for the program's folder, as "nobody"), and cmake --install into another prefix.
#   packaging/testa-pacote.sh BUILD
set -euo pipefail
BUILD=$(cd "$1" && pwd)
TMP=$(mktemp -d)
PIDS=()
encerra() {
  # The programs run under timeout or runuser: their children go first.
  for p in "${PIDS[@]}"; do pkill -P "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$TMP"
}
trap encerra EXIT
chmod 755 "$TMP"
falha() { echo "FALHA: $*" >&2; exit 1; }
# Waits until FILE holds a line matching PATTERN, for at most 60 s: tail -F follows the file as it
# is created and written (by inotify), so nothing polls.
espera_linha() {
  local fd seguidor achou=0
  exec {fd}< <(exec timeout 60 tail -n +1 -F "$1" 2>/dev/null)
  seguidor=$!
  grep -q -m1 -- "$2" <&"$fd" || achou=1
  kill "$seguidor" 2>/dev/null || true
  exec {fd}<&-
  return $achou
}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

echo "== [${SECONDS}s] cpack"
cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/cpack" > "$TMP/cpack.log" || { cat "$TMP/cpack.log"; falha cpack; }
DEB=$(ls "$TMP"/cpack/quelar_*_amd64.deb)
dpkg-deb -I "$DEB" | grep -E "^ (Package|Version|Depends):"
# Spelling needs Hunspell (found by dpkg-shlibdeps) and the dictionary it reads (named).
for dep in libhunspell hunspell-pt-br; do
  dpkg-deb -f "$DEB" Depends | grep -q "$dep" || falha "Depends sem $dep"
done

echo "== [${SECONDS}s] lintian"
lintian --fail-on error --suppress-tags-from-file /dev/null "$DEB" | tee "$TMP/lintian.log"
grep -q "^E:" "$TMP/lintian.log" && falha "lintian reporta erros"

RAIZ=$TMP/raiz
dpkg -x "$DEB" "$RAIZ"
echo "== [${SECONDS}s] desktop-file-validate, appstreamcli"
desktop-file-validate "$RAIZ/usr/share/applications/quelar.desktop"
appstreamcli validate --no-net --pedantic "$RAIZ/usr/share/metainfo/br.com.quelar.quelar.metainfo.xml"
for lado in 16 22 24 32 48 64 128 256; do
  file "$RAIZ/usr/share/icons/hicolor/${lado}x${lado}/apps/quelar.png" | grep -q "$lado x $lado" || falha "icone $lado"
done

BIN=$RAIZ/usr/bin
CASA=$TMP/casa
mkdir -p "$CASA"
export HOME=$CASA XDG_DATA_HOME=
echo "== [${SECONDS}s] --help"
for p in "$BIN"/*; do
  "$p" --help | grep -q . || falha "$(basename "$p") --help"
  man -l "$RAIZ/usr/share/man/man1/$(basename "$p").1.gz" > /dev/null 2>&1 || falha "manual de $(basename "$p")"
done
"$BIN/quelar" --help | grep -q -- "--chat <HOST\[:PORTA\]>" || falha "quelar --help sem --chat"
"$BIN/quelar" --version | grep -q "^quelar " || falha "quelar --version"

echo "== [${SECONDS}s] ferramentas"
DADOS=$RAIZ/usr/share/quelar
"$BIN/quelar-verifica" "$DADOS/exemplos/caverna/caverna.txt" > /dev/null || falha "quelar-verifica"
"$BIN/quelar-verifica" --joga 5 --semente 1 "$DADOS/exemplos/caverna/caverna.txt" | grep -q . || falha "quelar-verifica --joga"
"$BIN/quelar-verifica" --contagem "$DADOS/exemplos/caverna/caverna.txt" | grep -q '"palavras"' || falha "quelar-verifica --contagem"
# 0 every word right, 1 some wrong: either way the dictionary the package depends on was read.
ortografia=0
"$BIN/quelar-verifica" --ortografia "$DADOS/exemplos/caverna/caverna.txt" > /dev/null || ortografia=$?
[ "$ortografia" -le 1 ] || falha "quelar-verifica --ortografia"
"$BIN/quelar-roteiro" "$DADOS/exemplos/caverna/caverna.txt" --dirprog "$TMP/prog" --semente 1 rodar abrir > "$TMP/roteiro.json" \
  || falha "quelar-roteiro"
grep -q '"Abook"' "$TMP/roteiro.json" || falha "quelar-roteiro sem estado"
"$BIN/quelar-chat-servidor" --porta 0 --endereco 127.0.0.1 > "$TMP/chat.log" 2>&1 &
PIDS+=($!)
espera_linha "$TMP/chat.log" . || true
grep -q "[0-9]" "$TMP/chat.log" || falha "quelar-chat-servidor"
"$BIN/quelar-web" --porta 0 --biblioteca "$DADOS/biblioteca" --chave "$TMP/chave-web" > "$TMP/web.log" 2>&1 &
PIDS+=($!)
espera_linha "$TMP/web.log" "/ler/" || true
PORTA_WEB=$(grep -oE ':[0-9]+/ler/' "$TMP/web.log" | grep -oE '[0-9]+')
# Read whole before it is searched: grep -q leaves at its first match, and under pipefail the
# page's writer, cut off, would fail the line.
curl -sf "http://127.0.0.1:$PORTA_WEB/ler/exemplos/caverna/caverna" -o "$TMP/caverna.html" || falha "quelar-web"
grep -q 'id="abertura"' "$TMP/caverna.html" || falha "quelar-web"

echo "== [${SECONDS}s] a pasta do programa instalado, como nobody"
# Only root can run a program as another user; as anyone else every folder here is the user's own.
if [ "$(id -u)" -eq 0 ]; then
  NINGUEM=$TMP/ninguem
  mkdir -p "$NINGUEM"
  chown nobody "$NINGUEM"
  como_ninguem() { runuser -u nobody -- env HOME="$NINGUEM" QT_QPA_PLATFORM=offscreen "$@"; }
  como_ninguem "$BIN/quelar-roteiro" - > "$TMP/ninguem.json" || falha "quelar-roteiro como nobody"
  grep -q "\"DirProg\": \"$NINGUEM/.local/share/quelar/\"" "$TMP/ninguem.json" || falha "DirProg de nobody: $(grep DirProg "$TMP/ninguem.json")"
  rm -rf "$NINGUEM/.local"
  como_ninguem "$BIN/quelar" > "$TMP/quelar.log" 2>&1 &
  PIDS+=($!)
  PASTA=$NINGUEM/.local/share/quelar
  espera_linha "$PASTA/exemplos/caverna/caverna.txt" . || true
  for f in 0000.htm indice.txt exemplos/caverna/caverna.txt; do [ -f "$PASTA/$f" ] || falha "falta $f em $PASTA"; done
  kill -0 "${PIDS[-1]}" || falha "quelar terminou sozinho"
  [ "$(stat -c %U "$PASTA/0000.htm")" = nobody ] || falha "a pasta do usuário não é dele"
else
  echo "(sem root: a pasta de nobody não é testada)"
fi

echo "== [${SECONDS}s] cmake --install noutro prefixo"
cmake --install "$BUILD" --prefix "$TMP/prefixo" > /dev/null
for f in bin/quelar bin/quelar-roteiro share/quelar/0000.htm share/quelar/exemplos/caverna/caverna.txt \
         share/quelar/biblioteca/vorpek/avents.txt share/applications/quelar.desktop \
         share/icons/hicolor/256x256/apps/quelar.png share/man/man1/quelar.1.gz lib/systemd/system/quelar-web.service; do
  [ -e "$TMP/prefixo/$f" ] || falha "cmake --install sem $f"
done
echo "pacote ok: $(basename "$DEB")"
