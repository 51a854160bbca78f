#!/usr/bin/env bash
# What a developer waits for after touching one engine file: src/motor/Jogo.cpp is touched, then
# the build and `ctest -L rapido` are timed. Given a second build folder (another checkout's, for
# instance today's main beside a branch), both are timed in the same run, in turns.
#   bench/rapido_apos_motor.sh BUILD [OUTRO_BUILD] [VEZES]
# Each build folder is brought up to date first, untimed. CTEST_JOBS sets ctest's -j (2).
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "uso: $0 PASTA_DE_BUILD [OUTRA_PASTA_DE_BUILD] [VEZES]" >&2
  exit 2
fi
builds=("$1")
[ -n "${2:-}" ] && builds+=("$2")
vezes=${3:-1}
export QT_QPA_PLATFORM=offscreen

fonte_de() {
  local fonte
  fonte=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt")
  if [ -z "$fonte" ]; then
    echo "$1 não é uma pasta de build do CMake (falta CMakeCache.txt); configure-a antes." >&2
    exit 2
  fi
  echo "$fonte"
}

agora() { date +%s.%N; }

mede() {
  local build=$1 fonte t0 t1 t2 testes=ok
  fonte=$(fonte_de "$build")
  touch "$fonte/src/motor/Jogo.cpp"
  t0=$(agora)
  cmake --build "$build" >/dev/null
  t1=$(agora)
  ctest --test-dir "$build" -L rapido -j"${CTEST_JOBS:-2}" >"$build/rapido_apos_motor.log" 2>&1 || testes="falhas em $build/rapido_apos_motor.log"
  t2=$(agora)
  awk -v b="$build" -v t0="$t0" -v t1="$t1" -v t2="$t2" -v n="$(ctest --test-dir "$build" -N -L rapido | sed -n 's/^Total Tests: //p')" \
    -v r="$testes" 'BEGIN { printf "%s: build %.1f s + ctest -L rapido %.1f s = %.1f s (%s testes, %s)\n", b, t1 - t0, t2 - t1, t2 - t0, n, r }'
}

for b in "${builds[@]}"; do
  fonte_de "$b" >/dev/null
  cmake --build "$b" >/dev/null
done
for ((i = 0; i < vezes; ++i)); do
  for b in "${builds[@]}"; do
    mede "$b"
  done
done
