// The versions a save replaced, kept and thinned in the user's data folder.
#include "editor/Versoes.h"
#include "editor/CopiaDeSeguranca.h"
#include "editor/Diferenca.h"
#include "editor/Edicoes.h"
#include "editor/Palavras.h"
#include "editor/Prosa.h"
#include "motor/ArquivoLivro.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeZone>
#include <algorithm>
#include <set>

namespace {

// The book's file, written in its folder of versions so a listing can name it.
const QString ArquivoDoCaminho = QStringLiteral("livro.caminho");
// UTC with milliseconds in fixed-width digits, so one book's names sort as text in time order and
// VersaoDoNome's pattern reads them back.
const QString FormatoDaHora = QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'");

// The counts ride in the file's name, so a listing needs no file read: for example
// "...-p1200-a15-r3.txt" for 1200 words, 15 added and 3 removed.
QString NomeDaVersao(const QDateTime& quando, const PalavrasMudadas& p)
{
    return QStringLiteral("%1-p%2-a%3-r%4.txt")
        .arg(quando.toUTC().toString(FormatoDaHora))
        .arg(p.palavras)
        .arg(p.acrescentadas)
        .arg(p.removidas);
}

// The words of prose of lines [de, de + quantas), each one more in `contas` times `sinal`.
void ContaPalavras(const QStringList& linhas, const ProsaLivro& prosa, int de, int quantas, int sinal,
                   QHash<QString, int>& contas)
{
    // Old lines count with sinal 1 and new ones with -1, so a word's sum is how often it left
    // minus how often it came in.
    for (int i = de; i < de + quantas; ++i)
        for (const Palavra& p : PalavrasDaLinha(linhas[i], prosa.linhas[i]))
            contas[linhas[i].mid(p.inicio, p.tamanho)] += sinal;
}

PalavrasMudadas ContaBytes(const QByteArray& antigos, const QByteArray& novos)
{
    return ContaPalavrasMudadas(LinhasDosBytes(antigos), LinhasDosBytes(novos));
}

// Gives a version the counts against its new next one: they are in its name.
bool Reconta(const VersaoGuardada& v, const QByteArray& seguinte)
{
    // A version's counts compare it with the bytes that replaced it, and the file is renamed when
    // those change. An unreadable version or a failed rename gives false; an unchanged name is
    // success with nothing done.
    const std::optional<QByteArray> bytes = Versoes::Le(v);
    if (!bytes)
        return false;
    const QString nome = NomeDaVersao(v.quando, ContaBytes(*bytes, seguinte));
    const QString novo = QFileInfo(v.arquivo).dir().filePath(nome);
    return novo == v.arquivo || QFile::rename(v.arquivo, novo);
}

} // namespace

PalavrasMudadas ContaPalavrasMudadas(const QStringList& antigas, const QStringList& novas)
{
    const ProsaLivro prosaAntiga = ProsaDasLinhas(antigas), prosaNova = ProsaDasLinhas(novas);
    PalavrasMudadas p;
    // palavras counts every word of the old text, whether its line changed or not.
    for (int i = 0; i < antigas.size(); ++i)
        p.palavras += int(PalavrasDaLinha(antigas[i], prosaAntiga.linhas[i]).size());
    // A word that left one place and came in at another was neither added nor removed.
    QHash<QString, int> contas;
    // Each Mudanca gives line ranges: [antes, antes + removidas) of the old text and [depois,
    // depois + acrescentadas) of the new.
    for (const Mudanca& m : ComparaLinhas(antigas, novas)) {
        ContaPalavras(antigas, prosaAntiga, m.antes, m.removidas, 1, contas);
        ContaPalavras(novas, prosaNova, m.depois, m.acrescentadas, -1, contas);
    }
    // A change from "casa azul" to "azul casa verde" leaves casa and azul at 0 and verde at -1,
    // giving one word added and none removed.
    for (const int n : std::as_const(contas)) {
        p.removidas += std::max(n, 0);
        p.acrescentadas += std::max(-n, 0);
    }
    return p;
}

std::optional<VersaoGuardada> VersaoDoNome(const QString& nome)
{
    // Each count has at most nine digits, so toInt cannot overflow an int.
    static const QRegularExpression forma(QStringLiteral("^(\\d{8}T\\d{9}Z)-p(\\d{1,9})-a(\\d{1,9})-r(\\d{1,9})\\.txt$"));
    const QRegularExpressionMatch m = forma.match(nome);
    if (!m.hasMatch())
        return std::nullopt;
    // fromString reads the fields as local time; setTimeSpec then relabels the same fields as UTC
    // without shifting them, matching what NomeDaVersao wrote. An impossible date fails the
    // validity check.
    QDateTime quando = QDateTime::fromString(m.captured(1), FormatoDaHora);
    if (!quando.isValid())
        return std::nullopt;
    quando.setTimeSpec(Qt::UTC);
    VersaoGuardada v;
    v.quando = quando;
    v.palavras = m.captured(2).toInt();
    v.acrescentadas = m.captured(3).toInt();
    v.removidas = m.captured(4).toInt();
    return v;
}

// Expects versoes newest first, as Lista sorts them. Index 0 is always kept, since it is either
// under an hour old or the first key taken.
std::vector<bool> VersoesQueFicam(const std::vector<VersaoGuardada>& versoes, const QDateTime& agora,
                                  const LimitesDeVersoes& limites)
{
    constexpr qint64 umaHora = 3600, umDia = 24 * umaHora;
    std::vector<bool> fica(versoes.size(), false);
    // An hour's or a day's key, on `agora`'s clock; a day's never equals an hour's.
    std::set<std::pair<QDate, int>> tomados;
    for (size_t i = 0; i < versoes.size(); ++i) {
        const QDateTime quando = versoes[i].quando.toTimeZone(agora.timeZone());
        const qint64 idade = quando.secsTo(agora);
        if (idade < umaHora) { // a clock set back counts as now
            fica[i] = true;
            continue;
        }
        // Under a day old, one version per hour on agora's clock is kept; older ones keep one per
        // day. Because the list runs newest first, the newest version of each slot takes it.
        const int hora = idade < umDia ? quando.time().hour() : -1;
        fica[i] = tomados.emplace(quando.date(), hora).second;
    }
    int quantas = 0;
    qint64 bytes = 0;
    for (size_t i = 0; i < versoes.size(); ++i) {
        if (!fica[i])
            continue;
        ++quantas;
        bytes += versoes[i].tamanho;
        // The limits apply to kept versions in order, counted cumulatively: with limites.versoes =
        // 3 the fourth kept version and every later one drop. Once bytes passes its limit no older
        // version stays either, since both sums only grow.
        fica[i] = i == 0 || (quantas <= limites.versoes && bytes <= limites.bytes);
    }
    return fica;
}

// Without a clock, the current local time is used.
Versoes::Versoes(QString pasta, Relogio relogio, LimitesDeVersoes limites)
    : pasta_(std::move(pasta)), relogio_(relogio ? std::move(relogio) : [] { return QDateTime::currentDateTime(); }),
      limites_(limites)
{
}

QString Versoes::PastaPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/versoes");
}

QString Versoes::PastaDoLivro(const QString& arquivoDoLivro) const
{
    // The key is built from the absolute path, so it does not depend on the working directory.
    return pasta_ + u'/' + ChaveDoLivro(QFileInfo(arquivoDoLivro).absoluteFilePath());
}

std::optional<QByteArray> Versoes::Le(const VersaoGuardada& versao)
{
    QFile f(versao.arquivo);
    // A file larger than MaximoTextoLivro is treated as unreadable.
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaximoTextoLivro)
        return std::nullopt;
    return f.readAll();
}

ListaDeVersoes Versoes::Lista(const QString& arquivoDoLivro) const
{
    ListaDeVersoes lista;
    const QDir pasta(PastaDoLivro(arquivoDoLivro));
    QFile caminho(pasta.filePath(ArquivoDoCaminho));
    if (caminho.open(QIODevice::ReadOnly))
        lista.livro = QString::fromUtf8(caminho.read(4096)).trimmed();
    const QFileInfoList arquivos = pasta.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : arquivos) {
        if (info.fileName() == ArquivoDoCaminho)
            continue;
        std::optional<VersaoGuardada> v = VersaoDoNome(info.fileName());
        // Names not in NomeDaVersao's form, folders and oversized files are counted in ignorados
        // and not listed.
        if (!v || !info.isFile() || info.size() > MaximoTextoLivro) {
            ++lista.ignorados;
            continue;
        }
        v->arquivo = info.filePath();
        v->tamanho = info.size();
        lista.versoes.push_back(std::move(*v));
    }
    // Newest first: VersoesQueFicam, Desbasta and the reuse check in GuardaAntesDeGravar all rely
    // on this order.
    std::sort(lista.versoes.begin(), lista.versoes.end(),
              [](const VersaoGuardada& a, const VersaoGuardada& b) { return a.quando > b.quando; });
    return lista;
}

// True lets the save go on: there was no readable old file, the bytes did not change, or they are
// kept. False comes when making the folder, writing the path file, keeping the version or thinning
// fails.
bool Versoes::GuardaAntesDeGravar(const QString& arquivoDoLivro, const QByteArray& novos) const
{
    QFile arquivo(arquivoDoLivro);
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() > MaximoTextoLivro)
        return true; // nothing to replace, or nothing the editor could have opened
    const QByteArray antigos = arquivo.readAll();
    if (antigos == novos)
        return true;
    const QString pastaLivro = PastaDoLivro(arquivoDoLivro);
    if (!QDir().mkpath(pastaLivro))
        return false;
    QSaveFile caminho(QDir(pastaLivro).filePath(ArquivoDoCaminho));
    if (!caminho.open(QIODevice::WriteOnly) || caminho.write(QFileInfo(arquivoDoLivro).absoluteFilePath().toUtf8()) < 0 ||
        !caminho.commit())
        return false;
    // The newest version may hold these bytes already: the save after it did not go through.
    const ListaDeVersoes lista = Lista(arquivoDoLivro);
    // Le's empty result never equals antigos, so an unreadable newest version leads to a new one.
    const bool jaGuardados = !lista.versoes.empty() && Le(lista.versoes.front()) == antigos;
    const bool guardou = jaGuardados ? Reconta(lista.versoes.front(), novos) : Guarda(pastaLivro, antigos, novos);
    // Desbasta comes first in the expression, so thinning happens even when keeping the version
    // failed.
    return Desbasta(arquivoDoLivro, novos) && guardou;
}

bool Versoes::Guarda(const QString& pastaLivro, const QByteArray& antigos, const QByteArray& novos) const
{
    // Two saves in one millisecond get two names.
    QDateTime quando = relogio_();
    const QDir pasta(pastaLivro);
    // A name with this exact time already in the folder pushes the time on by 1 ms until the time
    // is free.
    const auto ocupado = [&] {
        return !pasta.entryList({quando.toUTC().toString(FormatoDaHora) + QStringLiteral("-*")}, QDir::Files).isEmpty();
    };
    while (ocupado())
        quando = quando.addMSecs(1);
    QSaveFile versao(pasta.filePath(NomeDaVersao(quando, ContaBytes(antigos, novos))));
    // QSaveFile replaces the file only on commit, so a failed write leaves no partial version.
    return versao.open(QIODevice::WriteOnly) && versao.write(antigos) == antigos.size() && versao.commit();
}

// When versions between a kept one and its newer kept neighbour are removed, its counts are redone
// against that neighbour's bytes, or against novos when it is the newest one kept.
bool Versoes::Desbasta(const QString& arquivoDoLivro, const QByteArray& novos) const
{
    const std::vector<VersaoGuardada> versoes = Lista(arquivoDoLivro).versoes;
    const std::vector<bool> fica = VersoesQueFicam(versoes, relogio_(), limites_);
    bool ok = true;
    // The next version of the one at `i`, the newer kept one before it in the list.
    const VersaoGuardada* seguinte = nullptr;
    bool seguinteSaiu = false;
    for (size_t i = 0; i < versoes.size(); ++i) {
        if (!fica[i]) {
            // ok is put last so every removal is still tried after a failure.
            ok = QFile::remove(versoes[i].arquivo) && ok;
            seguinteSaiu = true;
            continue;
        }
        if (seguinteSaiu) {
            // An unreadable neighbour makes ok false and leaves the old name in place.
            const std::optional<QByteArray> bytes = seguinte ? Le(*seguinte) : std::optional<QByteArray>(novos);
            ok = bytes && Reconta(versoes[i], *bytes) && ok;
        }
        seguinte = &versoes[i];
        seguinteSaiu = false;
    }
    return ok;
}

void RestauraVersao(QTextDocument& documento, const QByteArray& bytes)
{
    QTextCursor cursor(&documento);
    // One edit block, so a single undo brings back the text the restore replaced; setModified then
    // marks the result unsaved.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(LinhasDosBytes(bytes).join(u'\n'));
    cursor.endEditBlock();
    documento.setModified(true);
}
