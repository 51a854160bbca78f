// Publishing a book package into a library on the server, and removing it: the package checked
// again whatever the program did, the book's folder swapped in whole, the catalogue and the
// record of who published what rewritten under one lock, so processes take turns.
#pragma once
#include "motor/ArquivosDoLivro.h"
#include "publicacao/RegrasPacote.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// What became of a request, as an HTTP status and what its answer says.
struct ResultadoPublicacao {
    int status = 500; // 201 created, 200 replaced, 204 removed, 400, 403, 404, 413, 422, 500
    QString mensagem; // in Portuguese, for a refusal or a failure
};

// The points a publishing passes where a process killed leaves most behind: the new book whole
// in its hidden folder, not yet in place; and in place, the catalogue not yet told.
enum class EtapaPublicacao { Desempacotado, Trocado };

struct PedidoPublicacao {
    QString nome;  // the book's folder and text: vorpek/livros/NOME/NOME.txt
    QString grupo; // the catalogue group it goes in
    QByteArray login;
    // Told at each step, so a test can stop the process there.
    std::function<void(EtapaPublicacao)> aoPassar = {};
};

// The group a book goes in when none is named.
inline const QString GrupoPadrao = QStringLiteral("Novos livros");

// `raiz` is the library's folder, holding "vorpek/". Every picture the book shows must decode
// within `pixelsPorFigura`, the bound its readers load pictures with. The hidden folders a killed
// process left beside the books are removed first.
ResultadoPublicacao PublicaLivro(const QString& raiz, const PedidoPublicacao& pedido, QByteArrayView pacote,
                                 const LimitesPacote& limites = {}, qint64 pixelsPorFigura = PixelsMaximosFigura);
ResultadoPublicacao RemoveLivro(const QString& raiz, const QString& nome, QByteArrayView login);
