// A printed edition of a book, PDF or EPUB, made whole: the book checked (no edition of a book
// with errors), its pages numbered as sections (the numbering file beside the book read, kept and
// written back), the contents made and written out. The command and the editor's button both
// call this.
#pragma once
#include "bancada/Verificador.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

class TextoLivro;

enum class PapelEdicao { A5, A4, Carta };
// "A5", "A4", "carta"; nothing for any other name.
std::optional<PapelEdicao> PapelDe(const QString& nome);

struct PedidoDeEdicao {
    QString livro;                   // the book's file; its folder holds its pictures, information page and numbering
    QString saida;                   // ending ".pdf" or ".epub"
    std::optional<uint32_t> semente; // a random one without it
    PapelEdicao papel = PapelEdicao::A5;
    QString numeracao; // the numbering file; "NOME.numeracao" beside the book without it
};

struct ResultadoEdicao {
    QList<Problema> erros;      // the checker's errors: no edition
    QString recusa;             // why no edition was written, with what to do
    std::map<int, int> secaoDe; // page -> section
    QStringList avisos;
    bool Feita() const { return erros.isEmpty() && recusa.isEmpty(); }
};

ResultadoEdicao FazEdicao(const PedidoDeEdicao& pedido, TextoLivro& texto);
