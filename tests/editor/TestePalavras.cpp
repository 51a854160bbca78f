// The book's words: prose spans, words, counts and spelling with the system's dictionary.
#include "editor/Contagem.h"
#include "editor/Ortografia.h"
#include "editor/Palavras.h"
#include "editor/Prosa.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The text of each span, so spans are compared by what they cover.
QStringList Textos(const QString& linha, const QList<TrechoProsa>& trechos)
{
    QStringList textos;
    for (const TrechoProsa& t : trechos)
        textos << linha.mid(t.inicio, t.tamanho);
    return textos;
}

// The whole text as one span from 0, so word offsets are the text's own.
QStringList PalavrasDe(const QString& texto)
{
    QStringList palavras;
    for (const Palavra& p : PalavrasDoTrecho(texto, {0, int(texto.size())}))
        palavras << texto.mid(p.inicio, p.tamanho);
    return palavras;
}

// The document is declared before texto, which is built on it; swapping the two would give texto a
// document not yet constructed.
struct LivroEmTexto {
    QTextDocument documento;
    TextoLivro texto{&documento};
    explicit LivroEmTexto(const QStringList& linhas) { PoeLinhas(documento, linhas); }
};

// One Brazilian Portuguese dictionary for the tests that change nothing in it.
const Ortografia& Dicionario()
{
    // A function-local static: built on the first call and shared, so only tests that leave it
    // unchanged use it; tests that add words build their own.
    static const Ortografia o;
    return o;
}

// A missing file reads as a marker text, so a comparison that fails shows the file was never
// written.
QByteArray Bytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum arquivo)");
}

} // namespace

TEST(Prosa, TrechosDeTextoEDeEscolha)
{
    struct Caso {
        QString linha;
        bool escolha;
        QStringList prosa;
    };
    // A tag's own text is not prose, an unclosed tag ends the prose before it, and a choice's
    // prose stops at ":"; a choice with no ":" or with nothing before it has none.
    const Caso casos[] = {
        {"Você acorda <bld+>numa<bld-> cela.", false, {"Você acorda ", "numa", " cela."}},
        {"<ink=FF0000>Vermelho", false, {"Vermelho"}},
        {"Aberta <bld+", false, {"Aberta "}},
        // The character after a tag is always drawn as text, even another "<".
        {"<bld+><itl+>x", false, {"<itl+>x"}},
        {"", false, {}},
        {"/Forçar a porta :1", true, {"Forçar a porta "}},
        {"%Lutar <bld+>já:2,3,5", true, {"Lutar ", "já"}},
        {"/Sem dois pontos", true, {}},
        {"/:5", true, {}},
    };
    for (const Caso& c : casos) {
        // Choice lines go through the choice reader, every other line through the text reader.
        const QList<TrechoProsa> t = c.escolha ? TrechosDaEscolha(c.linha) : TrechosDoTexto(c.linha);
        EXPECT_EQ(Textos(c.linha, t), c.prosa) << c.linha.toStdString();
    }
}

TEST(Prosa, PapelEPaginaDeCadaLinha)
{
    const QStringList linhas{
        "/@<bkg=000000>",      // 0
        "/*<ndf=arial>",       // 1
        "",                    // 2
        "/*<sze=14>",          // 3
        "Antes da página",     // 4
        "@000",                // 5
        "* comentário",        // 6
        "/*<fnd=cela.jpg>",    // 7
        "Você <bld+>acorda",   // 8
        "/Forçar :1",          // 9
        "%Lutar :2,3,5",       // 10
        "?Testar :1,2,3",      // 11
        "/Quarta :1",          // 12
        "/Quinta :1",          // 13
        "@001",                // 14
        "Texto",               // 15
        "/Ir :0",              // 16
        "",                    // 17
        "Depois das escolhas", // 18
        "@xyz",                // 19
        "@002",                // 20
        "Antes do @",          // 21
        "@abc",                // 22
        "Nunca lido",          // 23
        "@000",                // 24
        "Repetida",            // 25
        "@FIM",                // 26
        "Depois do fim",       // 27
    };
    using P = PapelLinha;
    struct Esperado {
        P papel;
        int pagina;
        QStringList prosa;
    };
    const Esperado esperado[] = {
        {P::Abertura, -1, {}},
        {P::Cabecalho, -1, {}},
        {P::Cabecalho, -1, {}},
        {P::Cabecalho, -1, {}},
        {P::NaoLida, -1, {}},
        {P::Marcador, 0, {}},
        {P::Comentario, 0, {}},
        {P::Tags, 0, {}},
        {P::Texto, 0, {"Você ", "acorda"}},
        {P::Escolha, 0, {"Forçar "}},
        {P::Escolha, 0, {"Lutar "}},
        {P::Escolha, 0, {"Testar "}},
        {P::Escolha, 0, {"Quarta "}},
        {P::NaoLida, 0, {}},
        {P::Marcador, 1, {}},
        {P::Texto, 1, {"Texto"}},
        {P::Escolha, 1, {"Ir "}},
        {P::NaoLida, 1, {}},
        {P::NaoLida, 1, {}},
        {P::NaoLida, 1, {}},
        {P::Marcador, 2, {}},
        {P::Texto, 2, {"Antes do @"}},
        {P::NaoLida, 2, {}},
        {P::NaoLida, 2, {}},
        {P::Marcador, 0, {}},
        {P::NaoLida, 0, {}},
        {P::NaoLida, -1, {}},
        {P::NaoLida, -1, {}},
    };
    const ProsaLivro prosa = ProsaDasLinhas(linhas);
    ASSERT_EQ(prosa.linhas.size(), linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaProsa& l = prosa.linhas[i];
        EXPECT_EQ(l.papel, esperado[i].papel) << "linha " << i;
        EXPECT_EQ(l.pagina, esperado[i].pagina) << "linha " << i;
        // PaginaDaLinha must agree with each line's page, and gives -1 for any index outside the
        // lines.
        EXPECT_EQ(prosa.PaginaDaLinha(i), esperado[i].pagina) << "linha " << i;
        EXPECT_EQ(Textos(linhas[i], l.trechos), esperado[i].prosa) << "linha " << i;
    }
    EXPECT_EQ(prosa.PaginaDaLinha(-1), -1);
    EXPECT_EQ(prosa.PaginaDaLinha(int(linhas.size())), -1);
}

TEST(Palavras, LetrasApostrofosEHifens)
{
    struct Caso {
        QString texto;
        QStringList palavras;
    };
    // Apostrophes, straight or curly, and hyphens join only between letters; a run with a digit in
    // it, as "abc123" or "1º", gives no word; an em dash splits words.
    const Caso casos[] = {
        {"guarda-chuva d'água", {"guarda-chuva", "d'água"}},
        {"d\u2019água", {"d\u2019água"}},
        {"Olá, mundo! AÇÃO ção", {"Olá", "mundo", "AÇÃO", "ção"}},
        {"'aspas' -traço- fim- a--b", {"aspas", "traço", "fim", "a", "b"}},
        {"página 12 e 1º lugar abc123 3-4 ½", {"página", "e", "lugar"}},
        {"São Paulo\u2014Rio", {"São", "Paulo", "Rio"}},
        {"   ", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PalavrasDe(c.texto), c.palavras) << c.texto.toStdString();

    // Offsets are the line's, and a word stops at its span's end.
    const QString linha = QStringLiteral("xx abcde fg");
    // In "xx abcde fg" the span {3, 3} gives "abc": the word stops at the span's end, though "de"
    // follows in the line.
    EXPECT_EQ(PalavrasDoTrecho(linha, {3, 3}), (QList<Palavra>{{3, 3}}));
    LinhaProsa l;
    l.trechos = {{0, 2}, {9, 2}};
    // The spans {0, 2} and {9, 2} give "xx" and "fg" at the line's own offsets.
    EXPECT_EQ(PalavrasDaLinha(linha, l), (QList<Palavra>{{0, 2}, {9, 2}}));
}

TEST(Contagem, PaginasPalavrasEscolhasFinais)
{
    LivroEmTexto livro({
        "/*<sze=14>",
        "@000",
        "Você acorda numa cela.",      // 4 words
        "<fnd=cela.jpg>Escura<bld+>.", // 1 word, a picture
        "/*<pan=p.bmp><prs=3><prs+1>", // two pictures: "prs" reads one only with "="
        "* comentário não conta",
        "/Abrir a porta :1",        // 3
        "%Lutar :2,0,0",            // 1
        "?Testar a sorte :3,4,999", // 3
        "",
        "Nunca lido",
        "@001",
        "Fim da história.", // 3
        "/Recomeçar :1",    // 1
        "/De novo :0",      // 2
        "@002",
        "Ganhou",
        "@999",
        "Morreu.",
        "@002",
        "Repetida nunca mostrada",
        "@FIM",
    });
    const ContagemLivro c = ContaLivro(livro.texto);
    struct Esperada {
        int numero, linha, palavras, escolhas, lutas, testes, figuras;
        bool final;
    };
    // Page 0 has 4 + 1 words of text and 3 + 1 + 3 in its three choices, 12 in all; escolhas
    // counts all three kinds, with one fight and one test among them. Its 3 pictures are fnd, pan
    // and prs=3. Page 1 has 3 + 1 + 2 = 6 words. The second "@002" adds no page, so the book has
    // 12 + 6 + 1 + 1 = 20 words.
    const Esperada esperadas[] = {
        {0, 1, 12, 3, 1, 1, 3, false},
        {1, 11, 6, 2, 0, 0, 0, true},  // every choice back to 0 or to itself
        {2, 15, 1, 0, 0, 0, 0, false}, // no choice and no death page
        {999, 17, 1, 0, 0, 0, 0, true},
    };
    // Four pages: the repeated "@002" is not counted.
    ASSERT_EQ(c.paginas.size(), std::size(esperadas));
    for (const Esperada& e : esperadas) {
        const ContagemPagina& p = c.paginas.at(e.numero);
        EXPECT_EQ(p.numero, e.numero);
        EXPECT_EQ(p.linha, e.linha) << e.numero;
        EXPECT_EQ(p.palavras, e.palavras) << e.numero;
        EXPECT_EQ(p.escolhas, e.escolhas) << e.numero;
        EXPECT_EQ(p.lutas, e.lutas) << e.numero;
        EXPECT_EQ(p.testes, e.testes) << e.numero;
        EXPECT_EQ(p.figuras, e.figuras) << e.numero;
        EXPECT_EQ(p.final, e.final) << e.numero;
    }
    EXPECT_EQ(c.palavras, 20);
    EXPECT_EQ(c.escolhas, 5);
    EXPECT_EQ(c.lutas, 1);
    EXPECT_EQ(c.testes, 1);
    EXPECT_EQ(c.figuras, 3);
    EXPECT_EQ(c.finais, 2);

    const QJsonObject json = ContagemEmJson(c);
    EXPECT_EQ(
        json["total"].toObject(),
        (QJsonObject{
            {"paginas", 4}, {"palavras", 20}, {"escolhas", 5}, {"lutas", 1}, {"testes", 1}, {"figuras", 3}, {"finais", 2}}));
    EXPECT_EQ(
        json["paginas"].toObject()["1"].toObject(),
        (QJsonObject{
            {"linha", 12}, {"palavras", 6}, {"escolhas", 2}, {"lutas", 0}, {"testes", 0}, {"figuras", 0}, {"final", true}}));
}

TEST(Ortografia, DicionarioDoSistema)
{
    const Ortografia& o = Dicionario();
    // The message tells how to install the dictionary.
    ASSERT_TRUE(o.TemDicionario()) << "instale hunspell-pt-br (scripts/setup.sh)";
    EXPECT_EQ(o.Aviso(), QString());
    // Upper-case and all-caps forms of a known word, a hyphenated word and a curly-apostrophe word
    // must all be accepted.
    for (const char* certa : {"água", "guarda-chuva", "d'água", "Você", "VOCÊ", "coração", "estrada"})
        EXPECT_TRUE(o.Correta(QString::fromUtf8(certa))) << certa;
    // A hyphenated word with one unknown part is wrong as a whole.
    for (const char* errada : {"xqzwv", "Xqzwv", "guarda-xqzwv", "zyxqkção"})
        EXPECT_FALSE(o.Correta(QString::fromUtf8(errada))) << errada;

    const QStringList sugestoes = o.Sugestoes(QStringLiteral("casaa"));
    EXPECT_TRUE(sugestoes.contains(QStringLiteral("casa"))) << sugestoes.join(',').toStdString();
    // Every suggestion survives the Windows-1252 round trip, so it can be written into a book.
    for (const QString& s : sugestoes)
        EXPECT_EQ(DeWindows1252(ParaWindows1252(s)), s);
    // An unknown word with nothing close gets an empty list.
    EXPECT_EQ(o.Sugestoes(QStringLiteral("xqzwv")), QStringList());
}

TEST(Ortografia, SoAProsaEComLinhaEColuna)
{
    LivroEmTexto livro({
        "/*<fnd=xqzwv.jpg>",
        "@000",
        "Você xqzwv acorda <xqz=zyxqk> numa cela.",
        "* xqzwv num comentário",
        "/*<fnd=zyxqk.jpg>",
        "/Fugir zyxqk :1",
        "@001",
        "Fim",
        "/Recomeçar :0",
        "",
        "xqzwv nunca lido",
        "@FIM",
        "zyxqk",
    });
    const QList<PalavraErrada> erradas = Dicionario().Erradas(livro.texto, ProsaDoLivro(livro.texto));
    // Only prose is checked: the unknown tag, the picture names, the comment, the lines after the
    // blank and after "@FIM" are all skipped. Positions are 0-based here.
    EXPECT_EQ(erradas, (QList<PalavraErrada>{{2, 5, "xqzwv"}, {5, 7, "zyxqk"}}));
    // Formatting is 1-based: {2, 5} becomes "3:6".
    EXPECT_EQ(FormataErrada("l.txt", erradas[0], {}), QStringLiteral("l.txt:3:6: ortografia: \"xqzwv\" (sem sugestões)"));
    EXPECT_EQ(FormataErrada("l.txt", erradas[1], {"a", "b"}),
              QStringLiteral("l.txt:6:8: ortografia: \"zyxqk\" (sugestões: a, b)"));
    EXPECT_EQ(ErradaEmJson(erradas[1], {"a"}),
              (QJsonObject{{"linha", 6}, {"coluna", 8}, {"palavra", "zyxqk"}, {"sugestoes", QJsonArray{"a"}}}));
}

TEST(Ortografia, IgnorarEListaDoAutorEmWindows1252)
{
    QTemporaryDir dir;
    const QString lista = ArquivoDePalavras(dir.filePath(QStringLiteral("livro.txt")));
    // The list sits beside the book, with ".txt" replaced by ".palavras".
    EXPECT_EQ(lista, dir.filePath(QStringLiteral("livro.palavras")));
    {
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Windows-1252 bytes, a blank line, and spaces around a word.
        f.write("Z\xe9qzwv\r\n\r\n  Brakkor  "); // no line break after the last word
    }
    Ortografia o;
    EXPECT_EQ(o.CarregaPalavras(lista), QString());
    // Words are trimmed, and the blank line gives none.
    EXPECT_EQ(o.PalavrasPessoais(), (QStringList{"Zéqzwv", "Brakkor"}));
    EXPECT_TRUE(o.Correta(QStringLiteral("Zéqzwv")));
    EXPECT_TRUE(o.Correta(QStringLiteral("Brakkor")));

    EXPECT_FALSE(o.Correta(QStringLiteral("xqzwv")));
    // An ignored word counts as correct in this session only, and is not written to the list.
    o.Ignora(QStringLiteral("xqzwv"));
    EXPECT_TRUE(o.Correta(QStringLiteral("xqzwv")));

    EXPECT_FALSE(o.Correta(QStringLiteral("qzwvação")));
    // An empty return means the word was added.
    EXPECT_EQ(o.AdicionaPalavra(QStringLiteral("qzwvação")), QString());
    EXPECT_TRUE(o.Correta(QStringLiteral("qzwvação")));
    // Refused: an empty word, one with a line break, one outside Windows-1252, and one of 101
    // characters.
    for (const QString& ruim : {QString(), QStringLiteral("a\nb"), QStringLiteral("漢字"), QString(101, u'a')})
        EXPECT_NE(o.AdicionaPalavra(ruim), QString()) << ruim.toStdString();
    // The existing bytes stay as they were; since the file had no final break, CR LF is written
    // before the new word and after it.
    EXPECT_EQ(Bytes(lista), QByteArray("Z\xe9qzwv\r\n\r\n  Brakkor  \r\nqzwva\xe7\xe3o\r\n"));

    // The list read again by another session; the ignored word is not in it.
    Ortografia outra;
    EXPECT_EQ(outra.CarregaPalavras(lista), QString());
    // A second session reads the added word back but not the ignored one.
    EXPECT_EQ(outra.PalavrasPessoais(), (QStringList{"Zéqzwv", "Brakkor", "qzwvação"}));
    EXPECT_TRUE(outra.Correta(QStringLiteral("qzwvação")));
    EXPECT_FALSE(outra.Correta(QStringLiteral("xqzwv")));

    // A list too big is refused and read as none; a missing one is an empty list.
    const QString grande = dir.filePath(QStringLiteral("grande.palavras"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over MaximoPalavrasPessoais; the refusal text names the limit.
        f.write(QByteArray(MaximoPalavrasPessoais + 1, 'a'));
    }
    // A path with no dictionary still allows a list to be loaded.
    Ortografia terceira(dir.filePath(QStringLiteral("sem-dicionario"))); // the list is read without one too
    EXPECT_TRUE(terceira.CarregaPalavras(grande).contains(QStringLiteral("passa de 1024 KiB")));
    EXPECT_EQ(terceira.PalavrasPessoais(), QStringList());
    // A missing list file is no error.
    EXPECT_EQ(terceira.CarregaPalavras(dir.filePath(QStringLiteral("nada.palavras"))), QString());
}

// Without a dictionary every word passes and there are no suggestions, but personal lists and
// counting still work; "xqzwv" and "Ir" make the 2 words.
TEST(Ortografia, SemDicionarioTudoSegue)
{
    QTemporaryDir dir;
    Ortografia o(dir.filePath(QStringLiteral("nenhum")));
    EXPECT_FALSE(o.TemDicionario());
    EXPECT_TRUE(o.Aviso().startsWith(QStringLiteral("sem dicionário: "))) << o.Aviso().toStdString();
    EXPECT_TRUE(o.Correta(QStringLiteral("xqzwv")));
    EXPECT_EQ(o.Sugestoes(QStringLiteral("xqzwv")), QStringList());
    LivroEmTexto livro({"@000", "xqzwv", "/Ir :0", "@FIM"});
    EXPECT_EQ(o.Erradas(livro.texto, ProsaDoLivro(livro.texto)), QList<PalavraErrada>());

    const QString lista = dir.filePath(QStringLiteral("l.palavras"));
    EXPECT_EQ(o.CarregaPalavras(lista), QString());
    EXPECT_EQ(o.AdicionaPalavra(QStringLiteral("xqzwv")), QString());
    EXPECT_EQ(Bytes(lista), QByteArray("xqzwv\r\n"));
    EXPECT_EQ(ContaLivro(livro.texto).palavras, 2);
}

TEST(Ortografia, PalavrasDoAutorEmMaiusculas)
{
    QTemporaryDir dir;
    const QString lista = dir.filePath(QStringLiteral("l.palavras"));
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("brakkor\nZ\xe9qzwv\n");
    f.close();
    Ortografia o;
    ASSERT_EQ(o.CarregaPalavras(lista), QString());
    // A lower-case entry also matches its capitalised and all-caps forms; a capitalised entry
    // matches only itself and all caps; any other mix of case is wrong.
    const std::pair<const char*, bool> casos[] = {{"brakkor", true}, {"Brakkor", true}, {"BRAKKOR", true}, {"bRAKKOR", false},
                                                  {"Zéqzwv", true},  {"ZÉQZWV", true},  {"zéqzwv", false}, {"ZéQzwv", false}};
    for (const auto& [palavra, certa] : casos)
        EXPECT_EQ(o.Correta(QString::fromUtf8(palavra)), certa) << palavra;
}

TEST(Ortografia, RespostasGuardadasEmArquivo)
{
    QTemporaryDir dir;
    // The "cache" folder does not exist yet, so saving the answers must create it for the file to
    // be read.
    const QString arquivo = dir.filePath(QStringLiteral("cache/respostas.txt"));
    LivroEmTexto livro({"@000", "Você xqzwv acorda", "/Fugir :0", "@FIM"});
    {
        const Ortografia o(QString::fromLatin1(DicionarioPadrao), arquivo);
        EXPECT_EQ(o.Erradas(livro.texto, ProsaDoLivro(livro.texto)).size(), 1);
        EXPECT_EQ(o.Sugestoes(QStringLiteral("xqzwv")), QStringList());
        // GuardaRespostas must succeed before the object is destroyed.
        EXPECT_TRUE(o.GuardaRespostas());
    }
    const QByteArray bytes = Bytes(arquivo);
    const QHash<QString, RespostaDicionario> lidas = LeRespostas(bytes);
    // Four words were asked: "Você", "xqzwv", "acorda" and "Fugir", from the choice's prose.
    EXPECT_EQ(lidas.size(), 4) << bytes.constData();
    // The second field is set only for "xqzwv", the one word whose suggestions were asked.
    EXPECT_EQ(lidas.value(QStringLiteral("xqzwv")), (RespostaDicionario{false, true, {}}));
    EXPECT_EQ(lidas.value(QStringLiteral("Você")), (RespostaDicionario{true, false, {}}));
    // Writing and reading again gives the same answers.
    EXPECT_EQ(LeRespostas(BytesDasRespostas(lidas)), lidas);

    // The next session answers from the file: a planted answer shows it.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header, then "+" for a correct word and "-" for a wrong one with tab-separated
    // suggestions; these answers go against the dictionary, so only the file can give them.
    f.write("quelar-ortografia 1\n+xqzwv\n-acorda\tacordo\t\n");
    f.close();
    const Ortografia o(QString::fromLatin1(DicionarioPadrao), arquivo);
    EXPECT_TRUE(o.Correta(QStringLiteral("xqzwv")));
    EXPECT_FALSE(o.Correta(QStringLiteral("acorda")));
    EXPECT_EQ(o.Sugestoes(QStringLiteral("acorda")), QStringList{"acordo"});

    // Lines of another form are skipped, and a file without the header is none.
    struct Caso {
        QByteArray bytes;
        qsizetype respostas;
    };
    // With no header, or with another version, nothing is read. In the mixed case only "+casa" and
    // "-y" count, even with no final break; "*x", a bare "+" and "-\t" with no word are skipped. A
    // 101-character word is skipped too.
    const Caso casos[] = {{"", 0},
                          {"+casa\n", 0},
                          {"quelar-ortografia 2\n+casa\n", 0},
                          {"quelar-ortografia 1\n+casa\n*x\n+\n-\t\n\n-y", 2},
                          {"quelar-ortografia 1\n+" + QByteArray(101, 'a') + "\n", 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(LeRespostas(c.bytes).size(), c.respostas) << c.bytes.constData();
}
