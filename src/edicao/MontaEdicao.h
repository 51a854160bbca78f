// The contents of a printed edition made from a checked book: each page reachable from page 0
// as its numbered section, read through the engine's own reading functions (LeituraLivro.h,
// Tags.h) and the checker's ways between pages, with the rules and the adventure sheet written
// from what the book uses.
#pragma once
#include "edicao/ConteudoEdicao.h"
#include <QByteArray>
#include <map>

class TextoLivro;
struct Verificacao;
struct GrafoSecoes;

// The book's title and author, from its information page ("NOME.htm"): the page's title and its
// "author" meta tag. Empty where the page has none.
struct InformacaoLivro {
    QString titulo, autor;
};
InformacaoLivro LeInformacao(const QByteArray& htm);

// The pages reachable from page 0 and the pages each one leads to.
GrafoSecoes GrafoDoLivro(const Verificacao& v);
// Warnings for the pages the edition leaves out.
QStringList PaginasDeFora(const Verificacao& v);

// The contents of the checked book `v`, its pages numbered by `secaoDe` (page -> section).
ConteudoEdicao MontaConteudo(TextoLivro& texto, const Verificacao& v, const std::map<int, int>& secaoDe,
                             const InformacaoLivro& info);
