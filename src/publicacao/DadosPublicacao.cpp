/*
 * Validates, serializes and renders a book's four publishing fields. DadosEmJson and
 * LeDadosPublicacao turn them into and back from a JSON object whose keys come from Campos, which
 * is paired by index with the members CampoDe returns. Reading refuses oversized or malformed
 * bytes, then applies the same checks MotivoDosDados gives before publishing. DadosLembrados and
 * LembraDados keep that JSON in a file beside the book, named from the book file's base name.
 * HtmlDaDescricao builds the information page, with title and description escaped to pure ASCII.
 */
#include "publicacao/DadosPublicacao.h"
#include "publicacao/CatalogoPublicado.h"
#include "publicacao/RegrasPacote.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Key order must match CampoDe's member order, since index i pairs a JSON key with a member; both
// hold exactly four entries.
const char* const Campos[] = {"titulo", "descricao", "grupo", "capa"};

// Returns a pointer to member, so one loop over 0..3 can read or assign any field; i outside that
// range is out of bounds.
QString DadosPublicacao::*CampoDe(int i)
{
    static QString DadosPublicacao::*const campos[] = {&DadosPublicacao::titulo, &DadosPublicacao::descricao,
                                                       &DadosPublicacao::grupo, &DadosPublicacao::capa};
    return campos[i];
}

// Line breaks and tabs are the description's own; every other control character is refused.
bool TemControle(const QString& texto, bool quebras)
{
    // Other_Control covers \n, \t and \r alike, so with quebras only the first two get through and
    // a \r is still refused.
    for (QChar c : texto)
        if ((c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) &&
            !(quebras && (c == u'\n' || c == u'\t')))
            return true;
    return false;
}

QString MotivoDoCampo(const QString& valor, const QString& qual, qsizetype maximo, bool quebras)
{
    // Length is counted in UTF-16 code units, so a character outside the BMP counts as two toward
    // maximo.
    if (valor.size() > maximo)
        return QStringLiteral("%1 passa de %2 caracteres: encurte-a.").arg(qual).arg(maximo);
    if (TemControle(valor, quebras))
        return QStringLiteral("%1 tem caracteres de controle: tire-os.").arg(qual);
    return {};
}

QString EscapaParaHtml(const QString& texto)
{
    QByteArray saida;
    // Working on UCS-4 code points keeps a surrogate pair as one reference: U+1F600 becomes
    // "&#128512;", not two halves.
    for (const char32_t c : texto.toUcs4()) {
        switch (c) {
        case U'<': saida += "&lt;"; break;
        case U'>': saida += "&gt;"; break;
        case U'&': saida += "&amp;"; break;
        case U'"': saida += "&quot;"; break;
        case U'\'': saida += "&#39;"; break;
        case U'\n': saida += "<br>\n"; break;
        default:
            // Everything at or above 0x80 becomes a decimal reference, e.g. 'é' (U+00E9) becomes
            // "&#233;", so the result is pure ASCII.
            if (c < 0x80)
                saida += char(c);
            else
                saida += "&#" + QByteArray::number(uint(c)) + ';';
        }
    }
    return QString::fromLatin1(saida);
}

} // namespace

QString ArquivoDosDados(const QString& nomeLivro)
{
    return nomeLivro + QStringLiteral(".pub");
}

QByteArray DadosEmJson(const DadosPublicacao& dados)
{
    QJsonObject o;
    // Empty fields are left out, so all-empty data writes "{}" and reads back as the same empty
    // fields.
    for (int i = 0; i < 4; ++i)
        if (!(dados.*CampoDe(i)).isEmpty())
            o.insert(QLatin1String(Campos[i]), dados.*CampoDe(i));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString MotivoDosDados(const DadosPublicacao& d)
{
    // All four checks run, and the first refusal in field order wins; an empty title, group or
    // cover is accepted, and an empty description passes MotivoDoCampo.
    const QString motivos[] = {
        d.titulo.isEmpty() ? QString() : MotivoDoTitulo(d.titulo, QStringLiteral("título do livro")),
        MotivoDoCampo(d.descricao, QStringLiteral("A descrição"), MaximoDescricao, true),
        d.grupo.isEmpty() ? QString() : MotivoDoTitulo(d.grupo, QStringLiteral("grupo")),
        d.capa.isEmpty() ? QString()
        : MotivoDoNome(d.capa).isEmpty()
            ? QString()
            : QStringLiteral("A capa \"%1\" não é um nome de arquivo do livro: escolha uma das figuras do livro.")
                  .arg(NomeNaMensagem(d.capa))};
    for (const QString& m : motivos)
        if (!m.isEmpty())
            return m;
    return {};
}

DadosLidos LeDadosPublicacao(QByteArrayView bytes)
{
    const QString invalido = QStringLiteral("Os dados da publicação (título, descrição, grupo, capa) estão danificados: "
                                            "publique de novo pelo programa.");
    // The size is checked before parsing, so an oversized input is refused without being parsed.
    if (bytes.size() > MaximoArquivoDados)
        return {QStringLiteral("Os dados da publicação passam de %1 KiB: encurte a descrição.").arg(MaximoArquivoDados / 1024),
                {}};
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return {invalido, {}};
    DadosLidos lido;
    const QJsonObject o = doc.object();
    for (int i = 0; i < 4; ++i) {
        const QJsonValue v = o.value(QLatin1String(Campos[i]));
        // A missing key reads as an empty field and unknown keys are ignored; only a present
        // non-string value makes the whole object invalid.
        if (!v.isUndefined() && !v.isString())
            return {invalido, {}};
        lido.dados.*CampoDe(i) = v.toString();
    }
    lido.recusa = MotivoDosDados(lido.dados);
    // On refusal the fields are cleared, so a caller never gets partially valid data.
    if (!lido.recusa.isEmpty())
        lido.dados = {};
    return lido;
}

namespace {

QString ArquivoAoLado(const QString& arquivoLivro)
{
    const QFileInfo livro(arquivoLivro);
    // completeBaseName drops only the last suffix: "/x/a.b.txt" gives "/x/a.b.pub".
    return livro.absolutePath() + u'/' + ArquivoDosDados(livro.completeBaseName());
}

} // namespace

DadosPublicacao DadosLembrados(const QString& arquivoLivro)
{
    QFile f(ArquivoAoLado(arquivoLivro));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // One byte past the bound is read, so a longer file reaches the size refusal instead of being
    // cut into seemingly valid JSON; on refusal the cleared fields come back empty.
    return LeDadosPublicacao(f.read(MaximoArquivoDados + 1)).dados;
}

QString LembraDados(const QString& arquivoLivro, const DadosPublicacao& dados)
{
    QSaveFile f(ArquivoAoLado(arquivoLivro));
    const QByteArray json = DadosEmJson(dados);
    // QSaveFile replaces the old file only on commit; if open or write fails, the uncommitted file
    // is dropped and the previous one stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
        return QStringLiteral(
                   "Não foi possível guardar os dados da publicação em \"%1\": veja se a pasta do livro aceita gravação.")
            .arg(f.fileName());
    return {};
}

QByteArray HtmlDaDescricao(const QString& titulo, const QString& descricao)
{
    const QString t = EscapaParaHtml(titulo);
    // The multi-argument arg fills %1 and %2 in one pass, so a "%2" inside the escaped title is
    // not replaced by the description; toLatin1 loses nothing since the escaped text is ASCII.
    return QStringLiteral("<!DOCTYPE html>\r\n<html><head><meta charset=\"windows-1252\"><title>%1</title></head>\r\n"
                          "<body><h1>%1</h1>\r\n<p>%2</p>\r\n</body></html>\r\n")
        .arg(t, EscapaParaHtml(descricao))
        .toLatin1();
}
