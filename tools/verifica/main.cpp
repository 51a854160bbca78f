// quelar-verifica: checks a book, play-tests it at random, writes its map, packages it, counts
// its words or checks its spelling.
#include "bancada/JogosAoAcaso.h"
#include "bancada/Verificador.h"
#include "bancada/grafo/DesenhoMapa.h"
#include "edicao/Edicao.h"
#include "editor/Busca.h"
#include "editor/Contagem.h"
#include "editor/Ortografia.h"
#include "editor/Renumera.h"
#include "motor/ArquivoLivro.h"
#include "motor/ArquivosDoLivro.h"
#include "motor/Erro.h"
#include "motor/TextoLivro.h"
#include "publicacao/EscritorPacote.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>
#include <optional>
#include <random>

namespace {

// The usage text, printed to stdout by --help and to stderr by Falha after its message.
constexpr const char* Uso =
    "uso: quelar-verifica [--joga N [--semente S] [--json]] [--mapa SAIDA.svg] LIVRO\n"
    "       quelar-verifica LIVRO --pacote SAIDA.zip\n"
    "       quelar-verifica --substitui DE PARA [--regex] [--palavra-inteira] [--maiusculas]\n"
    "                       [--onde tudo|texto|tags] --saida NOVO LIVRO\n"
    "       quelar-verifica --renumera N:M --saida NOVO LIVRO\n"
    "       quelar-verifica --contagem LIVRO\n"
    "       quelar-verifica --ortografia [--palavras ARQUIVO] [--dicionario BASE] [--json] LIVRO\n"
    "       quelar-verifica --edicao SAIDA.pdf|SAIDA.epub [--semente N] [--papel A5|A4|carta]\n"
    "                       [--numeracao ARQUIVO] [--json] LIVRO\n"
    "sem opcoes: um problema por linha, LIVRO:LINHA: erro|aviso: mensagem\n"
    "--joga N: N jogos ao acaso e o relatorio deles\n"
    "--mapa SAIDA.svg: o mapa das paginas\n"
    "--pacote SAIDA.zip: o livro e os arquivos que ele usa num pacote, se nao houver erro\n"
    "--substitui DE PARA: troca DE por PARA no livro todo e grava o resultado em NOVO\n"
    "--renumera N:M: a pagina N passa a ser M, com tudo o que leva a ela, gravado em NOVO\n"
    "--saida NOVO: nunca o proprio LIVRO, que fica como estava\n"
    "--contagem: as palavras do texto, as paginas e os numeros de cada pagina, em JSON\n"
    "--ortografia: uma palavra errada por linha, LIVRO:LINHA:COLUNA: ortografia: \"palavra\" (sugestoes)\n"
    "--palavras ARQUIVO: as palavras do autor (sem a opcao, LIVRO.palavras ao lado do livro)\n"
    "--dicionario BASE: BASE.aff e BASE.dic do Hunspell (sem a opcao, /usr/share/hunspell/pt_BR)\n"
    "--edicao SAIDA: o livro impresso (PDF) ou para leitores (EPUB), com as paginas numeradas como secoes\n"
    "--papel: o tamanho das folhas do PDF (sem a opcao, A5)\n"
    "--numeracao ARQUIVO: as secoes ja dadas e as fixadas (sem a opcao, LIVRO.numeracao ao lado do livro)\n";

// What --substitui and --renumera ask for.
struct PedidoEdicao {
    // Filled by the two values that follow --substitui, DE first and PARA second.
    std::optional<std::pair<QString, QString>> substitui; // DE and PARA
    OpcoesBusca opcoes;
    // Set only for --onde, --regex, --palavra-inteira and --maiusculas, so ConfereEdicao can
    // refuse them when --substitui is absent.
    bool opcoesDeBusca = false; // one of the find options was given
    // Pages N and M of --renumera, each already checked to lie in 0 to 999.
    std::optional<std::pair<int, int>> renumera;
    QString saida;

    // True when either edit was asked for; main then runs Edita and no other mode.
    bool Pedida() const { return substitui || renumera; }
};

// Everything the command line asked for; an empty string or an empty optional means the option was
// absent.
struct Pedido {
    QString livro;
    std::optional<int> jogos;
    std::optional<uint32_t> semente;
    bool json = false;
    QString mapa;
    QString pacote;
    PedidoEdicao edicao;
    bool contagem = false;
    bool ortografia = false;
    QString palavras;
    QString dicionario; // the system's without the option
    QString impressa;   // --edicao SAIDA
    // Left empty without --papel; GravaEdicao then uses A5.
    std::optional<PapelEdicao> papel;
    QString numeracao;
};

// Every usage error ends here with exit status 2, the message and then the whole usage text on
// stderr.
[[noreturn]] void Falha(const QString& mensagem)
{
    std::fprintf(stderr, "quelar-verifica: %s\n%s", qPrintable(mensagem), Uso);
    std::exit(2);
}

// Accepts only text that parses wholly as an integer within [minimo, maximo]; anything else ends
// the process through Falha, naming the option and the range.
int Numero(const QString& texto, const QString& opcao, long long minimo, long long maximo)
{
    bool ok = false;
    const long long v = texto.toLongLong(&ok);
    if (!ok || v < minimo || v > maximo)
        Falha(QStringLiteral("%1 pede um numero de %2 a %3: '%4'").arg(opcao).arg(minimo).arg(maximo).arg(texto));
    // The value goes through uint32_t so that --semente, whose range reaches UINT32_MAX, gets its
    // number back when LeArgumentos casts the int to uint32_t again: 4000000000 comes back as
    // 4000000000, and values inside int's range pass unchanged.
    return int(uint32_t(v));
}

// Maps the value of --onde to the search scope; the three words must match exactly, case included,
// and any other word ends the process.
OndeBuscar Onde(const QString& texto)
{
    if (texto == QLatin1String("tudo"))
        return OndeBuscar::Tudo;
    if (texto == QLatin1String("texto"))
        return OndeBuscar::Texto;
    if (texto == QLatin1String("tags"))
        return OndeBuscar::Tags;
    Falha(QStringLiteral("--onde pede tudo, texto ou tags: '%1'").arg(texto));
}

// Splits "N:M" on the colon: "12:40" gives {12, 40}, while "12" and "12:40:1" fail on the count of
// parts and ":40" fails in Numero because its empty part is not a number.
std::pair<int, int> PaginasRenumeradas(const QString& texto)
{
    const QStringList partes = texto.split(u':');
    if (partes.size() != 2)
        Falha(QStringLiteral("--renumera pede N:M, duas paginas: '%1'").arg(texto));
    // Each page is checked on its own against 0 to 999, with --renumera named in the message.
    return {Numero(partes[0], QStringLiteral("--renumera"), 0, 999), Numero(partes[1], QStringLiteral("--renumera"), 0, 999)};
}

// The options of --substitui and --renumera; false for any other argument.
bool LeOpcaoDeEdicao(const QStringList& args, int& i, PedidoEdicao& e)
{
    // Called with i on the current option; on return i points at that option's last value, so the
    // caller's loop steps past it.
    const QString& a = args[i];
    // Takes the next argument as the value and advances i, or ends the process when the option is
    // the last argument.
    auto valor = [&]() -> QString {
        if (i + 1 >= args.size())
            Falha(QStringLiteral("falta o valor de %1").arg(a));
        return args[++i];
    };
    // --substitui returns here, so it never marks opcoesDeBusca below.
    if (a == QLatin1String("--substitui")) {
        // DE is read into its own variable first so the two values are taken in order, DE and then
        // PARA.
        const QString de = valor();
        e.substitui = {de, valor()};
        return true;
    }
    if (a == QLatin1String("--renumera"))
        e.renumera = PaginasRenumeradas(valor());
    else if (a == QLatin1String("--saida"))
        e.saida = valor();
    else if (a == QLatin1String("--onde"))
        e.opcoes.onde = Onde(valor());
    else if (a == QLatin1String("--regex"))
        e.opcoes.regex = true;
    else if (a == QLatin1String("--palavra-inteira"))
        e.opcoes.palavraInteira = true;
    else if (a == QLatin1String("--maiusculas"))
        e.opcoes.maiusculas = true;
    else
        return false;
    // Only the find options mark opcoesDeBusca; --renumera and --saida reach this line too but
    // leave it as it was.
    e.opcoesDeBusca = e.opcoesDeBusca || (a != QLatin1String("--renumera") && a != QLatin1String("--saida"));
    return true;
}

// The new book never replaces the one read: a failed or unwanted edit must leave it whole.
void ConfereEdicao(const Pedido& p)
{
    // The checks run in this order, so a command with several conflicts reports only the first one
    // below.
    const PedidoEdicao& e = p.edicao;
    if (e.substitui && e.renumera)
        Falha(QStringLiteral("--substitui e --renumera não valem juntas"));
    // An edit writes a new book and excludes every other mode; this check and the next cover all
    // of them.
    if (e.Pedida() && (p.jogos || !p.mapa.isEmpty() || !p.pacote.isEmpty()))
        Falha(QStringLiteral("--substitui e --renumera não valem com --joga, --mapa ou --pacote"));
    if (e.Pedida() && (p.contagem || p.ortografia || !p.impressa.isEmpty()))
        Falha(QStringLiteral("--substitui e --renumera não valem com --contagem, --ortografia ou --edicao"));
    // Find options without --substitui are refused, even when --renumera was given.
    if (e.opcoesDeBusca && !e.substitui)
        Falha(QStringLiteral("--regex, --palavra-inteira, --maiusculas e --onde valem com --substitui"));
    if (!e.saida.isEmpty() && !e.Pedida())
        Falha(QStringLiteral("--saida vale com --substitui ou --renumera"));
    // An edit needs a destination; the opposite case, --saida without an edit, was refused just
    // above.
    if (e.Pedida() && e.saida.isEmpty())
        Falha(QStringLiteral("falta --saida NOVO, o arquivo do livro mudado"));
    // Absolute paths catch the same name written two ways and canonical paths catch links to the
    // same file; canonicalFilePath is empty for a missing file, so it is compared only when the
    // output exists, otherwise two missing files would match on empty strings.
    const QFileInfo livro(p.livro), saida(e.saida);
    if (e.Pedida() && (livro.absoluteFilePath() == saida.absoluteFilePath() ||
                       (saida.exists() && livro.canonicalFilePath() == saida.canonicalFilePath())))
        Falha(QStringLiteral("--saida NOVO não pode ser o próprio LIVRO: o livro lido nunca é regravado"));
}

// Reads every argument after the program's name; each option that takes a value consumes the next
// argument, and the first bare argument becomes the book.
Pedido LeArgumentos(const QStringList& args)
{
    Pedido p;
    // The edit options are tried by LeOpcaoDeEdicao in the middle of this chain; when it takes one
    // it has already moved i past the values, and the loop continues.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Advances i past the value, or ends with a message naming the option when it is the last
        // argument.
        auto valor = [&]() -> QString {
            if (i + 1 >= args.size())
                Falha(QStringLiteral("falta o valor de %1").arg(a));
            return args[++i];
        };
        // --help prints the usage to stdout and exits 0 before any other argument is checked.
        if (a == QLatin1String("--help")) {
            std::fputs(Uso, stdout);
            std::exit(0);
        } else if (a == QLatin1String("--joga"))
            p.jogos = Numero(valor(), a, 1, 100000000);
        else if (a == QLatin1String("--semente"))
            p.semente = uint32_t(Numero(valor(), a, 0, UINT32_MAX));
        else if (a == QLatin1String("--json"))
            p.json = true;
        else if (a == QLatin1String("--mapa"))
            p.mapa = valor();
        else if (a == QLatin1String("--pacote"))
            p.pacote = valor();
        else if (LeOpcaoDeEdicao(args, i, p.edicao))
            continue;
        else if (a == QLatin1String("--contagem"))
            p.contagem = true;
        else if (a == QLatin1String("--ortografia"))
            p.ortografia = true;
        else if (a == QLatin1String("--palavras"))
            p.palavras = valor();
        else if (a == QLatin1String("--dicionario"))
            p.dicionario = valor();
        else if (a == QLatin1String("--edicao"))
            p.impressa = valor();
        else if (a == QLatin1String("--papel")) {
            // PapelDe gives an empty optional for a size it does not know; valor has already
            // advanced i, so args[i] is the rejected text.
            p.papel = PapelDe(valor());
            if (!p.papel)
                Falha(QStringLiteral("--papel pede A5, A4 ou carta: '%1'").arg(args[i]));
        } else if (a == QLatin1String("--numeracao"))
            p.numeracao = valor();
        else if (a.startsWith(QLatin1String("--")))
            Falha(QStringLiteral("opcao desconhecida: %1").arg(a));
        else if (p.livro.isEmpty())
            p.livro = a;
        else
            Falha(QStringLiteral("um livro só: %1").arg(a));
    }
    // After the loop the combinations are checked: options that only qualify a mode are refused
    // without that mode.
    if (p.livro.isEmpty())
        Falha(QStringLiteral("falta o LIVRO"));
    // --semente 7 alone fails here, while --semente 7 --joga 10 passes.
    if (p.semente && !p.jogos && p.impressa.isEmpty())
        Falha(QStringLiteral("--semente vale com --joga ou --edicao"));
    if (p.json && !p.jogos && !p.ortografia && p.impressa.isEmpty())
        Falha(QStringLiteral("--json vale com --joga, --ortografia ou --edicao"));
    if ((p.papel || !p.numeracao.isEmpty()) && p.impressa.isEmpty())
        Falha(QStringLiteral("--papel e --numeracao valem com --edicao"));
    if ((!p.palavras.isEmpty() || !p.dicionario.isEmpty()) && !p.ortografia)
        Falha(QStringLiteral("--palavras e --dicionario valem com --ortografia"));
    // Counts the modes that must run alone: --pacote with --contagem gives 2 and is refused, and
    // --edicao gives 1 and is refused when --joga or --mapa is also present.
    const int sozinhas = int(!p.pacote.isEmpty()) + int(p.contagem) + int(p.ortografia) + int(!p.impressa.isEmpty());
    if (sozinhas > 1 || (sozinhas == 1 && (p.jogos || !p.mapa.isEmpty())))
        Falha(QStringLiteral("--pacote, --contagem, --ortografia e --edicao valem sozinhas"));
    // The edit checks come last, with every field already parsed.
    ConfereEdicao(p);
    return p;
}

// Writes UTF-8 to stdout without adding a newline; callers add it.
void Escreve(const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), stdout);
}

// One formatted line per problem, in the list's order, to stdout.
void EscreveProblemas(const QString& livro, const QList<Problema>& problemas)
{
    for (const Problema& p : problemas)
        Escreve(FormataProblema(livro, p) + QLatin1Char('\n'));
}

// The package is written only when the book has no error; its problems are listed either way.
int Empacota(const Pedido& pedido, TextoLivro& texto)
{
    // EmpacotaLivro builds the package in memory and returns its problems; nothing is on disk yet.
    const PacoteEscrito pacote = EmpacotaLivro(texto, pedido.livro);
    EscreveProblemas(pedido.livro, pacote.problemas);
    // A refused package exits 1 and leaves any existing output file untouched.
    if (pacote.Recusado())
        return 1;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or a failed commit leaves the old file in place and exits 2.
    QSaveFile saida(pedido.pacote);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(pacote.bytes) != pacote.bytes.size() || !saida.commit()) {
        std::fprintf(stderr, "quelar-verifica: nao consegui gravar o pacote em '%s'\n", qPrintable(pedido.pacote));
        return 2;
    }
    return 0;
}

// The changed book written to --saida, its other bytes as they were; 0, or 2 when it cannot be.
int GravaEdicoes(const QString& saida, const QByteArray& original, const QList<Edicao>& edicoes)
{
    // AplicaAosBytes applies the edits to the original bytes; a non-empty erro writes nothing and
    // exits 1, and a failure of GravaBytes, reported by throwing ErroRelatado, exits 2.
    const BytesEditados novo = AplicaAosBytes(original, edicoes);
    if (!novo.erro.isEmpty()) {
        std::fprintf(stderr, "quelar-verifica: %s\n", qPrintable(novo.erro));
        return 1;
    }
    try {
        GravaBytes(saida, novo.bytes);
    } catch (const ErroRelatado&) {
        std::fprintf(stderr, "quelar-verifica: nao consegui gravar o livro em '%s'\n", qPrintable(saida));
        return 2;
    }
    return 0;
}

int Substitui(const PedidoEdicao& e, const QByteArray& bytes)
{
    // Builds the search from DE and the find options, then finds every match over the book's lines
    // and turns each into an edit that puts PARA in its place.
    const Busca busca(e.substitui->first, e.opcoes);
    const Substituicoes s = busca.SubstituiTodos(LinhasDosBytes(bytes), e.substitui->second);
    // A non-empty erro from the search ends with status 1 before anything is written.
    if (!s.erro.isEmpty()) {
        std::fprintf(stderr, "quelar-verifica: %s\n", qPrintable(s.erro));
        return 1;
    }
    // A non-zero status from writing is passed on; the count is printed only after the new book is
    // written.
    if (const int status = GravaEdicoes(e.saida, bytes, s.edicoes))
        return status;
    // Singular and plural: 1 prints "1 substituição", while 0 and 3 print "0 substituições" and "3
    // substituições".
    Escreve(s.edicoes.size() == 1 ? QStringLiteral("1 substituição\n")
                                  : QStringLiteral("%1 substituições\n").arg(s.edicoes.size()));
    return 0;
}

int Renumera(const QString& livro, const PedidoEdicao& e, const QByteArray& bytes)
{
    // PlanejaRenumeracao works out, over the book's lines, the edits that make page N into M; a
    // refusal writes nothing and exits 1.
    const Renumeracao r = PlanejaRenumeracao(LinhasDosBytes(bytes), e.renumera->first, e.renumera->second);
    if (r.Recusada()) {
        std::fprintf(stderr, "quelar-verifica: não renumerei: %s\n", qPrintable(r.recusa));
        return 1;
    }
    if (const int status = GravaEdicoes(e.saida, bytes, r.edicoes))
        return status;
    // After writing, one line per changed line with its number made 1-based, then each warning.
    for (const LinhaMudada& l : r.linhas)
        Escreve(QStringLiteral("%1:%2: %3 → %4\n").arg(livro).arg(l.linha + 1).arg(l.antes, l.depois));
    for (const QString& aviso : r.avisos)
        Escreve(QStringLiteral("%1: aviso: %2\n").arg(livro, aviso));
    return 0;
}

// --substitui and --renumera read the file's bytes, not a document, so they can keep them.
int Edita(const Pedido& p)
{
    // Reads the raw bytes, up to MaximoTextoLivro; an unreadable book ends with exit 2 through
    // Falha.
    const std::optional<QByteArray> bytes = LeArquivoDoLivro(p.livro, MaximoTextoLivro);
    if (!bytes)
        Falha(QStringLiteral("nao consegui ler o livro '%1'").arg(p.livro));
    // ConfereEdicao ensured exactly one of the two edits was asked for, so without substitui it is
    // renumera.
    return p.edicao.substitui ? Substitui(p.edicao, *bytes) : Renumera(p.livro, p.edicao, *bytes);
}

QJsonObject EdicaoEmJson(const Pedido& pedido, const ResultadoEdicao& r)
{
    // Each page is listed with its section, and the errors are formatted as in the text output.
    QJsonArray secoes, avisos, erros;
    for (const auto& [pagina, secao] : r.secaoDe)
        secoes.append(QJsonObject{{"pagina", pagina}, {"secao", secao}});
    for (const QString& a : r.avisos)
        avisos.append(a);
    for (const Problema& p : r.erros)
        erros.append(FormataProblema(pedido.livro, p));
    QJsonObject o{{"secoes", secoes}, {"avisos", avisos}, {"erros", erros}};
    // "edicao" holds the output path when the edition was made and "recusa" the reason when
    // refused; with neither, the object has only the three lists.
    if (r.Feita())
        o.insert("edicao", pedido.impressa);
    else if (!r.recusa.isEmpty())
        o.insert("recusa", r.recusa);
    return o;
}

// The edition is written only when the book has no error; exit status 0 when it was, 1 when not.
int GravaEdicao(const Pedido& pedido, TextoLivro& texto)
{
    // The paper defaults to A5; an absent seed and an empty numbering path are passed on as they
    // are.
    PedidoDeEdicao e{pedido.livro, pedido.impressa, pedido.semente, pedido.papel.value_or(PapelEdicao::A5), pedido.numeracao};
    const ResultadoEdicao r = FazEdicao(e, texto);
    // With --json the whole result, errors included, goes out as one compact JSON line and nothing
    // else is printed.
    if (pedido.json) {
        Escreve(QString::fromUtf8(QJsonDocument(EdicaoEmJson(pedido, r)).toJson(QJsonDocument::Compact)) + u'\n');
        return r.Feita() ? 0 : 1;
    }
    // Without --json the errors and warnings go to stdout and the refusal to stderr.
    EscreveProblemas(pedido.livro, r.erros);
    if (!r.recusa.isEmpty())
        std::fprintf(stderr, "quelar-verifica: %s\n", qPrintable(r.recusa));
    for (const QString& a : r.avisos)
        Escreve(QStringLiteral("%1: aviso: %2\n").arg(pedido.livro, a));
    if (r.Feita())
        Escreve(QStringLiteral("%1: %2 seções em %3\n").arg(pedido.livro).arg(r.secaoDe.size()).arg(pedido.impressa));
    return r.Feita() ? 0 : 1;
}

int Conta(const TextoLivro& texto)
{
    // One compact JSON line; this mode exits 0 whenever the book could be loaded.
    Escreve(QString::fromUtf8(QJsonDocument(ContagemEmJson(ContaLivro(texto))).toJson(QJsonDocument::Compact)) + u'\n');
    return 0;
}

// The spelling of this run: the book's words are answered by the dictionary cut down to them, or
// by the answers kept from before; the whole dictionary is read only for suggestions. It is never
// freed, as the end of the process does in no time what freeing it would take a fifth of a second
// for.
Ortografia& OrtografiaDoProcesso(const QString& dicionario)
{
    // An empty --dicionario means DicionarioPadrao.
    const QString base = dicionario.isEmpty() ? QString::fromLatin1(DicionarioPadrao) : dicionario;
    // The static is built on the first call only, with that call's base; main calls this at most
    // once per run.
    static Ortografia* const ortografia = new Ortografia(base, RespostasGuardadas(base), Ortografia::Leitura::QuandoPrecisar);
    return *ortografia;
}

// Exit status 0 when every word is right, 1 when one is not, 2 when the author's list cannot be
// read, 3 without the dictionary. The dictionary's answers are kept for the next run.
int VerificaOrtografia(const Pedido& pedido, TextoLivro& texto, Ortografia& ortografia)
{
    // Without a dictionary nothing is checked and the author's list is not read; the warning goes
    // to stderr.
    if (!ortografia.TemDicionario()) {
        std::fprintf(stderr, "quelar-verifica: %s\n", qPrintable(ortografia.Aviso()));
        return 3;
    }
    // The author's words come from --palavras or, without it, from the file ArquivoDePalavras
    // gives for the book.
    const QString pessoais = pedido.palavras.isEmpty() ? ArquivoDePalavras(pedido.livro) : pedido.palavras;
    // A failure to load them ends the process through Falha, which is the exit status 2 named
    // above.
    if (const QString falha = ortografia.CarregaPalavras(pessoais); !falha.isEmpty())
        Falha(falha);
    // Only the book's prose, as ProsaDoLivro gives it, is checked.
    const QList<PalavraErrada> erradas = ortografia.Erradas(texto, ProsaDoLivro(texto));
    if (pedido.json) {
        QJsonArray lista;
        // Each wrong word gets its suggestions, which need the whole dictionary to be read.
        for (const PalavraErrada& e : erradas)
            lista.append(ErradaEmJson(e, ortografia.Sugestoes(e.palavra)));
        Escreve(QString::fromUtf8(QJsonDocument(QJsonObject{{"erradas", lista}}).toJson(QJsonDocument::Compact)) + u'\n');
    } else {
        for (const PalavraErrada& e : erradas)
            Escreve(FormataErrada(pedido.livro, e, ortografia.Sugestoes(e.palavra)) + u'\n');
    }
    // Answers are kept only after the output is written, and only in runs that got this far.
    ortografia.GuardaRespostas();
    return erradas.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // offscreen lets QGuiApplication start without a display; a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Arguments are checked before anything is read, so a usage error exits 2 without touching the
    // book.
    const Pedido pedido = LeArgumentos(app.arguments());
    // Edits work on the file's bytes and never load the document.
    if (pedido.edicao.Pedida())
        return Edita(pedido);

    QTextDocument documento;
    // CarregaLivro fills the document; a book that cannot be read ends with exit 2.
    if (!CarregaLivro(pedido.livro, documento))
        Falha(QStringLiteral("nao consegui ler o livro '%1'").arg(pedido.livro));
    TextoLivro texto(&documento);
    // The book's folder, with a trailing separator, passed to the checker and the games.
    const QString pasta = QFileInfo(pedido.livro).absolutePath() + QDir::separator();
    // The modes that run alone, already checked to be alone, are dispatched in this order, each
    // returning its own status.
    if (!pedido.pacote.isEmpty())
        return Empacota(pedido, texto);
    if (pedido.contagem)
        return Conta(texto);
    if (!pedido.impressa.isEmpty())
        return GravaEdicao(pedido, texto);
    if (pedido.ortografia)
        return VerificaOrtografia(pedido, texto, OrtografiaDoProcesso(pedido.dicionario));

    if (!pedido.mapa.isEmpty()) {
        // The map is drawn from a full check of the book; an empty SVG is treated like a failed
        // write, with exit 2.
        const QByteArray svg = MapaEmSvg(MontaMapa(VerificaLivro(texto, pasta)));
        QSaveFile saida(pedido.mapa);
        if (svg.isEmpty() || !saida.open(QIODevice::WriteOnly) || saida.write(svg) != svg.size() || !saida.commit()) {
            std::fprintf(stderr, "quelar-verifica: nao consegui gravar o mapa em '%s'\n", qPrintable(pedido.mapa));
            return 2;
        }
        // With --joga as well, the games run after the map and their status becomes the exit
        // status.
        if (!pedido.jogos)
            return 0;
    }

    if (pedido.jogos) {
        // Without --semente a fresh seed comes from random_device, so two runs use different
        // seeds; with it, the seed is the same in every run.
        const uint32_t semente = pedido.semente.value_or(std::random_device{}());
        const RelatorioJogos r = JogaAoAcaso(texto, pasta, *pedido.jogos, semente);
        if (pedido.json)
            Escreve(QString::fromUtf8(QJsonDocument(RelatorioEmJson(r)).toJson(QJsonDocument::Compact)) + u'\n');
        else
            Escreve(RelatorioEmTexto(r));
        // Exit 1 when the report carries a refusal, 0 otherwise.
        return r.recusa.isEmpty() ? 0 : 1;
    }

    // Default mode: every problem one per line, and exit 1 only when TemErro finds an error among
    // them.
    const Verificacao v = VerificaLivro(texto, pasta);
    EscreveProblemas(pedido.livro, v.problemas);
    return v.TemErro() ? 1 : 0;
}
