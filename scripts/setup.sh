#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Does nothing when they are all present already.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-multimedia-dev qt6-webengine-dev qt6-webengine-dev-tools
  qt6-qpa-plugins
  libjpeg62-turbo-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  nginx-light curl openssl procps
  libgraphviz-dev qt6-charts-dev qt6-svg-dev
  qt6-translations-l10n
  libhunspell-dev hunspell-pt-br
  qtkeychain-qt6-dev
  dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db
  xvfb openbox xdotool x11-utils
  libcpp-httplib-dev libboost-dev libxxhash-dev libzstd-dev zlib1g-dev libzip-dev epubcheck poppler-utils qpdf libcrypt-dev apache2-utils wrk chromium chromium-driver python3-selenium
  clang-format clang-tidy lld
  nodejs
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Node.js from elsewhere (NodeSource) carries its own npm, which Debian's npm package conflicts with.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser tests' own tools Debian does not package (axe-core, Lighthouse), at the exact
# versions of their lock file, into tests/web/node_modules.
WEB_TESTES="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if [ ! -f "$WEB_TESTES/node_modules/.package-lock.json" ] || [ "$WEB_TESTES/package-lock.json" -nt "$WEB_TESTES/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$WEB_TESTES" --no-audit --no-fund
fi
