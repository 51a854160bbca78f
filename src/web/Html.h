// The reader's HTML pages. Every book text, caption and name is escaped where it goes in.
#pragma once
#include "biblioteca/IndiceEbook.h"
#include "web/Acervo.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

QString EscapaHtml(const QString& texto);
// A location or file name as a URL path, each part percent-encoded in UTF-8.
QString CaminhoUrl(const QString& caminho);
// The policy every page is sent with: our own script and styles, pictures from us, inline or
// fetched by the page, in-page web pages only in sandboxed frames.
inline constexpr const char* PoliticaSeguranca =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; media-src 'self'; "
    "connect-src 'self'; frame-src 'self' http: https:; base-uri 'none'; form-action 'self'; "
    "frame-ancestors 'none'";
// The policy of every file a book supplies: it runs no script, and in an origin of its own reaches
// nothing the reader page keeps. nginx sends the same with the library's files
// (scripts/biblioteca.sh).
inline constexpr const char* PoliticaArquivos = "sandbox; default-src 'self'; img-src 'self' data:";

// The address a client named this server by, for the absolute addresses of a shared link's
// preview: "https://" when the proxy in front says the client spoke HTTPS, and the Host header
// only when it reads as a host name or address and a port. Nothing else is taken from them: the
// address goes into the page escaped, and only to the client that sent it.
QString OrigemDoPedido(const QByteArray& host, const QByteArray& protocolo);

// The index: the catalogue's groups as sections, each book with its cover (the picture its author
// chose, or its opening picture), its title and what `informacao` tells of it (plain text, by the
// book's location; nothing when the book has no information page, which then gets no link).
QByteArray HtmlIndice(const std::vector<ItemContorno>& catalogo,
                      const std::function<std::optional<QString>(const QString&)>& informacao);
// `abertura` is the opening picture as a PNG in base64; `origem` and `informacao` make the
// preview a shared link shows (see OrigemDoPedido).
QByteArray HtmlLeitor(const LivroDoAcervo& livro, const QByteArray& abertura, const QString& origem, const QString& informacao);
QByteArray HtmlErro(int status, const QString& mensagem);
