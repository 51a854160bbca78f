// Find and replace across a whole book, for the editor's find panel and the command line
// (`quelar-verifica --substitui`). A `Busca` is prepared once from the text sought and its
// options, then lists every hit in the book's lines or the edits that replace them.
//
// Use:
//   const Busca busca(QStringLiteral("dragão"), {.palavraInteira = true, .onde = OndeBuscar::Texto});
//   if (!busca.Erro().isEmpty()) ...                    // an invalid expression, in Portuguese
//   const QList<Achado> achados = busca.AchaTodos(linhas);
//   const Substituicoes s = busca.SubstituiTodos(linhas, QStringLiteral("lobo"));
//   if (s.erro.isEmpty()) linhas = AplicaEdicoes(linhas, s.edicoes); // one undo step
//
// The new text of a replacement is literal, except with `regex`, where "\0" is the whole hit,
// "\1" to "\9" the expression's groups and "\\" a backslash; any other "\" stays as written.
#pragma once
#include "editor/Edicoes.h"
#include "editor/Prosa.h"
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

// Where hits may lie.
enum class OndeBuscar {
    Tudo,  // anywhere in any line
    Texto, // prose: the drawn text of a page outside its tags, and each choice's label; not
           // the opening, header, tag or comment lines, the markers, nor a choice's numbers
    Tags,  // inside tags, "<" to ">", wherever the game reads them
};

struct OpcoesBusca {
    bool maiusculas = false;     // case-sensitive
    bool palavraInteira = false; // no letter, digit or "_" just before or after a hit
    bool regex = false;          // a QRegularExpression (Perl syntax), not a plain text
    OndeBuscar onde = OndeBuscar::Tudo;
};

// One hit: line and column from 0, its length, and the whole line for context.
struct Achado {
    int linha = 0;
    int coluna = 0;
    int tamanho = 0;
    QString textoLinha;
    QStringList grupos; // with `regex`: the whole hit, then each group's text
};

struct Substituicoes {
    QList<Edicao> edicoes; // sorted, ready for `AplicaEdicoes` or `AplicaAosBytes`
    QString erro;          // in Portuguese; no edits when set
};

class Busca {
public:
    Busca(const QString& procurado, const OpcoesBusca& opcoes);

    // Why nothing can be found (an empty text, an invalid expression), or empty.
    const QString& Erro() const { return erro_; }

    // Every hit in line order, without overlaps; a hit of no characters is never one. Linear
    // in the book's size.
    QList<Achado> AchaTodos(const QStringList& linhas) const;
    // The first hit at or after (`linha`, `coluna`), without wrapping round, for "find next".
    std::optional<Achado> AchaProximo(const QStringList& linhas, int linha, int coluna) const;

    // The edit that replaces one hit, or the error when the new text cannot stand (a group the
    // expression lacks, a line break, a character outside Windows-1252).
    Substituicoes Substitui(const Achado& achado, const QString& novo) const;
    // The edits that replace every hit at once.
    Substituicoes SubstituiTodos(const QStringList& linhas, const QString& novo) const;

private:
    // The hits of line i from column `desde`, where its role `papel` lets them lie.
    void AchaNaLinha(const QString& linha, int i, PapelLinha papel, int desde, QList<Achado>& achados, bool soUm) const;
    QList<PapelLinha> Papeis(const QStringList& linhas) const;
    // The new text for one hit, its groups put in.
    QString Expande(const Achado& achado, const QString& novo) const;
    std::optional<QString> ErroDoNovo(const QString& novo) const;

    QString erro_;
    QRegularExpression expressao_;
    OndeBuscar onde_;
    bool regex_;
};
