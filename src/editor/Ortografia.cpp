// Spelling by Hunspell.
#include "editor/Ortografia.h"
#include "editor/DicionarioRecortado.h"
#include "editor/Palavras.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <hunspell.hxx>

namespace {

// Hunspell refuses longer words; the author's list and the answers keep to it.
constexpr int MaximoLetras = 100;
// The first line of a file of answers: another form is not read.
const QByteArray CabecalhoRespostas = QByteArrayLiteral("quelar-ortografia 1");

std::string EmUtf8(const QString& palavra)
{
    return palavra.toUtf8().toStdString();
}

// Whether Windows-1252 holds every character: only such a word can go into the book or the list.
bool CabeNoLivro(const QString& texto)
{
    // A character Windows-1252 lacks does not come back the same from the round trip, so the
    // comparison fails.
    return DeWindows1252(ParaWindows1252(texto)) == texto;
}

// Whether a file is missing, empty or ends its last line: a word appended starts a line of its own.
bool TerminaEmLinha(const QString& arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened counts as ended, so no break goes before the word; the append's
    // own open then decides.
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return true;
    // Only the last byte is read, and a lone "\r" counts as a line end too.
    f.seek(f.size() - 1);
    const QByteArray ultimo = f.read(1);
    return ultimo == "\n" || ultimo == "\r";
}

} // namespace

QString ArquivoDePalavras(const QString& livro)
{
    const QFileInfo info(livro);
    // `completeBaseName` drops only the last suffix: "a.b.txt" gives "a.b.palavras" in the same
    // folder.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".palavras"));
}

QStringList LePalavrasPessoais(const QByteArray& bytes)
{
    QStringList palavras;
    // Each line is trimmed; blank lines and words longer than `MaximoLetras` are dropped.
    for (const QString& linha : DivideLinhas(DeWindows1252(bytes)))
        if (const QString palavra = linha.trimmed(); !palavra.isEmpty() && palavra.size() <= MaximoLetras)
            palavras << palavra;
    return palavras;
}

QString RespostasGuardadas(const QString& base)
{
    QCryptographicHash chave(QCryptographicHash::Sha1);
    for (const QString& arquivo : {base + QStringLiteral(".aff"), base + QStringLiteral(".dic")}) {
        const QFileInfo info(arquivo);
        // If either file is missing the name is empty, and with an empty name the answers are
        // neither read nor written.
        if (!info.isFile())
            return {};
        chave.addData(QStringLiteral("%1\n%2\n%3\n")
                          .arg(info.absoluteFilePath())
                          .arg(info.size())
                          .arg(info.lastModified().toMSecsSinceEpoch())
                          .toUtf8());
    }
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (pasta.isEmpty())
        return {};
    // The file in the cache folder's "quelar" subfolder is named by the first 16 hex digits of the
    // SHA-1 of both files' path, size and time.
    return pasta + QStringLiteral("/quelar/ortografia-%1.txt").arg(QString::fromLatin1(chave.result().toHex().left(16)));
}

QHash<QString, RespostaDicionario> LeRespostas(const QByteArray& bytes)
{
    QHash<QString, RespostaDicionario> respostas;
    const QList<QByteArray> linhas = bytes.split('\n');
    // The header must be the exact first line; the bytes are split at "\n" only.
    if (linhas.isEmpty() || linhas.first() != CabecalhoRespostas)
        return respostas;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray& linha = linhas[i];
        if (linha.isEmpty() || (linha[0] != '+' && linha[0] != '-'))
            continue;
        QStringList campos = QString::fromUtf8(linha.mid(1)).split(u'\t');
        const QString palavra = campos.takeFirst();
        if (palavra.isEmpty() || palavra.size() > MaximoLetras)
            continue;
        // A word listed twice keeps its last line.
        RespostaDicionario& r = respostas[palavra];
        r.certa = linha[0] == '+';
        // A "-" line with a tab counts as asked even with no suggestion: "-casa\t" splits to one
        // empty field, so `sugerida` is true and, once the empty fields go, `sugestoes` is empty.
        r.sugerida = !r.certa && !campos.isEmpty();
        campos.removeAll(QString());
        r.sugestoes = r.sugerida ? campos : QStringList();
    }
    return respostas;
}

QByteArray BytesDasRespostas(const QHash<QString, RespostaDicionario>& respostas)
{
    QByteArray bytes = CabecalhoRespostas + '\n';
    for (auto r = respostas.cbegin(); r != respostas.cend(); ++r) {
        bytes += (r->certa ? '+' : '-') + r.key().toUtf8();
        // A wrong word with no suggestions is written as "-palavra\t", since joining none gives an
        // empty text, and `LeRespostas` reads that back as asked. The lines follow the hash's
        // order.
        if (!r->certa && r->sugerida)
            bytes += '\t' + r->sugestoes.join(u'\t').toUtf8();
        bytes += '\n';
    }
    return bytes;
}

Ortografia::Ortografia(const QString& base, const QString& respostas, Leitura leitura) : base_(base), arquivoRespostas_(respostas)
{
    // Both files must be there; without them nothing is read and the public checks return early.
    temDicionario_ = QFileInfo(base + QStringLiteral(".aff")).isFile() && QFileInfo(base + QStringLiteral(".dic")).isFile();
    if (!temDicionario_)
        return;
    // A file larger than `MaximoRespostas` is not read, and the read stops at that size.
    if (QFile f(respostas); !respostas.isEmpty() && f.size() <= MaximoRespostas && f.open(QIODevice::ReadOnly))
        respostas_ = LeRespostas(f.read(MaximoRespostas));
    // With answers kept from before, the dictionary is read only if a word is new.
    if (respostas_.isEmpty() && leitura == Leitura::Adiantada)
        ComecaLeitura();
}

Ortografia::~Ortografia() = default;

void Ortografia::ComecaLeitura() const
{
    const QByteArray aff = QFile::encodeName(base_ + QStringLiteral(".aff")),
                     dic = QFile::encodeName(base_ + QStringLiteral(".dic"));
    // The paths are captured by value, so the thread never touches the object; `lendo_` holds the
    // result until `Dicionario` takes it.
    lendo_ = std::async(std::launch::async, [aff, dic] { return std::make_unique<Hunspell>(aff.constData(), dic.constData()); });
}

Hunspell* Ortografia::Dicionario() const
{
    if (!temDicionario_ || hunspell_)
        return hunspell_.get();
    // With `Leitura::QuandoPrecisar` no read was started; it starts here, and the next line waits
    // for it at once.
    if (!lendo_.valid())
        ComecaLeitura();
    // `get` blocks until the thread ends and leaves `lendo_` invalid; from then on `hunspell_`
    // answers the first test above.
    hunspell_ = lendo_.get();
    return hunspell_.get();
}

std::unique_ptr<Hunspell> Ortografia::LeRecorte(const QStringList& palavras) const
{
    QFile aff(base_ + QStringLiteral(".aff")), dic(base_ + QStringLiteral(".dic"));
    if (!aff.open(QIODevice::ReadOnly) || !dic.open(QIODevice::ReadOnly))
        return nullptr;
    const std::optional<DicionarioRecortado> recorte = RecortaDicionario(aff.readAll(), dic.readAll(), palavras);
    // The folder and both files are removed when `pasta` ends on return, after the `Hunspell`
    // below has been built from them.
    QTemporaryDir pasta;
    if (!recorte || !pasta.isValid())
        return nullptr;
    const QString affRecortado = pasta.filePath(QStringLiteral("recorte.aff")),
                  dicRecortado = pasta.filePath(QStringLiteral("recorte.dic"));
    // Any failure gives null, and `ConsultaPalavras` then asks the whole dictionary.
    for (const auto& [caminho, bytes] : {std::pair{affRecortado, recorte->aff}, std::pair{dicRecortado, recorte->dic}})
        if (QFile f(caminho); !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return nullptr;
    return std::make_unique<Hunspell>(QFile::encodeName(affRecortado).constData(), QFile::encodeName(dicRecortado).constData());
}

void Ortografia::ConsultaPalavras(const QStringList& palavras) const
{
    if (!temDicionario_)
        return;
    QStringList novas;
    // Longer words are never asked here; `Correta` skips the dictionary for them.
    for (const QString& p : palavras)
        if (p.size() <= MaximoLetras && !respostas_.contains(p))
            novas << p;
    novas.removeDuplicates();
    if (novas.isEmpty())
        return;
    // Once the whole dictionary is read or being read, it answers.
    const std::unique_ptr<Hunspell> recorte = hunspell_ || lendo_.valid() ? nullptr : LeRecorte(novas);
    for (const QString& p : novas) {
        // The cut's answers leave `sugerida` false, so a later `Sugestoes` asks the whole
        // dictionary.
        if (recorte)
            respostas_.insert(p, {recorte->spell(EmUtf8(p)), false, {}});
        else
            Resposta(p, false);
    }
    respostasNovas_ = true;
}

const RespostaDicionario& Ortografia::Resposta(const QString& palavra, bool comSugestoes) const
{
    auto r = respostas_.find(palavra);
    if (r == respostas_.end()) {
        r = respostas_.insert(palavra, {Dicionario()->spell(EmUtf8(palavra)), false, {}});
        respostasNovas_ = true;
    }
    // Suggestions are asked once per word, whether or not any of them fits the code page;
    // `sugerida` records the asking.
    if (comSugestoes && !r->certa && !r->sugerida) {
        for (const std::string& s : Dicionario()->suggest(EmUtf8(palavra)))
            if (const QString sugestao = QString::fromStdString(s); CabeNoLivro(sugestao))
                r->sugestoes << sugestao;
        r->sugerida = true;
        respostasNovas_ = true;
    }
    return *r;
}

QString Ortografia::Aviso() const
{
    if (temDicionario_)
        return {};
    return QStringLiteral("sem dicionário: não encontrei %1.dic e %1.aff (instale o pacote hunspell-pt-br)").arg(base_);
}

bool Ortografia::Pessoal(const QString& palavra) const
{
    // Three forms of a listed word match. With "rapadura" in the list, "rapadura" matches exactly,
    // "RAPADURA" by its capitals and "Rapadura" by the last line. A listed "Rapadura" does not
    // accept "rapadura".
    if (pessoaisExatas_.contains(palavra))
        return true;
    if (palavra == palavra.toUpper() && pessoaisMaiusculas_.contains(palavra))
        return true;
    const QString resto = palavra.mid(1);
    // Only the first letter may differ in case, and the rest must be lower case.
    return resto == resto.toLower() && pessoaisExatas_.contains(palavra.left(1).toLower() + resto);
}

bool Ortografia::Correta(const QString& palavra) const
{
    if (!temDicionario_)
        return true;
    // The dictionary's answer first: most words are right, and it is one look-up.
    if (palavra.size() <= MaximoLetras && Resposta(palavra, false).certa)
        return true;
    // A word over `MaximoLetras` can only be right as an ignored word or one of the author's.
    return ignoradas_.contains(palavra) || Pessoal(palavra);
}

QStringList Ortografia::Sugestoes(const QString& palavra) const
{
    if (!temDicionario_ || palavra.size() > MaximoLetras)
        return {};
    return Resposta(palavra, true).sugestoes;
}

void Ortografia::Ignora(const QString& palavra)
{
    // Kept only in memory, for this object's life.
    ignoradas_.insert(palavra);
}

void Ortografia::AceitaPessoal(const QString& palavra)
{
    // `pessoais_` keeps the list's order and any repeats; the two sets serve `Pessoal`.
    pessoais_ << palavra;
    pessoaisExatas_.insert(palavra);
    pessoaisMaiusculas_.insert(palavra.toUpper());
}

bool Ortografia::GuardaRespostas() const
{
    // No file, or nothing new, counts as done.
    if (arquivoRespostas_.isEmpty() || !respostasNovas_)
        return true;
    const QByteArray bytes = BytesDasRespostas(respostas_);
    if (bytes.size() > MaximoRespostas) {
        // `respostasNovas_` stays true, so a later call tries again.
        QFile::remove(arquivoRespostas_); // the next session starts a file again
        return false;
    }
    QDir().mkpath(QFileInfo(arquivoRespostas_).absolutePath());
    QSaveFile f(arquivoRespostas_);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return false;
    respostasNovas_ = false;
    return true;
}

QString Ortografia::CarregaPalavras(const QString& arquivo)
{
    // Set before any check, so even a missing or too large list becomes the file `AdicionaPalavra`
    // appends to.
    arquivo_ = arquivo;
    QFile f(arquivo);
    if (!f.exists())
        return {};
    // With `MaximoPalavrasPessoais` at 1 << 20, the message says 1024 KiB.
    if (f.size() > MaximoPalavrasPessoais)
        return QStringLiteral("a lista de palavras \"%1\" passa de %2 KiB e não foi lida")
            .arg(arquivo)
            .arg(MaximoPalavrasPessoais / 1024);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("não consegui ler a lista de palavras \"%1\"").arg(arquivo);
    // The read is capped as well, in case the file grew after its size was taken.
    for (const QString& palavra : LePalavrasPessoais(f.read(MaximoPalavrasPessoais)))
        AceitaPessoal(palavra);
    return {};
}

QString Ortografia::AdicionaPalavra(const QString& palavra)
{
    if (palavra.isEmpty() || palavra.size() > MaximoLetras || palavra.contains(u'\n') || palavra.contains(u'\r') ||
        !CabeNoLivro(palavra))
        return QStringLiteral("\"%1\" não pode ir para a lista de palavras").arg(palavra);
    if (arquivo_.isEmpty())
        return QStringLiteral("nenhuma lista de palavras foi aberta para \"%1\"").arg(palavra);
    // The word is written as Windows-1252 bytes with a "\r\n" end. If the file's last line lacks
    // its end, one goes before: a file holding "casa" then gets "casa\r\npalavra\r\n".
    QByteArray bytes = ParaWindows1252(palavra) + "\r\n";
    if (!TerminaEmLinha(arquivo_))
        bytes.prepend("\r\n");
    // Appending leaves every word already there untouched, whatever happens to this one.
    QFile f(arquivo_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size() || !f.flush())
        return QStringLiteral("não consegui gravar \"%1\" na lista de palavras \"%2\"").arg(palavra, arquivo_);
    // The word is taken as right only after the write succeeds.
    AceitaPessoal(palavra);
    return {};
}

QList<PalavraErrada> Ortografia::ErradasDaLinha(int i, const QString& linha, const LinhaProsa& prosa) const
{
    QList<PalavraErrada> erradas;
    if (!temDicionario_)
        return erradas;
    // Each word goes through `Correta` one at a time, unlike `Erradas`, which first asks the
    // dictionary about all of them together.
    for (const Palavra& p : PalavrasDaLinha(linha, prosa))
        if (const QString palavra = linha.mid(p.inicio, p.tamanho); !Correta(palavra))
            erradas.append({i, p.inicio, palavra});
    return erradas;
}

QList<PalavraErrada> Ortografia::Erradas(const TextoLivro& texto, const ProsaLivro& prosa) const
{
    // Every prose word first, so the dictionary is asked about each distinct one once.
    QList<PalavraErrada> palavras;
    QSet<QString> distintas;
    // Lines with no prose parts are skipped without reading their text.
    for (int i = 0; i < prosa.linhas.size(); ++i)
        if (!prosa.linhas[i].trechos.isEmpty())
            for (const QString linha = texto.LeLinha(i); const Palavra& p : PalavrasDaLinha(linha, prosa.linhas[i])) {
                palavras.append({i, p.inicio, linha.mid(p.inicio, p.tamanho)});
                distintas.insert(palavras.last().palavra);
            }
    ConsultaPalavras(distintas.values());
    // After this, `distintas` holds only the wrong words, and the next line keeps every occurrence
    // of those in the order found.
    distintas.removeIf([this](const QString& p) { return Correta(p); });
    palavras.removeIf([&distintas](const PalavraErrada& p) { return !distintas.contains(p.palavra); });
    return palavras;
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
