// Saved games' numbers, and named games: each a saved game in the book folder's "salvos/",
// with a small picture of its screen beside it.
#include "motor/JogosSalvos.h"
#include "motor/ArquivoLivro.h"
#include "motor/ArquivosDoLivro.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

QImage Miniatura(const QImage& tela)
{
    if (tela.isNull())
        return {};
    return tela.scaled(TamanhoMiniatura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

std::optional<QString> NomeDeSalvo(const QString& digitado)
{
    const QString nome = digitado.trimmed();
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    if (nome.isEmpty() || nome.size() > MaximoNomeSalvo || nome.startsWith(u'.') || !nome.isValidUtf16() ||
        nome.compare(NomeJogoGravado, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    for (QChar c : nome)
        if (c.category() == QChar::Other_Control || proibidos.contains(c))
            return std::nullopt;
    return nome;
}

QString NomeValidoDeSalvo(const QString& digitado)
{
    if (const std::optional<QString> nome = NomeDeSalvo(digitado))
        return *nome;
    if (digitado.trimmed().compare(NomeJogoGravado, Qt::CaseInsensitive) == 0)
        throw ErroRelatado(QStringLiteral("O nome \"%1\" é do jogo gravado com GRV: escolha outro.").arg(digitado.trimmed()));
    throw ErroRelatado(QStringLiteral("Nome inválido para um jogo salvo: use de 1 a %1 caracteres, sem / \\ : * ? \" < > | "
                                      "e sem ponto no início.")
                           .arg(MaximoNomeSalvo));
}

namespace {

const QString PastaSalvos = QStringLiteral("salvos");
const QString ExtensaoFigura = QStringLiteral(".png");

QString Caminho(const QString& dirJogo, const QString& nome, const QString& extensao)
{
    return dirJogo + PastaSalvos + u'/' + nome + extensao;
}

ErroRelatado ErroSemSalvo(const QString& nome)
{
    return ErroRelatado(QStringLiteral("Não há jogo salvo com o nome \"%1\".").arg(nome));
}

// The file's bytes, or nothing when it is no regular file (a FIFO would block the read), cannot
// be read or is too large to be a saved game.
std::optional<QByteArray> LeArquivoSalvo(const QString& caminho)
{
    return LeArquivoDoLivro(caminho, MaximoArquivoSalvo);
}

// The picture written beside a game; one of another size is not ours and is not decoded.
QImage LeMiniatura(const QString& caminho)
{
    QImageReader leitor(caminho);
    return leitor.size() == TamanhoMiniatura ? leitor.read() : QImage();
}

bool Legivel(const NumerosSalvos& n)
{
    return n.Inteiros() && n.PersValido();
}

} // namespace

void Jogo::SalvaComNome(const QString& digitado)
{
    const QString nome = NomeValidoDeSalvo(digitado);
    const QString pasta = dirJogo_ + PastaSalvos;
    if (!QDir().mkpath(pasta))
        throw ErroCriarArquivo(pasta);
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    Miniatura(TelaPintada()).save(&saida, "PNG");
    const QByteArray salvo = JogoSalvoNoLugar();
    // The picture and the exact state first: a game listed (its numbers written) has them.
    GravaBytes(Caminho(dirJogo_, nome, ExtensaoFigura), png);
    GravaBytes(Caminho(dirJogo_, nome, ExtensaoEstadoExato), EstadoExato(salvo));
    GravaBytes(Caminho(dirJogo_, nome, ExtensaoJogoSalvo), salvo);
}

void Jogo::AbreSalvo(const QString& digitado)
{
    const QString nome = NomeValidoDeSalvo(digitado);
    const QString caminho = Caminho(dirJogo_, nome, ExtensaoJogoSalvo);
    if (!QFileInfo::exists(caminho))
        throw ErroSemSalvo(nome);
    const std::optional<QByteArray> dados = LeArquivoSalvo(caminho);
    if (!dados || !Legivel(LeNumerosSalvos(*dados)))
        throw ErroRelatado(QStringLiteral("O jogo salvo \"%1\" está danificado.").arg(nome));
    mundo_.FechaJogador(1);
    mundo_.FechaJogador(2);
    // A game saved by an older version, or whose state was damaged or written for another text
    // of the book, opens as REC opens it: its page is presented again.
    const std::optional<QByteArray> exato = LeArquivoDoLivro(Caminho(dirJogo_, nome, ExtensaoEstadoExato), MaximoEstadoExato);
    if (!exato || !RepoeEstadoExato(*exato, *dados))
        RecuperaJogo(*dados);
}

void Jogo::RenomeiaSalvo(const QString& digitado, const QString& novoDigitado)
{
    const QString nome = NomeValidoDeSalvo(digitado), novo = NomeValidoDeSalvo(novoDigitado);
    const QString de = Caminho(dirJogo_, nome, ExtensaoJogoSalvo), para = Caminho(dirJogo_, novo, ExtensaoJogoSalvo);
    if (!QFileInfo::exists(de))
        throw ErroSemSalvo(nome);
    if (novo == nome)
        return;
    if (QFileInfo::exists(para))
        throw ErroRelatado(QStringLiteral("Já há um jogo salvo com o nome \"%1\".").arg(novo));
    if (!QFile::rename(de, para))
        throw ErroRelatado(QStringLiteral("Não consegui renomear o jogo salvo \"%1\".").arg(nome));
    // The picture and the exact state follow their game; those left by a game deleted by hand
    // give way.
    for (const QString& extensao : {ExtensaoFigura, ExtensaoEstadoExato}) {
        const QString destino = Caminho(dirJogo_, novo, extensao);
        QFile::remove(destino);
        QFile::rename(Caminho(dirJogo_, nome, extensao), destino);
    }
}

void Jogo::ApagaSalvo(const QString& digitado)
{
    const QString nome = NomeValidoDeSalvo(digitado);
    const QString caminho = Caminho(dirJogo_, nome, ExtensaoJogoSalvo);
    if (!QFileInfo::exists(caminho))
        throw ErroSemSalvo(nome);
    if (!QFile::remove(caminho))
        throw ErroRelatado(QStringLiteral("Não consegui apagar o jogo salvo \"%1\".").arg(nome));
    QFile::remove(Caminho(dirJogo_, nome, ExtensaoFigura));
    QFile::remove(Caminho(dirJogo_, nome, ExtensaoEstadoExato));
}

QList<SalvoComNome> Jogo::Salvos() const
{
    QList<SalvoComNome> lista;
    const QDir pasta(dirJogo_ + PastaSalvos);
    for (const QFileInfo& info : pasta.entryInfoList({QLatin1Char('*') + ExtensaoJogoSalvo}, QDir::Files | QDir::CaseSensitive)) {
        const QString nome = info.fileName().chopped(ExtensaoJogoSalvo.size());
        if (NomeDeSalvo(nome) != nome)
            continue; // a file no name of ours makes
        SalvoComNome s;
        s.nome = nome;
        s.data = info.lastModified();
        const std::optional<QByteArray> dados = LeArquivoSalvo(info.filePath());
        const NumerosSalvos n = dados ? LeNumerosSalvos(*dados) : NumerosSalvos();
        s.danificado = !Legivel(n);
        if (!s.danificado) {
            s.pers = n.pers;
            s.pagina = n.fichas[n.pers].PaginaSalva;
        }
        s.nomePers = estado_.NomesPers[s.pers];
        s.miniatura = LeMiniatura(Caminho(dirJogo_, nome, ExtensaoFigura));
        lista.append(s);
    }
    std::sort(lista.begin(), lista.end(),
              [](const SalvoComNome& a, const SalvoComNome& b) { return a.data != b.data ? a.data > b.data : a.nome < b.nome; });
    return lista;
}
