// What an author says of a book they publish: its title in the catalogue, a short description
// (its information page in the library), the catalogue group and the cover picture. It travels in
// the package as "NOME.pub" (JSON) and is remembered in the same file beside the book, so the next
// publishing starts from it.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct DadosPublicacao {
    QString titulo;    // empty: the book's name
    QString descricao; // empty: no information page made from it
    QString grupo;     // empty: the server's default group
    QString capa;      // a picture the book's text names; empty: the opening picture

    bool operator==(const DadosPublicacao&) const = default;
};

// The bounds the server holds the fields to (the catalogue's own bounds hold the title and group).
inline constexpr qsizetype MaximoDescricao = 2000;
inline constexpr qsizetype MaximoArquivoDados = 16 * 1024;

// "NOME.pub": the entry of the package and the file beside the book "NOME.txt".
QString ArquivoDosDados(const QString& nomeLivro);

QByteArray DadosEmJson(const DadosPublicacao& dados);

// The fields read from untrusted bytes, or why they cannot be (`recusa`, in Portuguese): not a
// JSON object of strings, too large, a field past its bound or with control characters, a cover
// name that could not be a file of the book. Whether the cover is one of the book's pictures is
// for the one who has the book to tell.
struct DadosLidos {
    QString recusa;
    DadosPublicacao dados;
};
DadosLidos LeDadosPublicacao(QByteArrayView bytes);
// Why the fields cannot be published; empty when they can.
QString MotivoDosDados(const DadosPublicacao& dados);

// The fields last published from the book file `arquivoLivro`, from the file beside it; empty
// fields when there is none or it cannot be read.
DadosPublicacao DadosLembrados(const QString& arquivoLivro);
// Keeps them beside the book; why not, or empty.
QString LembraDados(const QString& arquivoLivro, const DadosPublicacao& dados);

// The information page the library shows of the book: the title and the description, every
// character escaped (the description is untrusted) and every one past ASCII as a numeric
// reference, so the page reads the same in any encoding it is served with.
QByteArray HtmlDaDescricao(const QString& titulo, const QString& descricao);
