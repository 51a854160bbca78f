// The book text: line access, line count, the standard-text test, the page search and book files.
#include "motor/FixtureLivro.h"
#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

using fixture_livro::Livro;

// Every index outside 0..NumLinhas()-1 reads as an empty QString, negatives included, and each
// read is capped at 4096 characters, so the 5000-'x' line comes back as its first 4096 'x'.
TEST(TextoLivro, LinhaForaDoTextoLeVaziaELinhaLongaCortadaEm4096)
{
    const QString longa(5000, u'x');
    Livro l({QStringLiteral("@000"), QStringLiteral("   "), longa});
    // The blank-only line counts as a line, so three lines go in and three come out.
    EXPECT_EQ(l.texto.NumLinhas(), 3);
    EXPECT_EQ(l.texto.LeLinha(-1), QString());
    EXPECT_EQ(l.texto.LeLinha(3), QString());
    EXPECT_EQ(l.texto.LeLinha(1000), QString());
    EXPECT_EQ(l.texto.LeLinha(1), QStringLiteral("   ")); // blanks are not an empty line
    EXPECT_EQ(l.texto.LeLinha(2), longa.left(4096));
    EXPECT_EQ(l.texto.PrimeiroCaractere(0), u'@');
    // PrimeiroCaractere past the last line gives a null QChar, just as LeLinha gives an empty
    // string there.
    EXPECT_EQ(l.texto.PrimeiroCaractere(3), QChar());
    // A default Livro holds no lines, so the count is 0 and not 1 for the document's single empty
    // block.
    EXPECT_EQ(Livro().texto.NumLinhas(), 0);
}

// EhTextoPadrao is true only when one of the last three lines is exactly "@FIM". A trailing blank
// or extra character spoils the marker, and a text shorter than three lines checks all of its
// lines, so {"@FIM", "x"} passes.
TEST(TextoLivro, TextoPadraoQuandoUmaDasTresUltimasLinhasEFim)
{
    const struct {
        QStringList linhas;
        bool padrao;
    } casos[] = {
        {{"@000", "a", "@FIM"}, true},
        {{"@000", "@FIM", "", ""}, true},
        {{"@FIM", "a", "b", "c"}, false},
        {{"@000", "a", "b", "@FIM "}, false},
        {{"@000", "a", "b", "@FIMx"}, false},
        {{"@FIM"}, true},
        {{"@FIM", "x"}, true},
        {{"x"}, false},
        {{}, false},
    };
    for (const auto& c : casos) {
        Livro l(c.linhas);
        // Joining the lines with '|' names the failing case in the message.
        EXPECT_EQ(l.texto.EhTextoPadrao(), c.padrao) << c.linhas.join(u'|').toStdString();
    }
}

// AchaPagina(pagina, inicio) looks from line inicio for a line whose first four characters are '@'
// and the page in three digits. It stops at the first "@FIM" at or after the start, or at the end
// of the text.
TEST(TextoLivro, BuscaDePagina)
{
    // Lines:               0       1       2        3       4       5      6       7      8
    Livro l(QStringList{"@0123", "@12", "texto", "@005", "@005", "@999", "@FIM", "@040", "@FIM"});
    const struct {
        int pagina, inicio;
        bool achou;
        int linha;
    } casos[] = {
        {12, 0, true, 0},    // only the first four characters are the key
        {12, 1, false, 6},   // '@12' is never page 12
        {5, 0, true, 3},     // the first of two equal markers
        {5, 4, true, 4},     // ... at or after the start line
        {0, 0, false, 6},    // never found before the start: the search stops at the end marker
        {1000, 0, false, 6}, //
        {-5, 0, false, 6},   //
        {40, 0, false, 6},   // nothing after "@FIM" is a page
        {40, 7, true, 7},    //
        {999, -3, true, 5},  // a start before the text starts at its first line
        {1, 8, false, 8},    //
    };
    for (const auto& c : casos) {
        // On a miss, linha is where the search stopped. That is 6 for the first "@FIM", or 8 when
        // the start is itself the second "@FIM".
        const TextoLivro::Busca b = l.texto.AchaPagina(c.pagina, c.inicio);
        EXPECT_EQ(b.achou, c.achou) << c.pagina << " from " << c.inicio;
        EXPECT_EQ(b.linha, c.linha) << c.pagina << " from " << c.inicio;
    }
    // Without an end marker the search ends with the text.
    Livro semFim({QStringLiteral("@001"), QStringLiteral("x")});
    // With no "@FIM" at all, a miss stops at NumLinhas(), here 2.
    EXPECT_EQ(semFim.texto.AchaPagina(2, 0).achou, false);
    EXPECT_EQ(semFim.texto.AchaPagina(2, 0).linha, 2);
}

// Reads after cursor edits must see the edited text, even for lines already read before the edit.
TEST(TextoLivro, EdicaoEntreLeiturasValeNaLeituraSeguinte)
{
    Livro l({QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("@001"), QStringLiteral("ghi")});
    EXPECT_EQ(l.texto.LeLinha(0), QStringLiteral("abc"));
    EXPECT_EQ(l.texto.LeLinha(1), QStringLiteral("def"));
    // The editor lengthens line 0 and turns line 3 into a marker.
    QTextCursor cursor(&l.documento);
    cursor.insertText(QStringLiteral("12345"));
    cursor.setPosition(l.documento.findBlockByNumber(3).position());
    cursor.insertText(QStringLiteral("@"));
    EXPECT_EQ(l.texto.LeLinha(1), QStringLiteral("def"));
    EXPECT_EQ(l.texto.PrimeiroCaractere(2), u'@');
    EXPECT_EQ(l.texto.PrimeiroCaractere(3), u'@');
    EXPECT_EQ(l.texto.LeLinha(3), QStringLiteral("@ghi"));
    EXPECT_EQ(l.texto.LeLinha(0), QStringLiteral("12345abc"));
}

// Each edit below is followed by a comparison with a searcher built fresh over the same text. This
// is done once for a bare document and once for a plain-text layout.
TEST(TextoLivro, BuscaSegueCadaEdicaoComOuSemLayout)
{
    // The editor's document has a layout and names the blocks of each edit; a bare document
    // does not. Either way every search must agree with a reader that never searched before.
    for (const bool comLayout : {false, true}) {
        QTextDocument doc;
        // With comLayout set, the document gets a QPlainTextDocumentLayout owned by doc, as the
        // editor's document has.
        if (comLayout)
            doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
        // "@007" starts in the middle of "texto@007" until the second edit breaks the line in
        // front of it, and "@009" comes after "@FIM".
        PoeLinhas(doc, {"/*<aln=e>", "@000", "a", "@005", "b", "texto@007", "c", "d", "@008", "e", "@FIM", "@009"});
        // texto is built once over doc and reused across every edit, including undo, so it must
        // follow every change to doc.
        TextoLivro texto(&doc);
        // linhaDe turns a block number and column into a document position. For example,
        // linhaDe(3, 3) is the '5' of "@005".
        auto linhaDe = [&](int bloco, int coluna) { return doc.findBlockByNumber(bloco).position() + coluna; };
        auto confere = [&](const char* passo) {
            QTextDocument novo;
            novo.setPlainText(doc.toPlainText());
            const TextoLivro fresco(&novo);
            // Page 999 is absent until the "lines replaced" edit, and 12 only appears there or in
            // the final text, so both misses and later finds are covered.
            for (int p : {0, 5, 6, 7, 8, 9, 12, 999}) {
                const TextoLivro::Busca a = texto.AchaPagina(p, 0), b = fresco.AchaPagina(p, 0);
                EXPECT_EQ(a.achou, b.achou) << passo << " page " << p << (comLayout ? " with layout" : "");
                EXPECT_EQ(a.linha, b.linha) << passo << " page " << p << (comLayout ? " with layout" : "");
            }
        };
        // One cursor serves every edit, and each edit sets its own position first, so where the
        // previous edit left it does not matter.
        QTextCursor c(&doc);
        const std::pair<const char*, std::function<void()>> edicoes[] = {
            {"nothing", [] {}},
            {"@005 becomes @006",
             [&] {
                 c.setPosition(linhaDe(3, 3));
                 // deleteChar removes the '5' at column 3 and "6" goes in its place.
                 c.deleteChar();
                 c.insertText(QStringLiteral("6"));
             }},
            {"a line break before @007",
             [&] {
                 c.setPosition(linhaDe(5, 5));
                 c.insertText(QStringLiteral("\n"));
             }},
            {"@008 joins the line above",
             [&] {
                 c.setPosition(linhaDe(9, 0));
                 c.deletePreviousChar();
             }},
            {"an end marker typed early",
             [&] {
                 c.setPosition(linhaDe(2, 0));
                 c.insertText(QStringLiteral("@FIM\n"));
             }},
            {"undo twice",
             [&] {
                 // The undos go through the document's own undo stack and not through c; confere
                 // checks whatever text they leave.
                 doc.undo();
                 doc.undo();
             }},
            {"lines replaced across markers",
             [&] {
                 c.setPosition(linhaDe(1, 2));
                 c.setPosition(linhaDe(4, 1), QTextCursor::KeepAnchor);
                 c.insertText(QStringLiteral("0\n@012\n@999"));
             }},
            {"a new text",
             [&] {
                 // PoeLinhas replaces the whole text, and the same texto must answer for it.
                 PoeLinhas(doc, {"@009", "x", "@012", "@FIM"});
             }},
        };
        // Edits build on each other: each one runs on the text the previous one left.
        for (const auto& [passo, edita] : edicoes) {
            edita();
            confere(passo);
        }
    }
}

// CarregaLivro reads Windows-1252 bytes and splits on CR LF, LF or a lone CR. A final line break
// adds no empty line, so "a\r\nb\r\n" gives two lines while "\r\r\n" gives one empty line.
TEST(ArquivoLivro, Windows1252ComQualquerQuebraDeLinha)
{
    const struct {
        QByteArray bytes;
        QStringList linhas;
    } casos[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rb\r\r\n", {"a", "b", ""}},
        {"", {}},
        {"p\xe1gina \x80 \xe7", {QStringLiteral("página € ç")}},
    };
    // Every case reuses one file name, and the WriteOnly open truncates what the previous case
    // wrote.
    QTemporaryDir dir;
    for (const auto& c : casos) {
        const QString caminho = dir.filePath(QStringLiteral("livro.txt"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // A fresh Livro for each case, so lines from the previous file cannot carry over.
        Livro l;
        ASSERT_TRUE(CarregaLivro(caminho, l.documento));
        // ASSERT on the count ends the test before the loop indexes past c.linhas.
        ASSERT_EQ(l.texto.NumLinhas(), c.linhas.size()) << c.bytes.toStdString();
        for (int i = 0; i < c.linhas.size(); ++i)
            EXPECT_EQ(l.texto.LeLinha(i), c.linhas[i]) << c.bytes.toStdString();
    }
    Livro l;
    // A file that does not exist makes CarregaLivro return false.
    EXPECT_FALSE(CarregaLivro(dir.filePath(QStringLiteral("nada.txt")), l.documento));
}
