// Writing a book package: the book's text, its info page and every file it names, found as the
// book checker finds them. A book with an error, or a file it names that is missing or cannot
// travel, is not packaged.
#pragma once
#include "bancada/Verificador.h"
#include "publicacao/DadosPublicacao.h"
#include "publicacao/RegrasPacote.h"
#include <QByteArray>
#include <optional>

class TextoLivro;

struct PacoteEscrito {
    // The checker's problems, with each file that keeps the book from travelling as an error
    // on the line that names it, in line order.
    QList<Problema> problemas;
    QByteArray bytes; // the zip; empty when any problem is an error

    bool Recusado() const { return bytes.isEmpty(); }
};

// Packages the book `texto` read from the file `arquivoLivro` ("NOME.txt"). The same files
// give the same bytes: entries in name order, every time and attribute fixed. `bytesDoTexto`,
// when given, travels as "NOME.txt" in place of the file: the text an editor holds, checked and
// sent as it is, saved or not. `dados`, when given, travel as "NOME.pub" for the library.
PacoteEscrito EmpacotaLivro(TextoLivro& texto, const QString& arquivoLivro, const LimitesPacote& limites = {},
                            const std::optional<QByteArray>& bytesDoTexto = std::nullopt,
                            const std::optional<DadosPublicacao>& dados = std::nullopt);
