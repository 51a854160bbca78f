// The package writer: the sample book there and back byte for byte, the same bytes every time,
// and the books it refuses, each with the line that names the file.
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include "publicacao/EscritorPacote.h"
#include "publicacao/LeitorPacote.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// QUELAR_FIXTURES is a build-time path; the sample book's folder lies beside it under assets.
const QString Caverna = QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna");

PacoteEscrito Empacota(const QString& livro)
{
    // A loading failure is an EXPECT rather than an ASSERT, because gtest's ASSERT macros need a
    // function returning void. The packaging then still runs, and its problems show up too.
    QTextDocument documento;
    EXPECT_TRUE(CarregaLivro(livro, documento)) << livro.toStdString();
    TextoLivro texto(&documento);
    return EmpacotaLivro(texto, livro);
}

// Every file below a folder, by its relative name, with its bytes.
std::map<QString, QByteArray> Arquivos(const QString& pasta)
{
    // The map is keyed by the path relative to `pasta`, so trees at different places compare by
    // name and bytes, in sorted order. Hidden files are included.
    std::map<QString, QByteArray> arquivos;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that fails to open is recorded as the failure plus an empty entry, so the tree
        // comparison still shows which name is affected.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        arquivos[QDir(pasta).relativeFilePath(f.fileName())] = f.readAll();
    }
    return arquivos;
}

void Grava(const QString& caminho, const QByteArray& bytes)
{
    // Parent folders such as "livro/" or "web/" are created first, so nested names can be written
    // in one call.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

// A clean book of two pages around `pagina0`, with line 3 the first of page 0's body.
QByteArray Livro(const QStringList& pagina0, const QString& marcador = QStringLiteral("@000"))
{
    QStringList linhas{QStringLiteral("/*<aln=e>"), marcador};
    linhas << pagina0 << QStringLiteral("Texto.") << QStringLiteral("/Fim :999") << QString() << QStringLiteral("@999")
           << QStringLiteral("Fim.") << QStringLiteral("/Voltar :0") << QString() << QStringLiteral("@FIM");
    return ParaWindows1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList Erros(const PacoteEscrito& p)
{
    QStringList erros;
    // Only problems marked as errors are kept, so warnings never disturb the expected lists. The
    // file label "L" makes them read "L:3: erro: ...".
    for (const Problema& pr : p.problemas)
        if (pr.erro)
            erros << FormataProblema(QStringLiteral("L"), pr);
    return erros;
}

} // namespace

TEST(EscritorPacote, CavernaVaiEVoltaByteAByte)
{
    const PacoteEscrito p = Empacota(Caverna + QStringLiteral("/caverna.txt"));
    ASSERT_FALSE(p.Recusado()) << Erros(p).join('\n').toStdString();
    QTemporaryDir dir;
    // Unpacking creates a folder named after the book inside the target, here "caverna/".
    const LivroDesempacotado d = DesempacotaLivro(p.bytes, dir.path());
    ASSERT_EQ(d.recusa, QString());
    EXPECT_EQ(d.pasta, dir.path() + QStringLiteral("/caverna/"));
    // Every file of the sample is used by its tags, its marker sounds or its folder.
    EXPECT_EQ(Arquivos(d.pasta), Arquivos(Caverna));
}

TEST(EscritorPacote, MesmoLivroMesmosBytes)
{
    QTemporaryDir dir;
    // The sample is copied into a temporary folder so its times and permissions can be changed
    // without touching the fixture.
    for (const auto& [nome, bytes] : Arquivos(Caverna))
        Grava(dir.filePath(nome), bytes);
    const QString livro = dir.filePath(QStringLiteral("caverna.txt"));
    const QByteArray antes = Empacota(livro).bytes;
    ASSERT_FALSE(antes.isEmpty());
    // Other times and permissions on the same bytes change nothing.
    for (const QString& nome : QDir(dir.path()).entryList(QDir::Files)) {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Equal bytes show that file times and permissions do not reach the package.
    EXPECT_EQ(Empacota(livro).bytes, antes);
}

TEST(EscritorPacote, LivroComErroOuArquivoQueNaoViajaERecusado)
{
    const struct {
        const char* caso;
        QStringList pagina0;
        QStringList erros; // as "L:LINE: erro: message"
        QString marcador = QStringLiteral("@000");
    } casos[] = {
        {"figura que falta", {"/*<fnd=falta.jpg>"}, {"L:3: erro: a figura \"falta.jpg\" não está na pasta do livro"}},
        {"som que falta", {"Oi <som=falta.wav>"}, {"L:3: erro: o som \"falta.wav\" não está na pasta do livro"}},
        {"som do marcador", {}, {"L:2: erro: o som \"sino.wav\" não está na pasta do livro"}, "@000 #sino"},
        {"erro do verificador",
         {"Oi <sze=grande>"},
         {"L:3: erro: o jogo para nesta linha com o erro \"'grande' is not a valid integer value\""}},
        {"fora da pasta", {"/*<abr=../fora.bmp>"}, {"L:3: erro: o nome \"../fora.bmp\" sai da pasta do livro (\"..\")"}},
        {"nome do programa", {"/*<fnd=jogo.rec>"}, {"L:3: erro: o nome \"jogo.rec\" é de um arquivo do programa"}},
        {"segundo texto", {"/*<fnd=notas.txt>"}, {"L:3: erro: \"notas.txt\" seria um segundo texto de livro no pacote"}},
        {"link para fora", {"/*<pan=link.bmp>"}, {"L:3: erro: \"link.bmp\" leva para fora da pasta do livro"}},
    };
    // Every case gets a fresh folder with the same traps. fora.bmp sits outside the book's folder,
    // jogo.rec and notas.txt sit inside it, and link.bmp is a symbolic link to fora.bmp. Only the
    // tag in `pagina0` or the marker decides which trap is hit.
    for (const auto& c : casos) {
        QTemporaryDir dir;
        Grava(dir.filePath(QStringLiteral("fora.bmp")), "BM");
        Grava(dir.filePath(QStringLiteral("livro/jogo.rec")), "salvo");
        Grava(dir.filePath(QStringLiteral("livro/notas.txt")), "notas");
        QFile::link(dir.filePath(QStringLiteral("fora.bmp")), dir.filePath(QStringLiteral("livro/link.bmp")));
        const QString livro = dir.filePath(QStringLiteral("livro/livro.txt"));
        Grava(livro, Livro(c.pagina0, c.marcador));
        const PacoteEscrito p = Empacota(livro);
        EXPECT_TRUE(p.Recusado()) << c.caso;
        EXPECT_EQ(Erros(p), c.erros) << c.caso;
    }
}

TEST(EscritorPacote, LevaPaginasWebDaPastaEFigurasComPastas)
{
    QTemporaryDir dir;
    Grava(dir.filePath(QStringLiteral("web/000.htm")), "<p>zero</p>");
    Grava(dir.filePath(QStringLiteral("web/999.htm")), "<p>fim</p>"); // no "@+" shows it
    Grava(dir.filePath(QStringLiteral("fig/fundo.jpg")), "jpeg");
    Grava(dir.filePath(QStringLiteral("livro.htm")), "<p>info</p>");
    Grava(dir.filePath(QStringLiteral("pers.bmp")), "album");
    Grava(dir.filePath(QStringLiteral("solto.bmp")), "nenhuma tag");
    const QString livro = dir.filePath(QStringLiteral("livro.txt"));
    Grava(livro, Livro({"/*<web=web/><web.htm><web=www.exemplo.com.br/><fnd=fig/fundo.jpg>"}, "@000 @+"));
    const PacoteEscrito p = Empacota(livro);
    ASSERT_FALSE(p.Recusado()) << Erros(p).join('\n').toStdString();
    const PacoteLido lido = LePacote(p.bytes);
    ASSERT_EQ(lido.recusa, QString());
    QStringList nomes;
    for (const ArquivoDoPacote& a : lido.arquivos)
        nomes << a.nome;
    // Expected in this order, which is sorted by name, with the book text among the other files.
    EXPECT_EQ(nomes, (QStringList{"fig/fundo.jpg", "livro.htm", "livro.txt", "pers.bmp", "web/000.htm"}));
}

TEST(EscritorPacote, FiguraQueComprimeDemaisViajaGuardada)
{
    // A plain picture deflates far past the reader's ratio: it is stored, and the package reads.
    QTemporaryDir dir;
    // 1200 × 900 pixels × 3 bytes = 3,240,000 bytes of one colour. A package bigger than that
    // shows the picture was stored uncompressed, and LePacote accepting it shows the stored entry
    // stays within the ratio.
    QImage liso(1200, 900, QImage::Format_RGB888);
    liso.fill(Qt::darkBlue);
    ASSERT_TRUE(liso.save(dir.filePath(QStringLiteral("liso.bmp")), "BMP"));
    const QString livro = dir.filePath(QStringLiteral("livro.txt"));
    Grava(livro, Livro({"/*<fnd=liso.bmp>"}));
    const PacoteEscrito p = Empacota(livro);
    ASSERT_FALSE(p.Recusado()) << Erros(p).join('\n').toStdString();
    EXPECT_GT(p.bytes.size(), 1200 * 900 * 3);
    EXPECT_EQ(LePacote(p.bytes).recusa, QString());
}

TEST(EscritorPacote, LimitesDoPacote)
{
    QTemporaryDir dir;
    Grava(dir.filePath(QStringLiteral("a.wav")), QByteArray(5000, 'a'));
    const QString livro = dir.filePath(QStringLiteral("livro.txt"));
    Grava(livro, Livro({"/*<som=a.wav>"}));
    QTextDocument documento;
    // The document is loaded once and the same TextoLivro is packaged four times, with each limit
    // tightened in turn.
    ASSERT_TRUE(CarregaLivro(livro, documento));
    TextoLivro texto(&documento);
    LimitesPacote poucos, pequenos, curtos;
    poucos.arquivos = 1;
    pequenos.desempacotado = 4096;
    curtos.bytes = 100;
    EXPECT_EQ(Erros(EmpacotaLivro(texto, livro, poucos)), QStringList{"L:1: erro: o pacote tem mais de 1 arquivos"});
    EXPECT_EQ(Erros(EmpacotaLivro(texto, livro, pequenos)), QStringList{"L:1: erro: o pacote desempacotado passa de 4096 bytes"});
    EXPECT_EQ(Erros(EmpacotaLivro(texto, livro, curtos)), QStringList{"L:1: erro: o pacote passa de 100 bytes"});
    // With the default limits the same book is accepted, so each refusal above comes from its own
    // limit alone.
    EXPECT_FALSE(EmpacotaLivro(texto, livro).Recusado());
}
