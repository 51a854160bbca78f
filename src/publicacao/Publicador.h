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

// How much of the library one member's books may take, counted over every book they published,
// the one being replaced left out; past either bound a publishing is refused (413).
struct CotaMembro {
    int livros = 20;
    qint64 bytes = qint64(200) * 1024 * 1024;
};

// What a publishing holds a package to.
struct RegrasPublicacao {
    LimitesPacote pacote = {};
    // Every picture the book shows must decode within this, the bound its readers load pictures with.
    qint64 pixelsPorFigura = PixelsMaximosFigura;
    CotaMembro cota = {};
};

// The group a book goes in when none is named.
inline const QString GrupoPadrao = QStringLiteral("Novos livros");

// `raiz` is the library's folder, holding "vorpek/". The book keeps only the files its text names
// (with its information page and its album and dice strips); a name that leaves its folder or a
// file it names and lacks refuses it. A name whose folder or catalogue line the library holds with
// no member's record is the library's own, and no member's to take. The hidden folders a killed
// process left beside the books are removed first. No answer names a folder of the server.
ResultadoPublicacao PublicaLivro(const QString& raiz, const PedidoPublicacao& pedido, QByteArrayView pacote,
                                 const RegrasPublicacao& regras = {});
// Removes NOME for the member who published it; a catalogue group that publishing made goes with
// its last book.
ResultadoPublicacao RemoveLivro(const QString& raiz, const QString& nome, QByteArrayView login);
