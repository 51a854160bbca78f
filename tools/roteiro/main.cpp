// quelar-roteiro: plays a book from a script of actions and prints the game state as JSON.
#include "arquivos/Configuracao.h"
#include "arquivos/PastaPrograma.h"
#include "biblioteca/Biblioteca.h"
#include "chat/DespejoChat.h"
#include "chat/EnderecoChat.h"
#include "chat/SalaChat.h"
#include "motor/ArquivoLivro.h"
#include "motor/Despejo.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include "publicacao/EnvioLivro.h"
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

constexpr const char* Uso = "uso: quelar-roteiro LIVRO|- [--dirprog DIR] [--chat HOST:PORTA] [--sorteios N,N,...] [--semente N] "
                            "[--tela SAIDA.png] ACAO...\n"
                            "acoes: rodar, abrir, escolha:K (1 a 4), ver:L (linha a partir de 0), muda, grava, recupera,\n"
                            "       volta, avanca, salva:NOME, carrega:NOME, renomeia:NOME=NOVO, apaga:NOME, salvos,\n"
                            "       campo:NOME=VALOR (Server, Proxy, PrPort, Login, Senha, Nick), espera:MS,\n"
                            "       aguarda:CHAVE=VALOR (ate a chave da saida valer VALOR; uma lista, ter VALOR itens),\n"
                            "       catalogo, item:K, baixa:K (K a partir de 0), info, parar, club, foto:K,\n"
                            "       publica, publica:GRUPO, publica:GRUPO|TITULO|CAPA|DESCRICAO, retira (o LIVRO no Server,\n"
                            "       com Login e Senha)\n"
                            "chat (--chat HOST:PORTA): oficina, conec, digita:TEXTO, enter, perguntar, participante:K (de 0),\n"
                            "       tic1, tic2, tic3, limpar, gravachat:ARQUIVO, mandar, ativa, desativa\n";

// Everything one run plays with, as the window holds it: the program's folder, the settings
// boxes, the editor's text, the recording seam and the game.
struct Sessao {
    QString dirProg;
    Configuracao campos;
    QTextDocument documento;
    TextoLivro texto{&documento};
    MundoGravador mundo;
    Jogo jogo{texto, mundo};
    Biblioteca biblioteca{jogo, documento, campos, dirProg};
    std::unique_ptr<SalaChat> chat; // made once the program's folder is known
    EnvioLivro envio{campos};
    QString arquivoLivro; // the book file LIVRO names; empty for "-"
    // The open book's file: LIVRO's, until a book download (or its failure) opens another.
    QString ArquivoAberto() const
    {
        return jogo.NomeLivro().isEmpty() ? arquivoLivro : jogo.dirJogo() + jogo.NomeLivro() + QStringLiteral(".txt");
    }
    QStringList quadros; // every frame the chat handed to its socket
    // Keys the output has only when the script asks for them, so an older script's output stays
    // as it was: the steps, with `volta` or `avanca`; the named games, once `salvos` listed them.
    bool mostraPassos = false;
    std::optional<QJsonArray> salvos;
    // The reader's link of the last publishing, once a script published or removed a book.
    std::optional<QJsonValue> link;
};

struct Roteiro {
    QString livro; // "-" is an empty editor
    QString dirProg;
    std::optional<std::vector<int>> sorteios;
    std::optional<uint32_t> semente;
    QString tela;
    QString hostChat;
    quint16 portaChat = 0;
    QStringList acoes;
};

[[noreturn]] void Falha(const QString& mensagem, int status)
{
    std::fprintf(stderr, "quelar-roteiro: %s\n", qPrintable(mensagem));
    if (status == 2)
        std::fputs(Uso, stderr);
    std::exit(status);
}

int Numero(const QString& texto, const char* oque)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (!ok)
        Falha(QStringLiteral("%1 invalido: '%2'").arg(QLatin1String(oque), texto), 2);
    return v;
}

// A place or a time in an action: a number, 0 or more.
int NaoNegativo(const QString& texto, const char* oque, const QString& acao)
{
    const int v = Numero(texto, oque);
    if (v < 0)
        Falha(QStringLiteral("%1 deve ser 0 ou mais: %2").arg(QLatin1String(oque), acao), 2);
    return v;
}

Roteiro LeArgumentos(const QStringList& args)
{
    Roteiro r;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto valor = [&]() -> QString {
            if (i + 1 >= args.size())
                Falha(QStringLiteral("falta o valor de %1").arg(a), 2);
            return args[++i];
        };
        if (a == QLatin1String("--help")) {
            std::fputs(Uso, stdout);
            std::exit(0);
        } else if (a == QLatin1String("--sorteios")) {
            std::vector<int> lista;
            for (const QString& v : valor().split(u',', Qt::SkipEmptyParts))
                lista.push_back(Numero(v, "sorteio"));
            r.sorteios = lista;
        } else if (a == QLatin1String("--semente")) {
            r.semente = uint32_t(Numero(valor(), "semente"));
        } else if (a == QLatin1String("--tela")) {
            r.tela = valor();
        } else if (a == QLatin1String("--dirprog")) {
            r.dirProg = valor();
        } else if (a == QLatin1String("--chat")) {
            const QString v = valor();
            const auto endereco = v.contains(u':') ? LeEnderecoChat(v, PortaChat) : std::nullopt;
            if (!endereco)
                Falha(QStringLiteral("--chat pede HOST:PORTA: %1").arg(v), 2);
            r.hostChat = endereco->host;
            r.portaChat = endereco->porta;
        } else if (a.startsWith(QLatin1String("--")) || (a.startsWith(u'-') && a != QLatin1String("-"))) {
            Falha(QStringLiteral("opcao desconhecida: %1").arg(a), 2);
        } else if (r.livro.isEmpty()) {
            r.livro = a;
        } else {
            r.acoes << a;
        }
    }
    if (r.livro.isEmpty())
        Falha(QStringLiteral("falta o LIVRO"), 2);
    return r;
}

// The game's own actions.
std::function<void(Jogo&)> AcaoJogo(const QString& acao)
{
    if (acao == QLatin1String("rodar"))
        return [](Jogo& j) { j.RodaLivro(); };
    if (acao == QLatin1String("abrir"))
        return [](Jogo& j) { j.ComecaJogo(); };
    if (acao == QLatin1String("muda"))
        return [](Jogo& j) { j.TrocaPersonagem(); };
    if (acao == QLatin1String("grava"))
        return [](Jogo& j) { j.GravaJogo(); };
    if (acao == QLatin1String("recupera"))
        return [](Jogo& j) { j.CarregaJogoGravado(); };
    if (acao == QLatin1String("volta"))
        return [](Jogo& j) { j.Volta(); };
    if (acao == QLatin1String("avanca"))
        return [](Jogo& j) { j.Avanca(); };
    const std::pair<const char*, void (Jogo::*)(const QString&)> comNome[] = {
        {"salva:", &Jogo::SalvaComNome}, {"carrega:", &Jogo::AbreSalvo}, {"apaga:", &Jogo::ApagaSalvo}};
    for (const auto& [prefixo, acaoComNome] : comNome)
        if (acao.startsWith(QLatin1String(prefixo)))
            return [nome = acao.mid(qstrlen(prefixo)), acaoComNome = acaoComNome](Jogo& j) { (j.*acaoComNome)(nome); };
    if (acao.startsWith(QLatin1String("renomeia:"))) {
        const qsizetype igual = acao.indexOf(u'=');
        if (igual < 0)
            Falha(QStringLiteral("renomeia pede NOME=NOVO: %1").arg(acao), 2);
        return [nome = acao.mid(9, igual - 9), novo = acao.mid(igual + 1)](Jogo& j) { j.RenomeiaSalvo(nome, novo); };
    }
    if (acao.startsWith(QLatin1String("escolha:"))) {
        const int k = Numero(acao.mid(8), "escolha");
        if (k < 1 || k > 4)
            Falha(QStringLiteral("escolha deve ser de 1 a 4: %1").arg(acao), 2);
        return [k](Jogo& j) { j.Escolhe(k); };
    }
    if (acao.startsWith(QLatin1String("ver:"))) {
        const int linha = NaoNegativo(acao.mid(4), "linha", acao);
        return [linha](Jogo& j) {
            // The release is an event of its own: it runs even when the press raised an error report.
            try {
                j.MostraPaginaDaLinha(linha);
            } catch (const ErroRelatado&) {
                j.VoltaAoEditor();
                throw;
            }
            j.VoltaAoEditor();
        };
    }
    Falha(QStringLiteral("acao desconhecida: %1").arg(acao), 2);
}

// The settings box named in "campo:NOME=VALOR"; the nick box takes at most `MaxNick` typed characters.
std::function<void(Sessao&)> AcaoCampo(const QString& atribuicao)
{
    const qsizetype igual = atribuicao.indexOf(u'=');
    const QString nome = atribuicao.left(igual);
    const QString valor = atribuicao.mid(igual + 1);
    const std::pair<const char*, QString Configuracao::*> caixas[] = {
        {"Server", &Configuracao::Server}, {"Proxy", &Configuracao::Proxy}, {"PrPort", &Configuracao::PrPort},
        {"Login", &Configuracao::Login},   {"Senha", &Configuracao::Senha}, {"Nick", &Configuracao::Nick}};
    for (const auto& [rotulo, campo] : caixas)
        if (igual > 0 && nome == QLatin1String(rotulo)) {
            const QString digitado = campo == &Configuracao::Nick ? valor.left(MaxNick) : valor;
            return [campo = campo, digitado](Sessao& s) { s.campos.*campo = digitado; };
        }
    Falha(QStringLiteral("campo desconhecido: %1").arg(atribuicao), 2);
}

// The library's actions: buttons, and items of the catalogue or the sheet list selected by
// their place (from 0; a place past the end selects nothing) and clicked.
std::function<void(Sessao&)> AcaoBiblioteca(const QString& acao)
{
    const std::pair<const char*, void (Biblioteca::*)()> botoes[] = {{"catalogo", &Biblioteca::BaixaCatalogo},
                                                                     {"info", &Biblioteca::AlternaInfo},
                                                                     {"parar", &Biblioteca::InterrompeDownload},
                                                                     {"club", &Biblioteca::BaixaListaClube}};
    for (const auto& [nome, botao] : botoes)
        if (acao == QLatin1String(nome))
            return [botao = botao](Sessao& s) { (s.biblioteca.*botao)(); };
    const struct {
        const char* prefixo;
        int Biblioteca::*selecao;
        qsizetype (*tamanho)(const Biblioteca&);
        void (Biblioteca::*clique)();
    } listas[] = {
        {"item:", &Biblioteca::ItemSelecionado, [](const Biblioteca& b) { return qsizetype(b.ItensCatalogo.size()); },
         &Biblioteca::AvisaCliqueDuplo},
        {"baixa:", &Biblioteca::ItemSelecionado, [](const Biblioteca& b) { return qsizetype(b.ItensCatalogo.size()); },
         &Biblioteca::BaixaLivroSelecionado},
        {"foto:", &Biblioteca::ListaFotosSel, [](const Biblioteca& b) { return b.ListaFotos.size(); },
         &Biblioteca::BaixaFolhaSelecionada},
    };
    for (const auto& l : listas) {
        const QLatin1String prefixo(l.prefixo);
        if (!acao.startsWith(prefixo))
            continue;
        const int k = NaoNegativo(acao.mid(prefixo.size()), l.prefixo, acao);
        return [k, l](Sessao& s) {
            s.biblioteca.*l.selecao = k < l.tamanho(s.biblioteca) ? k : -1;
            (s.biblioteca.*l.clique)();
        };
    }
    return nullptr;
}

// What a publishing's failure says: its message, then each of the checker's errors with its line.
QString FalhaDoEnvio(const Sessao& s, const ResultadoEnvio& r)
{
    QStringList linhas{r.mensagem};
    for (const Problema& p : r.problemas)
        if (p.erro)
            linhas << FormataProblema(s.ArquivoAberto(), p);
    return linhas.join(u'\n');
}

// The fields of "publica:GRUPO|TITULO|CAPA|DESCRICAO", each optional. No group or title can hold
// "|", and the description, last, keeps any that it has.
DadosPublicacao DadosDaAcao(const QString& argumento)
{
    const QStringList partes = argumento.split(u'|');
    const auto parte = [&](int i) { return i < partes.size() ? partes[i] : QString(); };
    return {.titulo = parte(1), .descricao = partes.mid(3).join(u'|'), .grupo = parte(0), .capa = parte(2)};
}

// Publishing the open book, or removing it, as the editor's buttons do; a failure is the
// output's `erro`. A catalogue already shown is fetched again, so it shows the change.
std::function<void(Sessao&)> AcaoPublicacao(const QString& acao)
{
    const bool publica = acao == QLatin1String("publica") || acao.startsWith(QLatin1String("publica:"));
    if (!publica && acao != QLatin1String("retira"))
        return nullptr;
    return [publica, dados = DadosDaAcao(acao.mid(8))](Sessao& s) {
        const QString arquivo = s.ArquivoAberto();
        FimEnvio fim = [&s](const ResultadoEnvio& r) {
            s.link = r.link.isEmpty() ? QJsonValue() : QJsonValue(r.link);
            if (!r.Ok())
                throw ErroRelatado(FalhaDoEnvio(s, r));
            if (!s.biblioteca.ItensCatalogo.empty())
                s.biblioteca.BaixaCatalogo();
        };
        if (publica)
            s.envio.Publica(s.texto, arquivo, dados, std::move(fim));
        else
            s.envio.Retira(arquivo, std::move(fim));
    };
}

// The chat's actions, or nothing when `acao` is not one of them.
std::function<void(Sessao&)> AcaoChat(const QString& acao)
{
    const std::pair<const char*, void (SalaChat::*)()> cliques[] = {
        {"conec", &SalaChat::AlternaConexao},  {"perguntar", &SalaChat::Pergunta}, {"tic1", &SalaChat::AlternaTravaRolagem},
        {"tic2", &SalaChat::AlternaSemEspaco}, {"tic3", &SalaChat::AlternaFiltro}, {"limpar", &SalaChat::LimpaChat},
        {"mandar", &SalaChat::MandaLivro},     {"ativa", &SalaChat::AppAtivada},   {"desativa", &SalaChat::AppDesativada}};
    for (const auto& [nome, clique] : cliques)
        if (acao == QLatin1String(nome))
            return [clique = clique](Sessao& s) { ((*s.chat).*clique)(); };
    if (acao == QLatin1String("oficina"))
        return [](Sessao& s) {
            s.jogo.AnotaAba(Aba::Workshop);
            s.chat->AbreOficina();
        };
    if (acao == QLatin1String("enter"))
        return [](Sessao& s) {
            s.chat->EnviaDigitado();
            s.chat->EsvaziaDigitacao();
        };
    if (acao.startsWith(QLatin1String("digita:")))
        return [texto = acao.mid(7)](Sessao& s) { s.chat->Digita = texto; };
    if (acao.startsWith(QLatin1String("gravachat:")))
        return [arquivo = acao.mid(10)](Sessao& s) { s.chat->GravaChat(arquivo); };
    if (acao.startsWith(QLatin1String("participante:"))) {
        const int k = NaoNegativo(acao.mid(13), "participante", acao);
        return [k](Sessao& s) { s.chat->EscolheParticipante(k); };
    }
    return nullptr;
}

// How long `aguarda:` waits before it gives up.
constexpr int PrazoAguarda = 30000;

// Runs the event loop for `ms` milliseconds, so sockets and timers get their turn.
void Espera(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

QJsonObject Despeja(const Sessao& s);

// Runs an action, or what follows a download or a publishing, as the program runs a click: a
// reported failure ends it and is the output's `erro`, and the next one goes on.
void Roda(const std::function<void()>& passo, QJsonValue& erro)
{
    try {
        passo();
    } catch (const ErroRelatado& e) {
        erro = e.texto();
    } catch (const SorteiosEsgotados& e) {
        Falha(QString::fromStdString(e.what()), 3);
    }
}

// Runs the event loop until no download or publishing is under way, what followed each one
// included: an action ends as the program's click ends, before the next one.
void EsperaOsPedidos(Sessao& s)
{
    QEventLoop laco;
    for (CanalHttp* canal : {&s.biblioteca.CanalLivros, &s.biblioteca.CanalClube})
        QObject::connect(canal, &CanalHttp::terminou, &laco, &QEventLoop::quit);
    QObject::connect(&s.envio, &EnvioLivro::terminou, &laco, &QEventLoop::quit);
    while (s.biblioteca.Ocupada() || s.envio.Ocupado())
        laco.exec();
}

// Whether a value of the output reads as `esperado`: a list by its length, anything else as
// the text JSON writes for it.
bool Vale(const QJsonValue& valor, const QString& esperado)
{
    if (valor.isArray())
        return QString::number(valor.toArray().size()) == esperado;
    if (valor.isString())
        return valor.toString() == esperado;
    if (valor.isBool())
        return esperado == (valor.toBool() ? QLatin1String("true") : QLatin1String("false"));
    if (valor.isDouble())
        return QString::number(valor.toDouble(), 'g', 17) == esperado;
    return valor.isNull() && esperado == QLatin1String("null");
}

// Runs the event loop until the output's `chave` is worth `esperado`, so a script waits for what
// it needs (a book received, the list of the room) instead of for a guessed time.
void Aguarda(const Sessao& s, const QString& chave, const QString& esperado, const QString& acao)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!Vale(Despeja(s).value(chave), esperado)) {
        if (relogio.elapsed() > PrazoAguarda)
            Falha(QStringLiteral("%1 nao aconteceu em %2 s").arg(acao).arg(PrazoAguarda / 1000), 4);
        QEventLoop laco;
        QTimer::singleShot(10, &laco, &QEventLoop::quit);
        laco.exec();
    }
}

// Turns one action word into the handler it stands for; an unknown word is a usage error.
std::function<void(Sessao&)> Acao(const QString& acao)
{
    if (acao.startsWith(QLatin1String("campo:")))
        return AcaoCampo(acao.mid(6));
    if (acao.startsWith(QLatin1String("espera:"))) {
        const int ms = NaoNegativo(acao.mid(7), "espera", acao);
        return [ms](Sessao&) { Espera(ms); };
    }
    if (acao.startsWith(QLatin1String("aguarda:"))) {
        const qsizetype igual = acao.indexOf(u'=');
        if (igual < 9)
            Falha(QStringLiteral("aguarda pede CHAVE=VALOR: %1").arg(acao), 2);
        return [chave = acao.mid(8, igual - 8), valor = acao.mid(igual + 1), acao](Sessao& s) { Aguarda(s, chave, valor, acao); };
    }
    if (acao == QLatin1String("salvos"))
        return [](Sessao& s) { s.salvos = DespejaSalvos(s.jogo.Salvos()); };
    if (auto daBiblioteca = AcaoBiblioteca(acao))
        return daBiblioteca;
    if (auto doChat = AcaoChat(acao))
        return doChat;
    if (auto daPublicacao = AcaoPublicacao(acao))
        return daPublicacao;
    const std::function<void(Jogo&)> doJogo = AcaoJogo(acao);
    return [doJogo](Sessao& s) { doJogo(s.jogo); };
}

// The folder of the program: as given, ending in a separator, or the program's own as the
// window finds it.
QString PastaDoPrograma(const QString& dada)
{
    if (dada.isEmpty())
        return PastaPrograma(QCoreApplication::applicationDirPath() + u'/');
    const QString pasta = QDir(dada).absolutePath();
    return QDir::toNativeSeparators(pasta.endsWith(u'/') ? pasta : pasta + u'/');
}

QJsonObject DespejaSessao(const Sessao& s)
{
    const Configuracao& c = s.campos;
    QJsonObject o{{"DirProg", s.dirProg},
                  {"DirJogo", s.jogo.dirJogo()},
                  {"Server", c.Server},
                  {"Proxy", c.Proxy},
                  {"PrPort", c.PrPort},
                  {"Login", c.Login},
                  {"Senha", c.Senha},
                  {"Texto", QJsonObject{{"linhas", s.texto.NumLinhas()},
                                        {"primeira", s.texto.NumLinhas() > 0 ? QJsonValue(s.texto.LeLinha(0)) : QJsonValue()}}}};
    if (s.mostraPassos)
        o["historico"] = QJsonObject{{"voltas", s.jogo.Voltas()}, {"avancos", s.jogo.Avancos()}};
    if (s.salvos)
        o["salvos"] = *s.salvos;
    if (s.link)
        o["link"] = *s.link;
    return o;
}

// Everything the run left, as the program's widgets would show it, but the last error.
QJsonObject Despeja(const Sessao& s)
{
    QJsonObject saida = DespejaJogo(s.jogo);
    for (const QJsonObject& parte :
         {DespejaMundo(s.mundo), DespejaSessao(s), DespejaBiblioteca(s.biblioteca), DespejaChat(*s.chat)})
        for (auto it = parte.begin(); it != parte.end(); ++it)
            saida[it.key()] = it.value();
    saida["quadros"] = QJsonArray::fromStringList(s.quadros);
    return saida;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Roteiro roteiro = LeArgumentos(app.arguments());
    std::vector<std::function<void(Sessao&)>> acoes;
    for (const QString& a : roteiro.acoes)
        acoes.push_back(Acao(a));

    Sessao s;
    s.mostraPassos = roteiro.acoes.contains(QStringLiteral("volta")) || roteiro.acoes.contains(QStringLiteral("avanca"));
    if (std::any_of(roteiro.acoes.begin(), roteiro.acoes.end(), [](const QString& a) { return AcaoPublicacao(a) != nullptr; }))
        s.link = QJsonValue();
    s.dirProg = PastaDoPrograma(roteiro.dirProg);
    CarregaConfiguracao(s.dirProg + NomeConfiguracao, s.campos);
    s.jogo.MudaDirJogo(s.dirProg);
    if (roteiro.livro != QLatin1String("-")) {
        if (!CarregaLivro(roteiro.livro, s.documento))
            Falha(QStringLiteral("nao consegui ler o livro '%1'").arg(roteiro.livro), 2);
        s.jogo.MudaDirJogo(QFileInfo(roteiro.livro).absolutePath() + QDir::separator());
        s.arquivoLivro = QFileInfo(roteiro.livro).absoluteFilePath();
    }
    s.chat = std::make_unique<SalaChat>(s.campos, s.texto, s.dirProg);
    if (!roteiro.hostChat.isEmpty()) {
        s.chat->Host = roteiro.hostChat;
        s.chat->Porta = roteiro.portaChat;
    }
    QObject::connect(s.chat.get(), &SalaChat::quadroEnviado, [&s](const QByteArray& q) { s.quadros << DeWindows1252(q); });
    if (roteiro.sorteios)
        s.mundo.DefineSorteios(*roteiro.sorteios);
    else if (roteiro.semente)
        s.mundo.DefineSemente(*roteiro.semente);

    QJsonValue erro = QJsonValue::Null;
    const Protecao protege = [&erro](const std::function<void()>& passo) { Roda(passo, erro); };
    s.biblioteca.CanalLivros.protege = protege;
    s.biblioteca.CanalClube.protege = protege;
    s.envio.protege = protege;
    for (const auto& acao : acoes) {
        Roda([&] { acao(s); }, erro);
        EsperaOsPedidos(s);
    }

    const Jogo& jogo = s.jogo;
    if (!roteiro.tela.isEmpty()) {
        const QImage tela = jogo.telao().imagem.size() == QSize(LarguraTela, AlturaTela)
                                ? jogo.telao().imagem
                                : jogo.telao().imagem.scaled(LarguraTela, AlturaTela);
        if (!tela.save(roteiro.tela, "PNG"))
            Falha(QStringLiteral("nao consegui gravar '%1'").arg(roteiro.tela), 2);
    }

    QJsonObject saida = Despeja(s);
    saida["erro"] = erro;
    std::fputs(QJsonDocument(saida).toJson(QJsonDocument::Indented).constData(), stdout);
    s.chat->Fecha(); // as the program does at exit
    return 0;
}
