// Edits written into a book file's bytes: every byte outside the changed spans stays.
#include "editor/Busca.h"
#include "editor/Edicoes.h"
#include "editor/LivroMisto.h"
#include "editor/Renumera.h"
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Where each line starts in the bytes, after CR LF, LF or a lone CR.
QList<qsizetype> Inicios(const QByteArray& b)
{
    QList<qsizetype> inicios{0};
    // A CR counts as a break only when no LF follows it, so CR LF adds one start, not two.
    for (qsizetype i = 0; i < b.size(); ++i)
        if (b[i] == '\n' || (b[i] == '\r' && (i + 1 == b.size() || b[i + 1] != '\n')))
            inicios << i + 1;
    return inicios;
}

} // namespace

// Find-and-replace and renumbering edits, written into the mixed-ending book's bytes, must change
// only the matched text and leave every other byte as it was.
TEST(Edicoes, LinhasComoDivideLinhasEBytesForaDosTrechosIguais)
{
    const QStringList linhas = LinhasDosBytes(LivroMisto);
    ASSERT_EQ(linhas.size(), 15);
    EXPECT_EQ(linhas[2], QStringLiteral("Coração de leão custa 5 €."));
    EXPECT_EQ(linhas[14], QStringLiteral("@FIM"));

    // "lobo" in lines 3, 4 and 11; "5" in the jump, a choice, a test and the marker.
    const Substituicoes s = Busca(QStringLiteral("lobo"), {}).SubstituiTodos(linhas, QStringLiteral("cão"));
    ASSERT_EQ(s.edicoes.size(), 4);
    const BytesEditados b = AplicaAosBytes(LivroMisto, s.edicoes);
    ASSERT_EQ(b.erro, QString());
    // "c\xe3o" is "cão" in the book's one-byte encoding; every byte outside the four spans, line
    // ends included, must be the original's.
    EXPECT_EQ(b.bytes, QByteArray(LivroMisto).replace("lobo", "c\xe3o"));

    // Page 5 becomes 123; the expected bytes change each form that names it: the jump's value, a
    // choice's target, the test's numbers and the "@005" marker.
    const Renumeracao r = PlanejaRenumeracao(linhas, 5, 123);
    ASSERT_FALSE(r.Recusada()) << r.recusa.toStdString();
    const BytesEditados renumerado = AplicaAosBytes(LivroMisto, r.edicoes);
    QByteArray esperado = LivroMisto;
    esperado.replace("rnd=3,0,5", "rnd=3,0,123")
        .replace(":5\n", ":123\n")
        .replace(":5,1,005", ":123,1,123")
        .replace("@005\r", "@123\r");
    EXPECT_EQ(renumerado.bytes, esperado);
    // Reading the edited bytes back gives the same lines as applying the edits to the lines
    // directly.
    EXPECT_EQ(LinhasDosBytes(renumerado.bytes), AplicaEdicoes(linhas, r.edicoes));
}

TEST(Edicoes, CadaByteForaDeUmTrechoFica)
{
    // Every span of every line replaced by another text: the bytes before and after it are the original's.
    const QStringList linhas = LinhasDosBytes(LivroMisto);
    const QList<qsizetype> inicios = Inicios(LivroMisto);
    for (int i = 0; i < linhas.size(); ++i)
        for (int de = 0; de <= linhas[i].size(); ++de)
            for (int tamanho = 0; de + tamanho <= linhas[i].size(); tamanho += 3) {
                // The edit is line i, column de, length tamanho, replaced by two characters that
                // are one byte each in the book.
                const BytesEditados b = AplicaAosBytes(LivroMisto, {{i, de, tamanho, QStringLiteral("àé")}});
                ASSERT_EQ(b.erro, QString());
                // The expected offset counts one byte per character, so this holds only if every
                // character of every line is a single byte in the file.
                const qsizetype onde = inicios[i] + de;
                EXPECT_EQ(b.bytes, LivroMisto.left(onde) + "\xe0\xe9" + LivroMisto.mid(onde + tamanho))
                    << i << " " << de << " " << tamanho;
            }
    // An empty edit list gives the bytes back unchanged.
    EXPECT_EQ(AplicaAosBytes(LivroMisto, {}).bytes, LivroMisto);
    // A replacement with a character that Windows-1252 cannot hold gives an error text that names
    // the character.
    EXPECT_EQ(AplicaAosBytes(LivroMisto, {{2, 0, 4, QStringLiteral("Ω")}}).erro,
              QStringLiteral("o texto novo tem \"Ω\", que um livro (Windows-1252) não guarda"));
}

// Each edit list applied to a QTextDocument must give the same lines as AplicaEdicoes on the plain
// list, and a single undo must take it all back.
TEST(Edicoes, NoDocumentoDoEditorComoNasLinhasEDesfeitasDeUmaVez)
{
    const QStringList linhas = LinhasDosBytes(LivroMisto);
    QTextDocument documento;
    documento.setPlainText(linhas.join(u'\n'));
    ASSERT_EQ(LinhasDoDocumento(documento), linhas);
    // setPlainText leaves no undo history, so the isUndoAvailable check after undo proves that the
    // whole list was one step.
    ASSERT_FALSE(documento.isUndoAvailable());
    // The third list, made by hand, deletes at column 0, replaces inside the same line, and
    // inserts with zero length at the end of "@FIM".
    const QList<QList<Edicao>> listas = {
        Busca(QStringLiteral("lobo"), {}).SubstituiTodos(linhas, QStringLiteral("cão")).edicoes,
        PlanejaRenumeracao(linhas, 5, 123).edicoes,
        {{0, 0, 2, QString()}, {0, 7, 3, QStringLiteral("abc")}, {14, 4, 0, QStringLiteral(" fim")}},
    };
    for (const QList<Edicao>& edicoes : listas) {
        AplicaAoDocumento(documento, edicoes);
        EXPECT_EQ(LinhasDoDocumento(documento), AplicaEdicoes(linhas, edicoes));
        documento.undo();
        EXPECT_EQ(LinhasDoDocumento(documento), linhas);
        EXPECT_FALSE(documento.isUndoAvailable());
    }
}
