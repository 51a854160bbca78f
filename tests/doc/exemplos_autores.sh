#!/usr/bin/env bash
# Every ```livro example of the authors' guide goes through the book checker.
#
#   exemplos_autores.sh QUELAR-VERIFICA doc/autores.md
#
# Each example is written as a book of its own (in Windows-1252, as the program keeps books) into
# a temporary folder that holds the sample book's pictures and sounds (assets/exemplos/caverna)
# and a 37 x 46 "retrato.bmp" made here, and is checked with quelar-verifica. The test fails,
# naming each example by its number, its section and its line in the guide, when the checker
# reports an error (exit status 1) or cannot read the book (2), and also on any warning: the
# guide promises examples without either, and a missing picture or sound is only a warning.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "uso: $0 QUELAR-VERIFICA AUTORES.md" >&2
    exit 2
fi
verifica=$1
guia=$2
caverna="$(cd "$(dirname "$guia")/.." && pwd)/assets/exemplos/caverna"
[[ -x $verifica ]] || { echo "não é um programa: $verifica" >&2; exit 2; }
[[ -f $guia ]] || { echo "não encontrei o guia: $guia" >&2; exit 2; }
[[ -d $caverna ]] || { echo "não encontrei o livro de exemplo: $caverna" >&2; exit 2; }

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$pasta/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# The books' folder: the sample's pictures and sounds (not its text).
livros=$pasta/livros
mkdir "$livros"
for arquivo in "$caverna"/*; do
    [[ $arquivo == *.txt ]] || cp "$arquivo" "$livros/"
done

# A 24-bit bitmap of W x H grey pixels: the portrait the guide asks the author for.
byte() { printf "\\$(printf '%03o' "$(($1 & 255))")"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 "$1"; le16 $(($1 >> 16)); }
bitmap() {
    local largura=$1 altura=$2 linha=$(((($1 * 3) + 3) / 4 * 4))
    local dados=$((linha * altura))
    {
        printf 'BM'; le32 $((54 + dados)); le32 0; le32 54
        le32 40; le32 "$largura"; le32 "$altura"; le16 1; le16 24; le32 0; le32 "$dados"
        le32 2835; le32 2835; le32 0; le32 0
        head -c "$dados" /dev/zero | tr '\0' '\200'
    } >"$3"
}
bitmap 37 46 "$livros/retrato.bmp"

# Cut the guide into examples: livroN.txt, with "N<TAB>line<TAB>section" in the index.
indice=$pasta/indice
awk -v pasta="$livros" -v indice="$indice" '
    /^#/ && !dentro { secao = $0; sub(/^#+ */, "", secao) }
    /^```livro[ \t]*$/ && !dentro { dentro = 1; ++n; arquivo = pasta "/livro" n ".utf8"; printf "" >arquivo
                                    printf "%d\t%d\t%s\n", n, NR + 1, secao >indice; next }
    /^```[ \t]*$/ && dentro { dentro = 0; close(arquivo); next }
    dentro { print >arquivo }
    END { if (dentro) { print "exemplo " n " não termina com ```" >"/dev/stderr"; exit 1 } }
' "$guia"

if [[ ! -s $indice ]]; then
    echo "FALHA: nenhum exemplo \`\`\`livro em $guia" >&2
    exit 1
fi

falhas=0
total=0
while IFS=$'\t' read -r n linha secao; do
    total=$((total + 1))
    nome="exemplo $n (\"$secao\", $guia:$linha)"
    livro=$livros/livro$n.txt
    if ! iconv -f UTF-8 -t WINDOWS-1252 "$livros/livro$n.utf8" >"$livro" 2>"$pasta/iconv"; then
        echo "FALHA: $nome tem caracteres que um livro não guarda (Windows-1252): $(cat "$pasta/iconv")"
        falhas=$((falhas + 1))
        continue
    fi
    status=0
    (cd "$livros" && "$verifica" "livro$n.txt") >"$pasta/saida" 2>"$pasta/erros" || status=$?
    if [[ $status -eq 0 && ! -s $pasta/saida ]]; then
        echo "ok: $nome"
        continue
    fi
    falhas=$((falhas + 1))
    case $status in
    0) echo "FALHA: $nome tem avisos do verificador:" ;;
    1) echo "FALHA: $nome tem erros do verificador:" ;;
    *) echo "FALHA: $nome: o verificador terminou com $status:"; cat "$pasta/erros" ;;
    esac
    # "livroN.txt:L: ..." also as the guide's own line.
    while IFS= read -r problema; do
        l=${problema#livro$n.txt:}
        l=${l%%:*}
        if [[ $l =~ ^[0-9]+$ ]]; then
            echo "  $guia:$((linha + l - 1)): ${problema#livro$n.txt:$l: }"
        else
            echo "  $problema"
        fi
    done <"$pasta/saida"
done <"$indice"

echo "$total exemplos, $falhas com problemas"
[[ $falhas -eq 0 ]]
