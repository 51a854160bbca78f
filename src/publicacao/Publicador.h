// Publishing a book package into a library on the server, and removing it: the package checked
// again whatever the program did, the book's folder swapped in whole, the catalogue and the
// record of who published what rewritten under one lock, so processes take turns.
#pragma once
#include "motor/ArquivosDoLivro.h"
#include "publicacao/RegrasPacote.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What became of a request, as an HTTP status and what its answer says.
struct ResultadoPublicacao {
    int status = 500; // 201 created, 200 replaced, 204 removed, 400, 403, 404, 413, 422, 500
    QString mensagem; // in Portuguese, for a refusal or a failure
};

struct PedidoPublicacao {
    QString nome;  // the book's folder and text: vorpek/livros/NOME/NOME.txt
    QString grupo; // the catalogue group it goes in
    QByteArray login;
};

// The group a book goes in when none is named.
inline const QString GrupoPadrao = QStringLiteral("Novos livros");

// `raiz` is the library's folder, holding "vorpek/". Every picture the book shows must decode
// within `pixelsPorFigura`, the bound its readers load pictures with.
ResultadoPublicacao PublicaLivro(const QString& raiz, const PedidoPublicacao& pedido, QByteArrayView pacote,
                                 const LimitesPacote& limites = {}, qint64 pixelsPorFigura = PixelsMaximosFigura);
ResultadoPublicacao RemoveLivro(const QString& raiz, const QString& nome, QByteArrayView login);
