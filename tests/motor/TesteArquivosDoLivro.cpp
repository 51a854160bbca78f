// Files a book names: only regular files, within their bound and, when confined, inside the
// book's folder; a device, a FIFO or a socket is refused at once, on the desktop too.
#include "motor/ArquivosDoLivro.h"
#include "motor/FixtureLivro.h"
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using fixture_livro::Livro;

namespace {

// A book folder "livro/" beside a file outside it, with links, a FIFO and a socket in it.
struct PastaHostil {
    PastaHostil()
    {
        QDir(dir.path()).mkdir(QStringLiteral("livro"));
        Escreve(QStringLiteral("fora.bmp"), "de fora");
        Escreve(QStringLiteral("livro/figura.bmp"), "de dentro");
        QFile::link(dir.filePath(QStringLiteral("fora.bmp")), Caminho(QStringLiteral("ligacao.bmp")));
        QFile::link(Caminho(QStringLiteral("figura.bmp")), Caminho(QStringLiteral("interna.bmp")));
        for (const char* fila : {"fila.bmp", "fila.jpg", "jogo.rec", "texto.txt"})
            EXPECT_EQ(mkfifo(QFile::encodeName(Caminho(QString::fromLatin1(fila))).constData(), 0600), 0);
        EXPECT_TRUE(soquete.listen(Caminho(QStringLiteral("soquete.bmp"))));
    }
    void Escreve(const QString& nome, const QByteArray& bytes)
    {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A name inside the book's folder.
    QString Caminho(const QString& nome) const { return livro + nome; }

    QTemporaryDir dir;
    QString livro = dir.filePath(QStringLiteral("livro")) + u'/';
    QLocalServer soquete;
};

} // namespace

TEST(ArquivosDoLivro, SoArquivoComumDentroDaPastaEDoLimite)
{
    PastaHostil p;
    const std::optional<QByteArray> nada;
    const struct {
        const char* caso;
        QString caminho;
        bool confinado; // to the book's folder
        qint64 maximo;
        std::optional<QByteArray> lido;
    } casos[] = {
        {"regular", p.Caminho("figura.bmp"), true, 100, "de dentro"},
        {"exactly the bound", p.Caminho("figura.bmp"), true, 9, "de dentro"},
        {"past the bound", p.Caminho("figura.bmp"), true, 8, nada},
        {"a link inside", p.Caminho("interna.bmp"), true, 100, "de dentro"},
        {"dot-dot out", p.Caminho("../fora.bmp"), true, 100, nada},
        {"a link out", p.Caminho("ligacao.bmp"), true, 100, nada},
        {"a link out, unconfined", p.Caminho("ligacao.bmp"), false, 100, "de fora"},
        {"missing", p.Caminho("nada.bmp"), true, 100, nada},
        {"a folder", p.livro, false, 100, nada},
        {"a FIFO", p.Caminho("fila.bmp"), false, 100, nada},
        {"a socket", p.Caminho("soquete.bmp"), false, 100, nada},
        {"a device", QStringLiteral("/dev/zero"), false, 100, nada},
        {"a device by dot-dot", p.Caminho("../../../../../../../../../../../dev/zero"), false, 100, nada},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeArquivoDoLivro(c.caminho, c.maximo, c.confinado ? p.livro : QString()), c.lido) << c.caso;
}

// The desktop's pictures, saved game and book text: a FIFO, a socket or a device fails at once as
// a missing file does, instead of blocking the program or reading without end.
TEST(ArquivosDoLivro, DesktopRecusaDispositivoFilaESoquete)
{
    PastaHostil p;
    Livro l;
    l.jogo.MudaDirJogo(p.livro);
    const QString zero = QStringLiteral("../../../../../../../../../../../dev/zero");
    const QString semJpeg = QStringLiteral("Cannot open file \"%1%2\""),
                  semBitmap = QStringLiteral("Bitmap image is not valid: \"%1%2\"");
    const struct {
        QString nome;
        QString relato; // as for a missing file
    } casos[] = {
        {QStringLiteral("fila.jpg"), semJpeg.arg(p.livro, "fila.jpg")},
        {QStringLiteral("fila.bmp"), semBitmap.arg(p.livro, "fila.bmp")},
        {QStringLiteral("soquete.bmp"), semBitmap.arg(p.livro, "soquete.bmp")},
        {zero, semJpeg.arg(p.livro, zero)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Livro::Relato([&] { l.jogo.CarregaPorRegra(c.nome); }), c.relato) << qPrintable(c.nome);
        EXPECT_EQ(Livro::Relato([&] { l.jogo.CarregaPorExtensao(c.nome); }), c.relato) << qPrintable(c.nome);
    }
    // Their tags leave the pictures as they were, as for a missing file.
    const QImage abertura = l.jogo.aber().imagem, album = l.jogo.galeria();
    l.jogo.RodaTags(QStringLiteral("/*<abr=fila.jpg><prs=fila.bmp><abr=%1>").arg(zero));
    EXPECT_EQ(l.jogo.aber().imagem, abertura);
    EXPECT_EQ(l.jogo.galeria(), album);

    const EstadoJogo inicial;
    l.jogo.CarregaJogoGravado(); // "jogo.rec" is a FIFO: no saved game
    EXPECT_EQ(l.jogo.estado().PersAtual, inicial.PersAtual);
    EXPECT_EQ(l.jogo.estado().Pers[1].ForcaMax, inicial.Pers[1].ForcaMax);
    QTextDocument texto;
    EXPECT_FALSE(CarregaLivro(p.Caminho("texto.txt"), texto));
    EXPECT_FALSE(CarregaLivro(QStringLiteral("/dev/zero"), texto));
}
