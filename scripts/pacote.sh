#!/usr/bin/env bash
# Builds the Debian package build/quelar_VERSION_amd64.deb (install it with
# `apt install ./build/quelar_VERSION_amd64.deb`).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cpack --config build/CPackConfig.cmake -B build
ls build/quelar_*_amd64.deb
