// A printed edition made whole.
#include "edicao/Edicao.h"
#include "edicao/EscritorEpub.h"
#include "edicao/EscritorPdf.h"
#include "edicao/MontaEdicao.h"
#include "edicao/Numeracao.h"
#include "motor/ArquivosDoLivro.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <random>

namespace {

// 4 << 20 is 4 × 1,048,576 = 4,194,304 bytes, the cap passed to LeArquivoDoLivro for the book's
// two side files, the information page and the numbering.
constexpr qint64 MaximoArquivoAuxiliar = 4 << 20;

// The information page shares the book's folder and complete base name, with ".htm": "/x/a.b.txt"
// reads "/x/a.b.htm". When that file cannot be read, or gives no title, the title becomes the base
// name, "a.b".
InformacaoLivro InformacaoDe(const QString& livro)
{
    const QFileInfo info(livro);
    InformacaoLivro i;
    if (const std::optional<QByteArray> htm = LeArquivoDoLivro(
            info.path() + u'/' + info.completeBaseName() + QStringLiteral(".htm"), MaximoArquivoAuxiliar))
        i = LeInformacao(*htm);
    if (i.titulo.isEmpty())
        i.titulo = info.completeBaseName();
    return i;
}

// QSaveFile writes beside the target and replaces it only on commit. A short write skips the
// commit, so a failed write leaves any older file as it was.
bool Grava(const QString& caminho, const QByteArray& bytes)
{
    QSaveFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Absolute paths match two names for one file even before it exists. Canonical paths also see
// through links, but they are compared only when both files exist.
bool MesmoArquivo(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.absoluteFilePath() == fb.absoluteFilePath() ||
           (fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath());
}

// Empty when the output may be written. The suffix test ignores case, so "Livro.PDF" passes. The
// output may not overwrite the book or the numbering it is about to read and rewrite.
QString RecusaDaSaida(const PedidoDeEdicao& p, const QString& numeracao)
{
    const QString sufixo = QFileInfo(p.saida).suffix().toLower();
    if (sufixo != QLatin1String("pdf") && sufixo != QLatin1String("epub"))
        return QStringLiteral("a edição \"%1\" precisa terminar em .pdf ou .epub: escolha um desses formatos").arg(p.saida);
    if (MesmoArquivo(p.saida, p.livro) || MesmoArquivo(p.saida, numeracao))
        return QStringLiteral("a edição \"%1\" cairia sobre o livro ou a sua numeração: escolha outro nome").arg(p.saida);
    return {};
}

} // namespace

// Only these exact spellings count: "a5" or "Carta" give nothing.
std::optional<PapelEdicao> PapelDe(const QString& nome)
{
    if (nome == QLatin1String("A5"))
        return PapelEdicao::A5;
    if (nome == QLatin1String("A4"))
        return PapelEdicao::A4;
    if (nome == QLatin1String("carta"))
        return PapelEdicao::Carta;
    return std::nullopt;
}

ResultadoEdicao FazEdicao(const PedidoDeEdicao& pedido, TextoLivro& texto)
{
    ResultadoEdicao r;
    // An explicit numbering file wins; otherwise ArquivoDeNumeracao derives one from the book's
    // path.
    const QString numeracao = pedido.numeracao.isEmpty() ? ArquivoDeNumeracao(pedido.livro) : pedido.numeracao;
    // The output is refused before anything is checked, read or written.
    if (r.recusa = RecusaDaSaida(pedido, numeracao); !r.recusa.isEmpty())
        return r;
    // The book's absolute folder with its separator, so pictures are found from it by appending
    // names.
    const QString dir = QFileInfo(pedido.livro).absolutePath() + QDir::separator();
    const Verificacao v = VerificaLivro(texto, dir);
    for (const Problema& p : v.problemas)
        if (p.erro)
            r.erros << p;
    if (!r.erros.isEmpty())
        return r;

    ArquivoNumeracao dadas;
    // A numbering file that does not exist is no error: `dadas` stays empty and Numera numbers
    // every page afresh.
    if (QFileInfo::exists(numeracao)) {
        const std::optional<QByteArray> bytes = LeArquivoDoLivro(numeracao, MaximoArquivoAuxiliar);
        if (!bytes) {
            r.recusa =
                QStringLiteral("não consegui ler a numeração \"%1\": veja se ela é um arquivo que se pode ler").arg(numeracao);
            return r;
        }
        dadas = LeNumeracao(*bytes);
        if (!dadas.erros.isEmpty()) {
            r.recusa = QStringLiteral("a numeração \"%1\" tem problemas, corrija-os e tente de novo:\n%2")
                           .arg(numeracao, dadas.erros.join(u'\n'));
            return r;
        }
    }
    const GrafoSecoes grafo = GrafoDoLivro(v);
    // A given seed makes the numbering repeatable for the same graph and prior numbering; without
    // one each run draws its own.
    const Numeracao n = Numera(grafo, dadas.secoes, pedido.semente.value_or(std::random_device{}()));
    r.secaoDe = n.secaoDe;
    ConteudoEdicao c = MontaConteudo(texto, v, n.secaoDe, InformacaoDe(pedido.livro));
    const QMap<QString, FiguraEdicao> figuras = LeFigurasDaEdicao(c.figuras, dir, c.avisos);
    r.avisos = c.avisos + n.avisos;

    // The format follows the output's suffix, which RecusaDaSaida has already limited to pdf or
    // epub.
    const bool pdf = QFileInfo(pedido.saida).suffix().toLower() == QLatin1String("pdf");
    const QByteArray bytes = pdf ? EscrevePdf(c, figuras, pedido.papel)
                                 : Zipa(ArquivosDoEpub(c, figuras, QFileInfo(pedido.livro).lastModified()));
    // Empty bytes from a writer count as a failure, just like a failed save.
    if (bytes.isEmpty() || !Grava(pedido.saida, bytes)) {
        r.recusa = QStringLiteral("não consegui gravar a edição em \"%1\": veja se a pasta existe e se pode ser escrita")
                       .arg(pedido.saida);
        return r;
    }
    // The numbering is rewritten only when it changed, and only after the edition was saved. The
    // edition already exists, so a failure here is only a warning.
    if (n.secaoDe != dadas.secoes && !Grava(numeracao, EscreveNumeracao(n.secaoDe, dadas.comentarios)))
        r.avisos << QStringLiteral("não consegui gravar a numeração em \"%1\": a próxima edição pode numerar de outro jeito")
                        .arg(numeracao);
    return r;
}
