// Book folders: the new-book template and loading a book with its album and dice strips.
#include "arquivos/PastaJogo.h"
#include "arte/Padroes.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include "motor/Jogo.h"
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

QStringList ModeloNovoJogo()
{
    // A two-page book, 000 and 999, each with one line naming the other, after three settings
    // lines and closed by "@FIM".
    return {QStringLiteral("/@<bkg=000000><nrv=0,0>"),
            QStringLiteral("/*<aln=esquerda><ndf=arial><sze=14>"),
            QStringLiteral("/*<ink=000000><bkg=C0C0C0><cls=>"),
            QStringLiteral("@000"),
            QStringLiteral("Primeira página do jogo"),
            QString(),
            QStringLiteral("/Fim :999"),
            QString(),
            QStringLiteral("@999"),
            QStringLiteral("Fim do jogo!"),
            QString(),
            QStringLiteral("/Voltar ao início :000"),
            QString(),
            QStringLiteral("@FIM")};
}

QImage CarregaOuPadrao(const QString& caminho, const QImage& padrao, const LimitesDoLivro& limites)
{
    try {
        // Converting through RGB888 drops any alpha channel, so every album and strip ends up as
        // opaque RGB32.
        return LeFigura(caminho, true, limites).convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32);
    } catch (const ErroRelatado&) {
        return padrao; // the book's own album and strips are optional
    }
}

void ColocaModelo(Jogo& jogo, QTextDocument& texto, const QString& dirProg)
{
    PoeLinhas(texto, ModeloNovoJogo());
    jogo.MostraNoTitulo(QStringLiteral("Jogo "));
    jogo.MudaGaleria(AlbumPadrao());
    jogo.MudaMatDadAt(FaixaDadoPadrao());
    jogo.MudaMatDadDf(FaixaDadoPadrao());
    jogo.MudaDirJogo(dirProg);
    jogo.NomeiaLivro({}); // no file yet: the first save asks for one
}

void CarregaPasta(Jogo& jogo, QTextDocument& texto, const QString& caminho, const QString& dirProg)
{
    // When the book cannot be loaded, `caminho` is ignored and the template is shown instead.
    if (!CarregaLivro(caminho, texto)) {
        ColocaModelo(jogo, texto, dirProg);
        return;
    }
    ColocaLivro(jogo, caminho);
}

void ColocaLivro(Jogo& jogo, const QString& caminho)
{
    const QFileInfo info(caminho);
    // The trailing separator is needed because the album and strip paths are formed by plain
    // concatenation with `dirJogo()`.
    jogo.MudaDirJogo(QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/')));
    // The game name is the file name without its last four characters (".txt").
    const QString nome = info.fileName();
    // "caverna.txt" gives "caverna"; the extension is not checked, and a name shorter than four
    // characters gives an empty name.
    jogo.NomeiaLivro(nome.left(std::max<qsizetype>(0, nome.size() - 4)));
    jogo.MostraNoTitulo(jogo.NomeLivro() + QLatin1Char(' '));
    // Each image falls back to its default on its own, so a book may ship only some of them.
    jogo.MudaGaleria(CarregaOuPadrao(jogo.dirJogo() + ArquivoAlbum, AlbumPadrao(), jogo.limites()));
    jogo.MudaMatDadDf(CarregaOuPadrao(jogo.dirJogo() + ArquivoDadoDefesa, FaixaDadoPadrao(), jogo.limites()));
    jogo.MudaMatDadAt(CarregaOuPadrao(jogo.dirJogo() + ArquivoDadoAtaque, FaixaDadoPadrao(), jogo.limites()));
}
