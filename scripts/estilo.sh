#!/usr/bin/env bash
# The project's style as tools: the layout by clang-format (.clang-format) and the names by
# clang-tidy's readability-identifier-naming (.clang-tidy), both Debian 12's (LLVM 14).
#   scripts/estilo.sh [--build PASTA]   checks: lists each file clang-format would change and
#                                       each name clang-tidy finds, exits 1 if any (for CI)
#   scripts/estilo.sh --so-formato      checks the layout alone
#   scripts/estilo.sh --aplica          formats every C++ file in place
# The names are checked against PASTA/compile_commands.json (build/ by default), which cmake
# writes when it configures the tree.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
cd "$RAIZ"
PASTAS=(src tools tests bench fuzz)
VERSAO=14 # another version lays the same file out differently, so CI and authors share this one

uso() {
  echo "uso: $0 [--aplica | --so-formato | --build PASTA]" >&2
  echo "     sem opção, confere o formato e os nomes e sai com 1 se algo foge às regras;" >&2
  echo "     --so-formato confere só o formato;" >&2
  echo "     --aplica formata no lugar todo arquivo C++ de ${PASTAS[*]};" >&2
  echo "     --build: a pasta de compilação com compile_commands.json (build por padrão)" >&2
  exit 2
}

aplica=false
soFormato=false
build="$RAIZ/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --aplica) aplica=true ;;
    --so-formato) soFormato=true ;;
    --build) [ $# -ge 2 ] || uso; build="$(cd "$2" 2>/dev/null && pwd)" || { echo "$0: a pasta $2 não existe" >&2; exit 2; }; shift ;;
    *) uso ;;
  esac
  shift
done

# Fails, saying what to install, unless the tool is there at the version the tree is kept with.
exige() {
  command -v "$1" >/dev/null || { echo "$0: $1 não está instalado: rode scripts/setup.sh" >&2; exit 2; }
  "$1" --version | grep -q "version $VERSAO\." ||
    { echo "$0: $1 não é o da versão $VERSAO (Debian 12), com que a árvore é formatada: $("$1" --version | grep version)" >&2; exit 2; }
}

arquivos() {
  find "${PASTAS[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -not -path 'tests/web/node_modules/*' -print0 | sort -z
}

exige clang-format
if $aplica; then
  arquivos | xargs -0 -r clang-format -i --style=file
  exit 0
fi

falhou=0
# A file is unformatted when clang-format's output differs from it.
desformatados="$(arquivos | xargs -0 -r -n 1 -P "$(nproc)" sh -c 'clang-format --style=file "$1" | cmp -s "$1" - || echo "$1"' _ | sort)"
if [ -n "$desformatados" ]; then
  echo "Fora do formato (.clang-format; corrija com scripts/estilo.sh --aplica):"
  echo "$desformatados" | sed 's/^/  /'
  falhou=1
fi
if $soFormato; then
  exit $falhou
fi

exige clang-tidy
[ -f "$build/compile_commands.json" ] ||
  { echo "$0: falta $build/compile_commands.json: configure com cmake -S . -B build (o CMakeLists.txt o pede)" >&2; exit 2; }
# run-clang-tidy colours its output always; a header is reported for every file that includes it,
# so each finding is listed once.
relatorio="$(run-clang-tidy-$VERSAO -p "$build" -j "$(nproc)" -quiet "^$RAIZ/($(IFS='|'; echo "${PASTAS[*]}"))/" 2>/dev/null |
  sed 's/\x1b\[[0-9;]*m//g' | grep -E '(warning|error): ' | sed "s|^$RAIZ/||" | sort -u || true)"
if [ -n "$relatorio" ]; then
  echo "Nomes fora das regras (.clang-tidy, doc/arquitetura.md):"
  echo "$relatorio" | sed 's/^/  /'
  falhou=1
fi
exit $falhou
