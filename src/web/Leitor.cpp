// The web reader's answers.
#include "web/Leitor.h"
#include "motor/Erro.h"
#include "motor/Figuras.h"
#include "motor/FormatoJogoSalvo.h"
#include "motor/JogosSalvos.h"
#include "web/EstadoEmBytes.h"
#include "web/Html.h"
#include "web/Partida.h"
#include "web/Selo.h"
#include "web/TextoJson.h"
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

using Escrito = ObjetoJson::Escrito;

const QString ErroEstado = QStringLiteral("O estado do jogo enviado está danificado ou não é deste servidor.");
const QString ErroLivroMudou = QStringLiteral("Este livro mudou desde que o jogo começou.");
const QString ContinuaNaPagina = QStringLiteral("Você pode continuar da página %1 com os mesmos valores ou começar de novo.");
const QString PaginaSumiu = QStringLiteral("A página %1 não existe mais nele: comece de novo.");
const QString ErroJogoSalvo = QStringLiteral("Este arquivo não é um jogo salvo do Quelar.");

// The browser's own files, compiled in.
const struct {
    const char* nome;
    const char* tipo;
} Recursos[] = {{"leitor.js", "text/javascript; charset=utf-8"},
                {"indice.js", "text/javascript; charset=utf-8"},
                {"leitor.css", "text/css; charset=utf-8"}};

QByteArray TipoDoArquivo(const QString& nome)
{
    const QString ext = nome.section(u'.', -1).toLower();
    const std::pair<const char*, const char*> tipos[] = {{"wav", "audio/wav"},
                                                         {"mp3", "audio/mpeg"},
                                                         {"ogg", "audio/ogg"},
                                                         {"jpg", "image/jpeg"},
                                                         {"jpeg", "image/jpeg"},
                                                         {"bmp", "image/bmp"},
                                                         {"png", "image/png"},
                                                         {"gif", "image/gif"},
                                                         {"htm", "text/html; charset=windows-1252"},
                                                         {"html", "text/html; charset=windows-1252"},
                                                         {"txt", "text/plain; charset=windows-1252"}};
    for (const auto& [e, tipo] : tipos)
        if (ext == QLatin1String(e))
            return tipo;
    return "application/octet-stream";
}

QByteArray DeFonte(const Fonte& f)
{
    return ObjetoJson{{QStringLiteral("nome"), f.nome},
                      {QStringLiteral("px"), f.AlturaPixels()},
                      {QStringLiteral("cor"), CorCss(f.cor)},
                      {QStringLiteral("negrito"), f.negrito},
                      {QStringLiteral("italico"), f.italico}}
        .Texto();
}

// The in-page browser's address as the page's frame loads it: a web address as it stands
// ("http://" added to a bare host), a book's own file through the reader.
QString EnderecoDoQuadro(const QString& endereco, const LivroDoAcervo& livro)
{
    if (endereco.startsWith(QLatin1String("http://")) || endereco.startsWith(QLatin1String("https://")))
        return endereco;
    if (livro.arquivos.contains(endereco))
        return QStringLiteral("/ler/") + CaminhoUrl(livro.local) + QStringLiteral("?arquivo=") + CaminhoUrl(endereco);
    return QStringLiteral("http://") + endereco;
}

// A JSON answer of the game, never kept by a cache.
Resposta RespostaJson(ObjetoJson json, int status = 200)
{
    return RespostaSemCache(status, "application/json", json.Texto());
}

// The answer to a state of an older version of the book: 409, saying whether its page is still
// in the book.
Resposta LivroMudou(int pagina, bool existe)
{
    const QString mensagem = ErroLivroMudou + u' ' + (existe ? ContinuaNaPagina : PaginaSumiu).arg(pagina);
    return RespostaJson({{QStringLiteral("erro"), mensagem},
                         {QStringLiteral("livroMudou"),
                          Escrito{ObjetoJson{{QStringLiteral("pagina"), pagina}, {QStringLiteral("existe"), existe}}.Texto()}}},
                        409);
}

// The saved game as the file GRV downloads.
Resposta ArquivoDoJogo(const Jogo& jogo)
{
    Resposta r;
    r.tipo = "application/octet-stream";
    r.corpo = jogo.JogoSalvo();
    r.cabecalhos.emplaceBack("Content-Disposition", "attachment; filename=\"jogo.rec\"");
    return r;
}

// A saved game's file read by the saved game's own reader into the game: nothing of the upload
// is kept but what that reader made of it.
bool Recupera(Partida& partida, const QByteArray& arquivo)
{
    bool lido = false;
    partida.Protege([&] { lido = partida.jogo.RecuperaJogo(arquivo); });
    return lido;
}

// A game carried over to a new version of its book, once its page was presented again: the
// values as the reader had them (the page's tags ran a second time), and each character's place
// searched from the start of the new text's pages (the saved lines were the old text's).
void ComoEstava(Jogo& jogo, const QByteArray& salvo)
{
    jogo.RetomaFichas(LeNumerosSalvos(salvo).fichas);
}

} // namespace

Resposta RespostaDeErro(int status, const QString& mensagem)
{
    Resposta r;
    r.status = status;
    r.corpo = HtmlErro(status, mensagem);
    return r;
}

Resposta RespostaSemCache(int status, const QByteArray& tipo, const QByteArray& corpo)
{
    Resposta r;
    r.status = status;
    r.tipo = tipo;
    r.corpo = corpo;
    r.cabecalhos.emplaceBack("Cache-Control", "no-store");
    return r;
}

Leitor::Leitor(OpcoesLeitor opcoes) : opcoes_(std::move(opcoes)), acervo_(opcoes_.biblioteca), paginas_(opcoes_.memoriaPaginas) {}

QByteArray Leitor::Png(const QImage& figura)
{
    return PngGuardado(ChaveDosPixels(figura), figura);
}

QByteArray Leitor::PngGuardado(const QByteArray& chave, const QImage& figura)
{
    {
        QMutexLocker trava(&travaPng_);
        if (const auto it = pngs_.constFind(chave); it != pngs_.constEnd())
            return *it;
    }
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    // Quick compression: a page's picture is made when a reader first meets it.
    figura.save(&saida, "PNG", 80);
    QMutexLocker trava(&travaPng_);
    if (pngs_.size() >= 128)
        pngs_.clear();
    pngs_.insert(chave, png);
    return png;
}

QByteArray Leitor::FigurasJson(const QByteArray& nome, const QByteArray (&pixels)[3], const Jogo& jogo)
{
    {
        QMutexLocker trava(&travaPng_);
        if (const auto it = figurasJson_.constFind(nome); it != figurasJson_.constEnd())
            return *it;
    }
    const auto base64 = [&](const QByteArray& chave, const QImage& figura) {
        return QString::fromLatin1(PngGuardado(chave, figura).toBase64());
    };
    const QByteArray json = ObjetoJson{{QStringLiteral("retrato"), base64(pixels[0], jogo.foto())},
                                       {QStringLiteral("ataque"), base64(pixels[1], jogo.matDadAt())},
                                       {QStringLiteral("defesa"), base64(pixels[2], jogo.matDadDf())}}
                                .Texto();
    QMutexLocker trava(&travaPng_);
    if (figurasJson_.size() >= 128)
        figurasJson_.clear();
    figurasJson_.insert(nome, json);
    return json;
}

Resposta Leitor::Atende(const Pedido& p)
{
    if (p.metodo != "GET" && p.metodo != "HEAD" && p.metodo != "POST") {
        Resposta r = RespostaDeErro(405, ErroMetodo);
        r.cabecalhos.emplaceBack("Allow", "GET, HEAD, POST");
        return r;
    }
    if (p.caminho.isEmpty() && p.metodo != "POST")
        return Indice();
    if (p.caminho.startsWith(QLatin1String("_quelar/")) && p.metodo != "POST") {
        for (const auto& recurso : Recursos)
            if (p.caminho.mid(8) == QLatin1String(recurso.nome)) {
                QFile arquivo(QStringLiteral(":/web/") + QLatin1String(recurso.nome));
                arquivo.open(QIODevice::ReadOnly);
                Resposta r;
                r.tipo = recurso.tipo;
                r.corpo = arquivo.readAll();
                r.cabecalhos.emplaceBack("Cache-Control", "public, max-age=3600");
                return r;
            }
    }
    const std::optional<LivroDoAcervo> livro = acervo_.Livro(p.caminho);
    if (!livro)
        return RespostaDeErro(404, ErroNaoEncontrado);
    if (!livro->falha.isEmpty())
        return RespostaDeErro(500, livro->falha);
    return Livro(p, *livro);
}

Resposta Leitor::Livro(const Pedido& p, const LivroDoAcervo& livro)
{
    return std::visit(PorTipo{[&](const LeitorPedido& q) { return HtmlDoLivro(livro, q.origem); },
                              [&](const ArquivoPedido& q) { return ArquivoDoLivro(livro, q.nome); },
                              [&](const AberturaPedida&) { return AberturaDoLivro(livro); },
                              [&](const CapaPedida&) { return CapaDoLivro(livro); },
                              [&](const TelaPedida& q) { return TelaDoJogo(q, livro); },
                              [&](const Jogada& j) { return Joga(j, livro); },
                              [](const NomePedido& q) {
                                  return RespostaJson({{QStringLiteral("nome"), q.nome}});
                              },
                              [](const Recusa& r) { return RespostaDeErro(r.status, r.mensagem); }},
                      LePedidoDoLivro(p));
}

Resposta Leitor::ArquivoDoLivro(const LivroDoAcervo& livro, const QString& nome)
{
    const std::optional<QByteArray> bytes = acervo_.Arquivo(livro, nome);
    if (!bytes)
        return RespostaDeErro(404, ErroNaoEncontrado);
    Resposta r;
    r.tipo = TipoDoArquivo(nome);
    r.corpo = *bytes;
    r.cabecalhos.emplaceBack("Content-Security-Policy", PoliticaArquivos);
    // A book published again changes its files under the same names: asked for again each time.
    r.cabecalhos.emplaceBack("Cache-Control", "no-cache");
    return r;
}

QByteArray Leitor::NomeDaTela(const QString& local, const QByteArray& pixels) const
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, opcoes_.chave);
    mac.addData("tela\n");
    mac.addData(local.toUtf8());
    mac.addData("\n");
    mac.addData(pixels);
    return mac.result().left(16).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

Resposta Leitor::TelaDoJogo(const TelaPedida& tela, const LivroDoAcervo& livro)
{
    // Without a state of this book nothing is told, whether this process drew the picture or not.
    const std::optional<EstadoWeb> estado = AbreEstado(tela.estado, livro);
    if (!estado)
        return RespostaDeErro(404, ErroNaoEncontrado);
    const QByteArray& nome = tela.nome;
    const QByteArray chave = livro.local.toUtf8() + '\n' + nome;
    QByteArray png;
    {
        QMutexLocker trava(&travaPng_);
        png = pngs_.value(chave);
    }
    if (png.isEmpty()) {
        // Not drawn by this process: the game's state draws it again.
        Partida partida(livro, &memoria_);
        if (!partida.Pronta() || !partida.Retoma(*estado, &paginas_) || NomeDaTela(livro.local, partida.ChaveDaTela()) != nome)
            return RespostaDeErro(404, ErroNaoEncontrado);
        png = PngGuardado(chave, partida.jogo.TelaPintada());
    }
    Resposta r;
    r.tipo = "image/png";
    r.corpo = png;
    // Named by its pixels, the picture never changes: nginx may keep it.
    r.cabecalhos.emplaceBack("Cache-Control", "public, max-age=31536000, immutable");
    return r;
}

std::optional<EstadoWeb> Leitor::AbreEstado(const QByteArray& selado, const LivroDoAcervo& livro) const
{
    const std::optional<QByteArray> aberto = AbreSelo(QString::fromLatin1(selado), opcoes_.chave);
    std::optional<EstadoWeb> lido = aberto ? LeEstado(*aberto) : std::nullopt;
    if (lido && lido->local != livro.local)
        return std::nullopt;
    return lido;
}

Resposta Leitor::HtmlDoLivro(const LivroDoAcervo& livro, const QString& origem)
{
    Partida partida(livro, &memoria_);
    if (!partida.Pronta())
        return RespostaDeErro(500, partida.jogo.vista().Titulo.texto.trimmed());
    Resposta r;
    r.corpo = HtmlLeitor(livro, Png(partida.jogo.aber().imagem).toBase64(), origem,
                         acervo_.Informacao(livro.local).value_or(QString()));
    // Its preview's addresses follow the asker's Host: no shared cache may keep it for another.
    r.cabecalhos.emplaceBack("Cache-Control", "private, no-cache");
    return r;
}

Resposta Leitor::AberturaDoLivro(const LivroDoAcervo& livro)
{
    Partida partida(livro, &memoria_);
    if (!partida.Pronta())
        return RespostaDeErro(500, partida.jogo.vista().Titulo.texto.trimmed());
    Resposta r;
    r.tipo = "image/png";
    r.corpo = Png(partida.jogo.aber().imagem);
    r.cabecalhos.emplaceBack("Cache-Control", "public, max-age=300");
    return r;
}

Resposta Leitor::CapaDoLivro(const LivroDoAcervo& livro)
{
    const QString capa = acervo_.Capa(livro);
    if (capa.isEmpty())
        return AberturaDoLivro(livro);
    const QString caminho = livro.pasta + capa;
    QImage figura;
    try {
        figura = memoria_.Lembra(QStringLiteral("capa:") + caminho, [&] {
            return LeFigura(caminho, BitmapPelaExtensao(caminho), {livro.pastaDosLivros, PixelsMaximosFigura});
        });
    } catch (const ErroRelatado&) {
        // A cover that cannot be read is the opening picture, as with no cover named.
        return AberturaDoLivro(livro);
    }
    Resposta r;
    r.tipo = "image/png";
    r.corpo = Png(figura);
    r.cabecalhos.emplaceBack("Cache-Control", "public, max-age=300");
    return r;
}

Resposta Leitor::Indice()
{
    // Made once per reading of the catalogue, which publishing rewrites for every book it puts
    // in place: a library of thousands of books is not laid out again at every visit.
    const std::shared_ptr<const CatalogoLido> catalogo = acervo_.Catalogo();
    Resposta r;
    {
        QMutexLocker trava(&travaIndice_);
        if (indice_.first == catalogo->geracao) {
            r.corpo = indice_.second;
            return r;
        }
    }
    r.corpo = HtmlIndice(catalogo->itens, [this](const QString& local) { return acervo_.Informacao(local); });
    QMutexLocker trava(&travaIndice_);
    indice_ = {catalogo->geracao, r.corpo};
    return r;
}

namespace {

// The most bytes of a page's answer: the page's text, its choices and panel, the portrait and
// the dice strips. A book made for one screen answers in a few tens of kilobytes.
constexpr qsizetype MaximoResposta = 1 << 20;
const QString ErroPaginaGrande =
    QStringLiteral("Esta página tem mais de %1 MB: é grande demais para o leitor na web.").arg(MaximoResposta >> 20);

} // namespace

Resposta Leitor::Joga(const Jogada& jogada, const LivroDoAcervo& livro)
{
    Partida partida(livro, &memoria_);
    if (!partida.Pronta())
        return RespostaDeErro(500, partida.jogo.vista().Titulo.texto.trimmed());
    EstadoWeb estado{livro.local, acervo_.Impressao(livro), {}, {}};
    if (std::optional<Resposta> recusa = PoeEmJogo(jogada, livro, partida, estado))
        return std::move(*recusa);
    Jogo& jogo = partida.jogo;
    const auto pagina = [&](bool tudo) { return RespostaDaPagina(partida, estado, livro, jogada.figuras, tudo); };
    return std::visit(PorTipo{[&](const Escolher& a) {
                                  partida.Protege([&] { jogo.Escolhe(a.escolha); });
                                  return pagina(false);
                              },
                              [&](const Mudar&) {
                                  if (jogo.vista().MudaHabilitado)
                                      partida.Protege([&] { jogo.TrocaPersonagem(); });
                                  return pagina(false);
                              },
                              [&](const Gravar&) { return ArquivoDoJogo(jogo); },
                              [&](const Recuperar& a) {
                                  return Recupera(partida, a.arquivo) ? pagina(true) : RespostaDeErro(400, ErroJogoSalvo);
                              },
                              [&](const Salvar& a) { return Salvo(partida, a.nome, estado); },
                              [&](const Importar& a) {
                                  return Recupera(partida, a.arquivo) ? Salvo(partida, a.nome, estado)
                                                                      : RespostaDeErro(400, ErroJogoSalvo);
                              },
                              // Abrir, Mostrar and Continuar: the page as it stands.
                              [&](const auto&) { return pagina(true); }},
                      jogada.acao);
}

std::optional<Resposta> Leitor::PoeEmJogo(const Jogada& jogada, const LivroDoAcervo& livro, Partida& partida, EstadoWeb& estado)
{
    if (jogada.ComecaDoZero()) {
        partida.Abre(opcoes_.semente.value_or(QRandomGenerator::system()->generate64()));
        return std::nullopt;
    }
    const std::optional<EstadoWeb> lido = AbreEstado(jogada.estado.value_or(QByteArray()), livro);
    if (!lido)
        return RespostaDeErro(400, ErroEstado);
    if (lido->impressao != estado.impressao)
        return PoeDeOutraVersao(*lido, livro, partida, std::holds_alternative<Continuar>(jogada.acao));
    estado = *lido;
    if (!partida.Retoma(estado, &paginas_))
        return RespostaDeErro(400, ErroEstado);
    return std::nullopt;
}

std::optional<Resposta> Leitor::PoeDeOutraVersao(const EstadoWeb& lido, const LivroDoAcervo& livro, Partida& partida,
                                                 bool continua)
{
    // A game of the book as it was before it was replaced: its character, values and page carry
    // on where that page is still in the book, only when the reader says so.
    const std::optional<JogoDeOutraVersao> velho = DeOutraVersao(lido, livro);
    if (!velho)
        return RespostaDeErro(400, ErroEstado);
    Jogo& jogo = partida.jogo;
    partida.Abre(velho->gerador);
    const bool existe = jogo.texto().AchaPagina(velho->pagina, jogo.estado().LinhaPaginas).achou;
    if (!continua || !existe)
        return LivroMudou(velho->pagina, existe);
    partida.Protege([&] { jogo.RecuperaJogo(velho->salvo); });
    ComoEstava(jogo, velho->salvo);
    return std::nullopt;
}

// The parts of the page's answer, by the reader page's keys.
namespace {

QByteArray EscolhasJson(const Jogo& jogo)
{
    QByteArray escolhas = "[";
    for (int k = 1; k <= 4; ++k)
        if (jogo.vista().Escolhas[k].visivel) {
            if (escolhas.size() > 1)
                escolhas += ',';
            ObjetoJson{{QStringLiteral("k"), k},
                       {QStringLiteral("legenda"), jogo.vista().Escolhas[k].legenda},
                       {QStringLiteral("fonte"), Escrito{DeFonte(jogo.vista().Escolhas[k].fonte)}}}
                .Escreve(escolhas);
        }
    return escolhas + ']';
}

QByteArray NavegadorJson(const Jogo& jogo, const MundoWeb& mundo, const LivroDoAcervo& livro)
{
    const QRect& area = jogo.vista().AreaWeb;
    return ObjetoJson{
        {QStringLiteral("visivel"), jogo.vista().TopoWeb == 0 && !mundo.endereco.isEmpty()},
        {QStringLiteral("endereco"), mundo.endereco.isEmpty() ? QString() : EnderecoDoQuadro(mundo.endereco, livro)},
        {QStringLiteral("x"), area.x()},
        {QStringLiteral("y"), area.y()},
        {QStringLiteral("largura"), area.width()},
        {QStringLiteral("altura"), area.height()}}
        .Texto();
}

QByteArray VariaveisJson(const Variaveis& v)
{
    return ListaJson({v.ForcaMax, v.ForcaAtual, v.PoderMax, v.PoderAtual, v.SorteMax, v.SorteAtual, v.Sorteado});
}

// The page's number, an empty text before the first page.
ObjetoJson::Valor PaginaJson(int pagina)
{
    if (pagina < 0)
        return QString();
    return pagina;
}

// A text, null when there is none.
ObjetoJson::Valor TextoOuNulo(const QString& texto)
{
    if (texto.isEmpty())
        return nullptr;
    return texto;
}

} // namespace

Resposta Leitor::RespostaDaPagina(Partida& partida, const EstadoWeb& estado, const LivroDoAcervo& livro,
                                  const QByteArray& figurasDaPagina, bool tudo)
{
    const Jogo& jogo = partida.jogo;
    const MundoWeb& mundo = partida.mundo;
    // Written as text, in QJsonDocument's order and escapes: the answer is hundreds of frames.
    ObjetoJson o;
    o.insert(QStringLiteral("estado"), Sela(EscreveEstado(partida.Estado(estado)), opcoes_.chave));
    // The picture goes apart, at a short address named by its pixels, where the page posts the
    // state: a picture seen before comes from nginx's cache, and any process draws a new one
    // again from the state.
    if (tudo || mundo.apresentou)
        o.insert(QStringLiteral("tela"),
                 QStringLiteral("/ler/%1?tela=%2")
                     .arg(CaminhoUrl(livro.local), QString::fromLatin1(NomeDaTela(livro.local, partida.ChaveDaTela()))));
    o.insert(QStringLiteral("pagina"), PaginaJson(jogo.paginaMostrada()));
    o.insert(QStringLiteral("texto"), Escrito{ListaJson(TextoDaPagina(jogo))});
    o.insert(QStringLiteral("escolhas"), Escrito{EscolhasJson(jogo)});
    o.insert(QStringLiteral("painel"), Escrito{PainelInteiro(PainelDe(jogo, mundo.xAtaque, mundo.xDefesa))});
    o.insert(QStringLiteral("linhaDoTempo"), Escrito{'[' + mundo.linhaDoTempo + ']'});
    o.insert(QStringLiteral("esperaFinal"), mundo.EsperaFinal());
    // The portrait and the dice strips go only to a page that lacks these ones, named by their
    // pixels: their PNGs are made only to be sent.
    const QByteArray pixels[] = {partida.PixelsDe(jogo.foto()), partida.PixelsDe(jogo.matDadAt()),
                                 partida.PixelsDe(jogo.matDadDf())};
    const QByteArray nomes = pixels[0] + '\n' + pixels[1] + '\n' + pixels[2];
    const QString figuras = QString::fromLatin1(QCryptographicHash::hash(nomes, QCryptographicHash::Md5).toHex().left(16));
    o.insert(QStringLiteral("figurasId"), figuras);
    if (tudo || figurasDaPagina != figuras.toLatin1())
        o.insert(QStringLiteral("figuras"), Escrito{FigurasJson(nomes, pixels, jogo)});
    o.insert(QStringLiteral("web"), Escrito{NavegadorJson(jogo, mundo, livro)});
    o.insert(QStringLiteral("variaveis"), Escrito{VariaveisJson(jogo.variaveis())});
    o.insert(QStringLiteral("erro"), TextoOuNulo(partida.erro));
    Resposta r = RespostaJson(std::move(o));
    if (r.corpo.size() > MaximoResposta)
        return RespostaDeErro(500, ErroPaginaGrande);
    return r;
}

std::optional<Leitor::JogoDeOutraVersao> Leitor::DeOutraVersao(const EstadoWeb& estado, const LivroDoAcervo& livro)
{
    // The state's data laid over a game of the book as it is now: only the characters' records,
    // gauges and page are read from it, which mean the same in any version.
    Partida velha(livro, &memoria_);
    if (!velha.Pronta() || !DeBytes(estado.agora, velha.jogo, velha.mundo))
        return std::nullopt;
    JogoDeOutraVersao j;
    j.salvo = velha.jogo.JogoSalvoNoLugar();
    j.gerador = velha.mundo.gerador;
    const NumerosSalvos n = LeNumerosSalvos(j.salvo);
    if (!n.Inteiros() || !n.PersValido())
        return std::nullopt;
    j.pagina = n.fichas[n.pers].PaginaSalva;
    return j;
}

Resposta Leitor::Salvo(Partida& partida, const QString& nome, const EstadoWeb& estado)
{
    Jogo& jogo = partida.jogo;
    const QByteArray salvo = jogo.JogoSalvoNoLugar();
    const int pers = jogo.estado().PersAtual;
    QByteArray jpeg;
    QBuffer saida(&jpeg);
    saida.open(QIODevice::WriteOnly);
    Miniatura(jogo.TelaPintada()).save(&saida, "JPEG", 80);
    ObjetoJson registro{
        {QStringLiteral("nome"), nome},
        {QStringLiteral("arquivo"), QString::fromLatin1(salvo.toBase64())},
        {QStringLiteral("pagina"), jogo.estado().Pers[pers].PaginaSalva},
        {QStringLiteral("personagem"), jogo.estado().NomesPers[pers]},
        {QStringLiteral("miniatura"), QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64())}};
    return RespostaJson({{QStringLiteral("estado"), Sela(EscreveEstado(partida.Estado(estado)), opcoes_.chave)},
                         {QStringLiteral("salvo"), Escrito{registro.Texto()}}});
}
