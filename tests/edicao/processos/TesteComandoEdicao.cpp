// quelar-verifica --edicao: the sample adventure and a book that uses every kind of tag, written as
// EPUB and PDF and read back by other readers: every link lands on its section, the outline names
// every section, the fonts are embedded; the numbering kept from one edition to the next, the pins,
// a book with errors refused; and epubcheck, run once on a few EPUBs.
#include "bancada/ComandoVerifica.h"
#include "edicao/LeituraEdicao.h"
#include "motor/ArquivoLivro.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <map>

using namespace leitura_edicao;

namespace {

// The sample adventure's folder and its information page, both found relative to QUELAR_FIXTURES.
const QString Exemplos = QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna");
const QString Informacao = QStringLiteral(QUELAR_FIXTURES "/../assets/biblioteca/vorpek/exemplos/caverna/caverna.htm");
// The sample library's own book, with its picture in a folder of its own.
const QString Farol = QStringLiteral(QUELAR_FIXTURES "/../assets/biblioteca/vorpek/livros/farol");

// A book whose lines use every kind of tag of the table, the marker codes and a random jump.
const QStringList TodasAsTags{
    QStringLiteral("/@<bkg=000000><abr=abertura.bmp><nrv=10,10>"),
    QStringLiteral("/*<aln=e><ndf=arial><sze=14><ink=000000><bkg=C0C0C0><cls=><mgl=10><mgt=10><etl=2>"),
    QStringLiteral("/*<fnd=fundo.jpg><pan=painel.bmp><std2><vdd+><fdd=dado.bmp><fda=dado.bmp><pts=1>"),
    QStringLiteral("/*<df0=Ai><df1=Revidou><dfa=Ataque><dfd=Defesa><dff=Força:><dfn=Troll do Vau><dfs0golpe.wav>"),
    QStringLiteral("/*<prs%1><prs#Ana><frc*8><frc=8><pdr*6><pdr=5><srt*7><srt=4><srt~><pdr~><prs=retrato.bmp>"),
    QStringLiteral("@000 ?+ $+ #sino"),
    QStringLiteral("<bld+>Começo<bld-> da <itl+>história<itl-> de Ana & Zé, \"entre aspas\"."),
    QStringLiteral("/*<aln=c><ink=FF0000><cls_><slp=10><som=sino.wav><web=http://exemplo.org/><frc-1><pdr+1><srt=3><prs*1>"),
    QStringLiteral("/*<fnd=cena.jpg>"),
    QStringLiteral("Texto centrado,"),
    QStringLiteral("em duas linhas."),
    QStringLiteral("/*<aln=j>"),
    QStringLiteral("/Ir à ponte :1"),
    QStringLiteral("%Lutar com o troll :2,1,5"),
    QStringLiteral("?Testar a sorte :1,2,3"),
    QStringLiteral("/Esperar :4"),
    QString(),
    QStringLiteral("@001 @+ *-"),
    QStringLiteral("A ponte range."),
    QStringLiteral("/Voltar :0"),
    QString(),
    QStringLiteral("@002 &+"),
    QStringLiteral("Vitória sobre o troll."),
    QStringLiteral("/Voltar :0"),
    QString(),
    QStringLiteral("@003"),
    QStringLiteral("Um atalho."),
    QStringLiteral("/Voltar :0"),
    QString(),
    QStringLiteral("@004 rnd<4,1,3"),
    QStringLiteral("A espera."),
    QStringLiteral("/Voltar :0"),
    QString(),
    QStringLiteral("@910"),
    QStringLiteral("Ana cai."),
    QStringLiteral("/Recomeçar :0"),
    QString(),
    QStringLiteral("@FIM"),
};

// Each line is converted with ParaWindows1252 and ends in "\r\n", the last one included. A failed
// open stops only this helper, since ASSERT returns from the void function and the test goes on.
void GravaLivro(const QString& caminho, const QStringList& linhas)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : linhas)
        f.write(ParaWindows1252(l) + "\r\n");
}

// One solid colour; QImage::save picks the format from the file's suffix, so ".bmp" and ".jpg"
// names give those formats.
void GravaFigura(const QString& caminho, QSize tamanho, QColor cor)
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(cor);
    ASSERT_TRUE(imagem.save(caminho));
}

// The sample adventure with its information page, and the book of every tag with its files.
class ComandoEdicao : public testing::Test {
protected:
    void SetUp() override
    {
        // The three books live in folders of their own inside the temporary directory, which is
        // removed with the fixture.
        ASSERT_TRUE(QDir().mkpath(Pasta("caverna")) && QDir().mkpath(Pasta("tags")));
        for (const QString& nome : QDir(Exemplos).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(Exemplos + u'/' + nome, Pasta("caverna") + u'/' + nome));
        // The information page is copied under the book's own base name, caverna.htm.
        ASSERT_TRUE(QFile::copy(Informacao, Pasta("caverna") + QStringLiteral("/caverna.htm")));
        ASSERT_TRUE(QDir().mkpath(Pasta("farol") + QStringLiteral("/fig")));
        // The library book's picture keeps its fig/ subfolder.
        for (const QString nome : {"farol.txt", "farol.htm", "farol.inf", "fig/abertura.bmp"})
            ASSERT_TRUE(QFile::copy(Farol + u'/' + nome, Pasta("farol") + u'/' + nome));
        // The pictures below are the files the tags name, each a flat colour at its own size.
        GravaLivro(Tags(), TodasAsTags);
        GravaFigura(Pasta("tags") + QStringLiteral("/abertura.bmp"), {300, 200}, Qt::darkBlue);
        GravaFigura(Pasta("tags") + QStringLiteral("/painel.bmp"), {139, 425}, Qt::gray);
        GravaFigura(Pasta("tags") + QStringLiteral("/dado.bmp"), {192, 35}, Qt::white);
        GravaFigura(Pasta("tags") + QStringLiteral("/retrato.bmp"), {37, 46}, Qt::red);
        GravaFigura(Pasta("tags") + QStringLiteral("/fundo.jpg"), {640, 425}, Qt::darkGreen);
        GravaFigura(Pasta("tags") + QStringLiteral("/cena.jpg"), {640, 425}, Qt::yellow);
        // Each sound holds only the four bytes "RIFF"; the warnings test expects both sounds to be
        // left out of the edition.
        for (const char* som : {"golpe.wav", "sino.wav"}) {
            QFile f(Pasta("tags") + u'/' + QLatin1String(som));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("RIFF");
        }
    }

    // Pasta and Saida both point into the same temporary directory, so each edition is written
    // beside the book folders and removed with them.
    QString Pasta(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }
    QString Caverna() const { return Pasta("caverna") + QStringLiteral("/caverna.txt"); }
    QString Tags() const { return Pasta("tags") + QStringLiteral("/tags.txt"); }
    QString FarolDaBiblioteca() const { return Pasta("farol") + QStringLiteral("/farol.txt"); }
    QString Saida(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }

    // The edition made with --json: its numbering, page -> section.
    std::map<int, int> Edicao(const QString& livro, const QString& saida, const QStringList& mais = {})
    {
        // The arguments go as --edicao, the output, --json, any extras, and the book last.
        const Execucao e = Roda(QStringList{QStringLiteral("--edicao"), saida, QStringLiteral("--json")} + mais +
                                QStringList{livro});
        // A failed run is recorded, but the method goes on and returns whatever numbering the
        // output holds, possibly none.
        EXPECT_EQ(e.status, 0) << e.saida.toStdString() << e.erros.toStdString();
        std::map<int, int> secoes;
        const QJsonObject o = QJsonDocument::fromJson(e.saida.toUtf8()).object();
        EXPECT_EQ(o.value("edicao").toString(), saida);
        // Each entry of "secoes" maps its "pagina" to its "secao".
        for (const QJsonValue v : o.value("secoes").toArray())
            secoes[v.toObject().value("pagina").toInt()] = v.toObject().value("secao").toInt();
        return secoes;
    }

    QTemporaryDir dir_;
};

std::set<int> Secoes(const std::map<int, int>& numeracao)
{
    std::set<int> s;
    for (const auto& [pagina, secao] : numeracao)
        s.insert(secao);
    return s;
}

// Every link of the EPUB lands on an element of its file; every section is an anchor, and every
// section but the first is the target of a link whose text is its number.
void ConfereEpub(const QString& caminho, const std::map<int, int>& numeracao)
{
    const Epub e = LeEpub(caminho);
    ASSERT_EQ(e.arquivos.value(QStringLiteral("mimetype")), "application/epub+zip");
    EXPECT_TRUE(e.arquivos.value(QStringLiteral("OEBPS/livro.opf")).contains("<dc:language>pt-BR</dc:language>"));
    // Section 1 starts the book, so it counts as reached without any link.
    std::set<int> alcancadas{1};
    for (const LinkEpub& l : e.links) {
        // A link to a file the EPUB lacks stops the check; an empty anchor points at a file as a
        // whole.
        ASSERT_TRUE(e.ids.contains(l.alvo)) << l.arquivo.toStdString() << " leva a " << l.alvo.toStdString();
        EXPECT_TRUE(l.ancora.isEmpty() || e.ids[l.alvo].contains(l.ancora))
            << l.alvo.toStdString() << '#' << l.ancora.toStdString();
        // Inside section files, a link's text is a section number and its anchor is "s" plus that
        // number: text "12", anchor "s12".
        if (l.arquivo.startsWith(QLatin1String("secoes"))) {
            EXPECT_EQ(QStringLiteral("s") + l.texto, l.ancora);
            alcancadas.insert(l.texto.toInt());
        }
    }
    const std::set<int> secoes = Secoes(numeracao);
    // The sections reached must equal the numbering's sections exactly, with none missing and none
    // extra.
    EXPECT_EQ(alcancadas, secoes);
    QSet<QString> ancoras;
    // Anchors are gathered from every section file, so a section may sit in any of them.
    for (auto i = e.ids.cbegin(); i != e.ids.cend(); ++i)
        if (i.key().startsWith(QLatin1String("secoes")))
            ancoras += i.value();
    for (int s : secoes)
        EXPECT_TRUE(ancoras.contains(QStringLiteral("s%1").arg(s))) << "seção " << s;
}

// Every link annotation of the PDF lies over a section's number and sends the reader to the page
// where that section's heading stands; the outline names every section at its heading, never alone
// at a page's foot; every font is embedded.
void ConferePdf(const QString& caminho, const std::map<int, int>& numeracao)
{
    const PdfLido pdf = LePdf(caminho);
    const QList<QList<Palavra>> palavras = PalavrasDoPdf(caminho);
    ASSERT_FALSE(pdf.links.isEmpty());
    std::set<int> alcancadas{1};
    for (const LinkPdfLido& l : pdf.links) {
        int numero = 0;
        // pdftotext measures from the page's top and the annotation from its bottom, so each
        // word's top is flipped with the page height. On a 595-point page, a word whose top is 100
        // down stands at 495, inside a link from 485 to 497; y2 gets 2 points of slack, and the
        // word's middle must lie between x1 and x2. The loop stops at the first such word holding
        // a number.
        for (const Palavra& p : palavras.value(l.pagina))
            if (const double y = pdf.altura - p.y;
                y <= l.y2 + 2 && y >= l.y1 && p.x >= l.x1 && p.x <= l.x2 && (numero = NumeroDaPalavra(p.texto)) > 0)
                break;
        // A link over no number stops the test, naming its page counted from 1.
        ASSERT_GT(numero, 0) << "o link da página " << l.pagina + 1 << " não está sobre um número";
        EXPECT_TRUE(CabecalhoEm(palavras, l.destino, l.yDestino, pdf.altura, numero))
            << "o link para " << numero << " leva à página " << l.destino + 1;
        alcancadas.insert(numero);
    }
    const std::set<int> secoes = Secoes(numeracao);
    EXPECT_EQ(alcancadas, secoes);
    std::set<int> noIndice;
    for (const PdfLido::Entrada& e : pdf.indice)
        if (const int n = e.titulo.toInt(); n > 0) {
            noIndice.insert(n);
            EXPECT_TRUE(CabecalhoEm(palavras, e.pagina, e.y, pdf.altura, n)) << "a entrada " << n << " do índice";
            // No heading stands alone at a page's foot: some of its section follows on its page,
            // above the page number in the bottom margin (36 points at the least).
            const double topo = pdf.altura - e.y;
            EXPECT_TRUE(std::any_of(palavras[e.pagina].begin(), palavras[e.pagina].end(),
                                    [&](const Palavra& p) { return p.y > topo + 30 && p.y < pdf.altura - 36; }))
                << "o cabeçalho " << n << " ficou sozinho no pé da página " << e.pagina + 1;
        }
    EXPECT_EQ(noIndice, secoes);
    // pdffonts prints two header lines, then one line per font. Each font must be LiberationSerif
    // with Identity-H encoding, followed directly by "yes" in the next column.
    const QString fontes = QString::fromUtf8(leitura_edicao::Saida(QStringLiteral("pdffonts"), {caminho}));
    const QStringList linhas = fontes.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(linhas.isEmpty());
    for (const QString& l : linhas) {
        EXPECT_TRUE(l.startsWith(QLatin1String("LiberationSerif"))) << l.toStdString();
        EXPECT_TRUE(l.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes")))) << l.toStdString();
    }
}

TEST_F(ComandoEdicao, EpubDaAventuraComTodosOsLinks)
{
    // Seed 3; the adventure has 27 pages, and page 0 is section 1.
    const auto numeracao = Edicao(Caverna(), Saida("caverna.epub"), {QStringLiteral("--semente"), QStringLiteral("3")});
    EXPECT_EQ(numeracao.size(), 27);
    EXPECT_EQ(numeracao.at(0), 1);
    ConfereEpub(Saida("caverna.epub"), numeracao);
}

TEST_F(ComandoEdicao, PdfDaAventuraComLinksIndiceEFontes)
{
    // No --papel is given, so pdfinfo is expected to report A5.
    const auto numeracao = Edicao(Caverna(), Saida("caverna.pdf"));
    ConferePdf(Saida("caverna.pdf"), numeracao);
    const QString info = QString::fromUtf8(leitura_edicao::Saida(QStringLiteral("pdfinfo"), {Saida("caverna.pdf")}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+A Gruta do Eco")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A5)"))) << info.toStdString();
    const QString texto = QString::fromUtf8(
        leitura_edicao::Saida(QStringLiteral("pdftotext"), {Saida("caverna.pdf"), QStringLiteral("-")}));
    // The parts of the edition other than the sections are looked for in its plain text.
    for (const char* parte : {"Como jogar", "Ficha de aventura", "Tomé", "Lutas"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte;
}

TEST_F(ComandoEdicao, LivroDeTodasAsTagsNosDoisFormatosEPapeis)
{
    const auto numeracao = Edicao(Tags(), Saida("tags.epub"));
    ConfereEpub(Saida("tags.epub"), numeracao);
    const Epub e = LeEpub(Saida("tags.epub"));
    EXPECT_TRUE(e.arquivos.value(QStringLiteral("OEBPS/livro.opf")).contains("properties=\"cover-image\""));
    // Only two pictures reach the EPUB's figuras folder: the test expects the opening and the
    // scene, not the background set for every page.
    EXPECT_EQ(e.arquivos.keys().filter(QStringLiteral("figuras/")).size(), 2) << "a abertura e a cena, não o fundo de sempre";
    struct Caso {
        const char* papel;
        const char* tamanho;
    };
    // Both papers write to the same tags.pdf, each run replacing the last; the numbering must
    // equal the EPUB's, since only the format and the paper change.
    for (const Caso& c : {Caso{"A4", "(A4)"}, Caso{"carta", "(letter)"}}) {
        const QString pdf = Saida("tags.pdf");
        EXPECT_EQ(Edicao(Tags(), pdf, {QStringLiteral("--papel"), QLatin1String(c.papel)}), numeracao) << c.papel;
        ConferePdf(pdf, numeracao);
        EXPECT_TRUE(QString::fromUtf8(leitura_edicao::Saida(QStringLiteral("pdfinfo"), {pdf})).contains(QLatin1String(c.tamanho)))
            << c.papel;
    }
}

TEST_F(ComandoEdicao, AvisosDoQueFicaDeForaEmJson)
{
    // The same run as the EPUB edition, read this time for its "avisos" array.
    const Execucao e = Roda({QStringLiteral("--edicao"), Saida("tags.epub"), QStringLiteral("--json"), Tags()});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    QStringList avisos;
    for (const QJsonValue v : QJsonDocument::fromJson(e.saida.toUtf8()).object().value("avisos").toArray())
        avisos << v.toString();
    // Each warning must appear as a whole message; the header lines' sound is reported apart from
    // the sections' sound.
    for (const QString& esperado : {QStringLiteral("o som \"sino.wav\" na seção 1 (página 0) fica de fora"),
                                    QStringLiteral("a pausa (<slp=10>) na seção 1 (página 0) fica de fora"),
                                    QStringLiteral("a página web (<web=http://exemplo.org/>) na seção 1 (página 0) fica de fora"),
                                    QStringLiteral("o som \"golpe.wav\" nas linhas de cabeçalho fica de fora")})
        EXPECT_TRUE(avisos.contains(esperado)) << esperado.toStdString() << "\n" << avisos.join(u'\n').toStdString();
}

TEST_F(ComandoEdicao, SegundaEdicaoGuardaOsNumerosEAsFixas)
{
    {
        QFile f(Pasta("caverna") + QStringLiteral("/caverna.numeracao"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The pin is written before the first edition, so it holds from the start.
        f.write("# fixadas por mim\n5=20\n");
    }
    const auto primeira = Edicao(Caverna(), Saida("a.epub"));
    EXPECT_EQ(primeira.at(5), 20);
    // A new page, led to from page 1, which has three choices.
    QStringList linhas = DivideLinhas(DeWindows1252(leitura_edicao::Saida(QStringLiteral("cat"), {Caverna()})));
    // Searching from page 1's header finds that page's choice, not one with the same text
    // elsewhere.
    const qsizetype pagina1 = linhas.indexOf(QStringLiteral("@001"));
    const qsizetype escolha = linhas.indexOf(QStringLiteral("/Voltar e falar com Dora :2"), pagina1);
    ASSERT_GT(escolha, pagina1);
    // The new choice goes right after the found one, on page 1.
    linhas.insert(escolha + 1, QStringLiteral("/Procurar uma trilha nova :500"));
    // Each insert goes before the last line, so the new page's lines land ahead of it in the order
    // they are written.
    linhas.insert(linhas.size() - 1, QStringLiteral("@500"));
    linhas.insert(linhas.size() - 1, QStringLiteral("Uma trilha nova."));
    linhas.insert(linhas.size() - 1, QStringLiteral("/Voltar :1"));
    linhas.insert(linhas.size() - 1, QString());
    GravaLivro(Caverna(), linhas);
    const auto segunda = Edicao(Caverna(), Saida("b.epub"));
    for (const auto& [pagina, secao] : primeira)
        EXPECT_EQ(segunda.at(pagina), secao) << "página " << pagina;
    // The 27 old pages had sections 1 to 27; the new page takes 28, and every old page keeps its
    // number, the pin included.
    EXPECT_EQ(segunda.at(500), 28);
    QFile numeracao(Pasta("caverna") + QStringLiteral("/caverna.numeracao"));
    ASSERT_TRUE(numeracao.open(QIODevice::ReadOnly));
    const QByteArray bytes = numeracao.readAll();
    // The numbering file is rewritten with the user's comment still first and the new page added.
    EXPECT_TRUE(bytes.startsWith("# fixadas por mim\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\n500=28\n"));
}

TEST_F(ComandoEdicao, LivroComErroNaoTemEdicao)
{
    QStringList linhas = TodasAsTags;
    // The changed choice is the thirteenth line of TodasAsTags, index 12, which is the 13 in the
    // expected message.
    linhas[linhas.indexOf(QStringLiteral("/Ir à ponte :1"))] = QStringLiteral("/Ir à ponte :77");
    GravaLivro(Tags(), linhas);
    const Execucao e = Roda({QStringLiteral("--edicao"), Saida("x.pdf"), Tags()});
    EXPECT_EQ(e.status, 1);
    // The error goes to standard output, and no edition file is left behind.
    EXPECT_EQ(e.saida, QStringLiteral("%1:13: erro: a escolha leva à página 77, que não existe\n").arg(Tags()));
    EXPECT_FALSE(QFile::exists(Saida("x.pdf")));
}

TEST_F(ComandoEdicao, RecusasDizemOQueFazer)
{
    {
        QFile f(Pasta("caverna") + QStringLiteral("/caverna.numeracao"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two pages claim section 9, so the caverna case is refused; the other two cases use the
        // tags book.
        f.write("3=9\n4=9\n");
    }
    struct Caso {
        QStringList args;
        int status;
        QString erro;
    };
    // Bad numbering and a bad extension end with status 1; a bad --papel value ends with status 2.
    const QList<Caso> casos{
        {{QStringLiteral("--edicao"), Saida("x.pdf"), Caverna()},
         1,
         QStringLiteral("quelar-verifica: a numeração \"%1/caverna.numeracao\" tem problemas, corrija-os e tente de novo:\n"
                        "linha 2: a seção 9 já é da página 3: escolha outra seção\n")
             .arg(Pasta("caverna"))},
        {{QStringLiteral("--edicao"), Saida("x.doc"), Tags()},
         1,
         QStringLiteral("quelar-verifica: a edição \"%1\" precisa terminar em .pdf ou .epub: escolha um desses formatos\n")
             .arg(Saida("x.doc"))},
        {{QStringLiteral("--edicao"), Saida("x.pdf"), QStringLiteral("--papel"), QStringLiteral("A3"), Tags()},
         2,
         QStringLiteral("quelar-verifica: --papel pede A5, A4 ou carta: 'A3'\n")},
    };
    for (const Caso& c : casos) {
        const Execucao e = Roda(c.args);
        EXPECT_EQ(e.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(e.erros.contains(c.erro)) << e.erros.toStdString();
        // x.pdf is named in two of the cases, and none of them may create it.
        EXPECT_FALSE(QFile::exists(Saida("x.pdf")));
    }
}

// epubcheck is Java and slow to start: one run per EPUB, all at once.
class EdicaoEpubcheck : public ComandoEdicao {};

// EdicaoEpubcheck reuses the fixture under its own suite name, so a gtest filter can run or skip
// it by itself.
TEST_F(EdicaoEpubcheck, AventuraELivroDeTodasAsTags)
{
    // All three EPUBs are made first; only then does epubcheck run on them.
    const QStringList epubs{Saida("caverna.epub"), Saida("tags.epub"), Saida("farol.epub")};
    Edicao(Caverna(), epubs[0]);
    Edicao(Tags(), epubs[1]);
    Edicao(FarolDaBiblioteca(), epubs[2]);
    std::vector<std::unique_ptr<QProcess>> checagens;
    for (const QString& epub : epubs) {
        checagens.push_back(std::make_unique<QProcess>());
        // With the channels merged, readAll returns the report whether epubcheck writes it to
        // output or to errors.
        checagens.back()->setProcessChannelMode(QProcess::MergedChannels);
        // Every process starts before any is waited on, so the three runs overlap.
        checagens.back()->start(QStringLiteral("java"),
                                {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), epub});
    }
    for (size_t i = 0; i < checagens.size(); ++i) {
        // Each run gets five minutes. If one times out, the assert ends the test and the
        // unique_ptrs destroy the remaining QProcess objects, which kills any still running.
        ASSERT_TRUE(checagens[i]->waitForFinished(300000));
        const QString saida = QString::fromUtf8(checagens[i]->readAll());
        EXPECT_EQ(checagens[i]->exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("No errors or warnings detected."))) << epubs[i].toStdString() << "\n"
                                                                                       << saida.toStdString();
    }
}

} // namespace
