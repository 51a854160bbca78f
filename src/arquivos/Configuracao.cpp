// The settings file "vorpek.ini": six lines, one value each, in a fixed order, the answers
// about the password in clear, the editor's font size and the dice's pace.
#include "arquivos/Configuracao.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include <QFile>
#include <QSaveFile>
#include <array>

namespace {

// Both reading and writing go through this one list, so it alone fixes the order of the first six
// lines; reordering it would make every existing file load its values into the wrong fields.
std::array<QString*, 6> Campos(Configuracao& c)
{
    return {&c.Server, &c.Proxy, &c.PrPort, &c.Nick, &c.Login, &c.Senha};
}

} // namespace

void CarregaConfiguracao(const QString& caminho, Configuracao& c)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    const QStringList linhas = DivideLinhas(DeWindows1252(arquivo.readAll()));
    // A file of fewer than three lines is left wholly unread; with three to five lines, the fields
    // past the last line keep whatever `c` already held.
    if (linhas.size() < 3)
        return;
    const auto campos = Campos(c);
    for (qsizetype i = 0; i < qsizetype(campos.size()) && i < linhas.size(); ++i)
        *campos[size_t(i)] = linhas[i];
    // `value` gives an empty string past the end, so a file without a seventh line adds no
    // answers; a lone "+" or a word with no sign is dropped.
    for (const QString& resposta : linhas.value(qsizetype(campos.size())).split(u' ', Qt::SkipEmptyParts))
        if (resposta.size() > 1 && (resposta.startsWith(u'+') || resposta.startsWith(u'-')))
            c.SenhaEmClaro << resposta;
    const QString fonte = linhas.value(qsizetype(campos.size()) + 1);
    bool numero = false;
    const int pontos = fonte.toInt(&numero);
    // A size such as "72" or "abc" leaves `c.FonteEditor` as it was.
    if (numero && pontos >= FonteEditorMinima && pontos <= FonteEditorMaxima)
        c.FonteEditor = pontos;
    if (const auto dados = RitmoDoNome(linhas.value(qsizetype(campos.size()) + 2)))
        c.Dados = *dados;
}

void GravaConfiguracao(const QString& caminho, const Configuracao& c)
{
    QString texto;
    // The cast only lets the shared list be reused; the pointers are only read here.
    for (const QString* campo : Campos(const_cast<Configuracao&>(c)))
        texto += *campo + QStringLiteral("\r\n");
    QStringList depois = {c.SenhaEmClaro.join(u' '),
                          c.FonteEditor != FonteEditorPadrao ? QString::number(c.FonteEditor) : QString(),
                          c.Dados != RitmoDados::Animados ? NomeDoRitmo(c.Dados) : QString()};
    // Only trailing empty lines are dropped: with no answers, font 12 and dice "animados",
    // `depois` is {"", "12", ""} and becomes {"", "12"}, so the seventh line stays empty and the
    // eighth holds 12.
    while (!depois.isEmpty() && depois.last().isEmpty())
        depois.removeLast();
    for (const QString& linha : depois)
        texto += linha + QStringLiteral("\r\n");
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(ParaWindows1252(texto)) < 0 || !arquivo.commit())
        throw ErroCriarArquivo(caminho);
}
