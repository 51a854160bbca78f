// Spelling by Hunspell.
#include "editor/Ortografia.h"
#include "editor/Palavras.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <hunspell.hxx>

namespace {

// Hunspell refuses longer words; the author's list keeps to it.
constexpr int MaximoLetras = 100;

std::string EmUtf8(const QString& palavra)
{
    return palavra.toUtf8().toStdString();
}

// Whether Windows-1252 holds every character: only such a word can go into the book or the list.
bool CabeNoLivro(const QString& texto)
{
    return DeWindows1252(ParaWindows1252(texto)) == texto;
}

// Whether a file is missing, empty or ends its last line: a word appended starts a line of its own.
bool TerminaEmLinha(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return true;
    f.seek(f.size() - 1);
    const QByteArray ultimo = f.read(1);
    return ultimo == "\n" || ultimo == "\r";
}

} // namespace

QString ArquivoDePalavras(const QString& livro)
{
    const QFileInfo info(livro);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".palavras"));
}

QStringList LePalavrasPessoais(const QByteArray& bytes)
{
    QStringList palavras;
    for (const QString& linha : DivideLinhas(DeWindows1252(bytes)))
        if (const QString palavra = linha.trimmed(); !palavra.isEmpty() && palavra.size() <= MaximoLetras)
            palavras << palavra;
    return palavras;
}

Ortografia::Ortografia(const QString& base) : base_(base)
{
    const QString aff = base + QStringLiteral(".aff"), dic = base + QStringLiteral(".dic");
    temDicionario_ = QFileInfo(aff).isFile() && QFileInfo(dic).isFile();
    if (temDicionario_)
        lendo_ = std::async(std::launch::async, [aff = QFile::encodeName(aff), dic = QFile::encodeName(dic)] {
            return std::make_unique<Hunspell>(aff.constData(), dic.constData());
        });
}

Ortografia::~Ortografia() = default;

Hunspell* Ortografia::Dicionario() const
{
    if (lendo_.valid()) {
        hunspell_ = lendo_.get();
        for (const QString& palavra : pessoais_)
            hunspell_->add(EmUtf8(palavra));
    }
    return hunspell_.get();
}

QString Ortografia::Aviso() const
{
    if (temDicionario_)
        return {};
    return QStringLiteral("sem dicionário: não encontrei %1.dic e %1.aff (instale o pacote hunspell-pt-br)").arg(base_);
}

bool Ortografia::Correta(const QString& palavra) const
{
    if (!temDicionario_ || ignoradas_.contains(palavra))
        return true;
    const auto ja = respostas_.constFind(palavra);
    if (ja != respostas_.cend())
        return *ja;
    const bool certa = Dicionario()->spell(EmUtf8(palavra));
    respostas_.insert(palavra, certa);
    return certa;
}

QStringList Ortografia::Sugestoes(const QString& palavra) const
{
    QStringList sugestoes;
    if (!temDicionario_ || palavra.size() > MaximoLetras)
        return sugestoes;
    for (const std::string& s : Dicionario()->suggest(EmUtf8(palavra)))
        if (const QString sugestao = QString::fromStdString(s); CabeNoLivro(sugestao))
            sugestoes << sugestao;
    return sugestoes;
}

void Ortografia::Ignora(const QString& palavra)
{
    ignoradas_.insert(palavra);
}

void Ortografia::AceitaPessoal(const QString& palavra)
{
    pessoais_ << palavra;
    if (hunspell_) // otherwise added once the dictionary is read
        hunspell_->add(EmUtf8(palavra));
}

QString Ortografia::CarregaPalavras(const QString& arquivo)
{
    arquivo_ = arquivo;
    QFile f(arquivo);
    if (!f.exists())
        return {};
    if (f.size() > MaximoPalavrasPessoais)
        return QStringLiteral("a lista de palavras \"%1\" passa de %2 KiB e não foi lida")
            .arg(arquivo)
            .arg(MaximoPalavrasPessoais / 1024);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("não consegui ler a lista de palavras \"%1\"").arg(arquivo);
    for (const QString& palavra : LePalavrasPessoais(f.read(MaximoPalavrasPessoais)))
        AceitaPessoal(palavra);
    respostas_.clear(); // an added word also makes its other cases right
    return {};
}

QString Ortografia::AdicionaPalavra(const QString& palavra)
{
    if (palavra.isEmpty() || palavra.size() > MaximoLetras || palavra.contains(u'\n') || palavra.contains(u'\r') ||
        !CabeNoLivro(palavra))
        return QStringLiteral("\"%1\" não pode ir para a lista de palavras").arg(palavra);
    if (arquivo_.isEmpty())
        return QStringLiteral("nenhuma lista de palavras foi aberta para \"%1\"").arg(palavra);
    QByteArray bytes = ParaWindows1252(palavra) + "\r\n";
    if (!TerminaEmLinha(arquivo_))
        bytes.prepend("\r\n");
    // Appending leaves every word already there untouched, whatever happens to this one.
    QFile f(arquivo_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size() || !f.flush())
        return QStringLiteral("não consegui gravar \"%1\" na lista de palavras \"%2\"").arg(palavra, arquivo_);
    AceitaPessoal(palavra);
    respostas_.clear();
    return {};
}

QList<PalavraErrada> Ortografia::ErradasDaLinha(int i, const QString& linha, const LinhaProsa& prosa) const
{
    QList<PalavraErrada> erradas;
    if (!temDicionario_)
        return erradas;
    for (const Palavra& p : PalavrasDaLinha(linha, prosa))
        if (const QString palavra = linha.mid(p.inicio, p.tamanho); !Correta(palavra))
            erradas.append({i, p.inicio, palavra});
    return erradas;
}

QList<PalavraErrada> Ortografia::Erradas(const TextoLivro& texto, const ProsaLivro& prosa) const
{
    QList<PalavraErrada> erradas;
    for (int i = 0; i < prosa.linhas.size(); ++i)
        if (!prosa.linhas[i].trechos.isEmpty())
            erradas += ErradasDaLinha(i, texto.LeLinha(i), prosa.linhas[i]);
    return erradas;
}

QString FormataErrada(const QString& livro, const PalavraErrada& e, const QStringList& sugestoes)
{
    const QString quais = sugestoes.isEmpty() ? QStringLiteral("sem sugestões")
                                              : QStringLiteral("sugestões: ") + sugestoes.join(QStringLiteral(", "));
    return QStringLiteral("%1:%2:%3: ortografia: \"%4\" (%5)")
        .arg(livro, QString::number(e.linha + 1), QString::number(e.coluna + 1), e.palavra, quais);
}

QJsonObject ErradaEmJson(const PalavraErrada& e, const QStringList& sugestoes)
{
    return {{"linha", e.linha + 1},
            {"coluna", e.coluna + 1},
            {"palavra", e.palavra},
            {"sugestoes", QJsonArray::fromStringList(sugestoes)}};
}
