// The book checker.
#include "bancada/Verificador.h"
#include "arte/Cores.h"
#include "motor/ArquivoLivro.h"
#include "motor/EnsaioDoInicio.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/LeituraLivro.h"
#include "motor/MundoGravador.h"
#include "motor/Numeros.h"
#include "motor/Tags.h"
#include "motor/TextoLivro.h"
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The page a lost fight presents unless only the "+" death mode is used. PaginaDeMorte also
// accepts the character pages 910 to 980 in steps of ten.
constexpr int PaginaDeMortePadrao = 999;

// A line's text without its tags, as far as a reader sees it.
QString TextoVisivel(const QString& linha)
{
    // The text between tags is copied: from `de` up to the character before `abre - 1`, after
    // which `de` jumps to `proxima - 1`. That jump is clamped to the line's length, so an unclosed
    // tag at the end leaves nothing more to copy. `simplified` then collapses whitespace, so a
    // line made only of tags gives an empty string (EnsaiaPagina relies on this).
    QString visivel;
    int de = 0;
    for (const TagLida& t : TagsDoTexto(linha)) {
        visivel += QStringView(linha).mid(de, t.abre - 1 - de);
        de = std::min<int>(t.proxima - 1, int(linha.size()));
    }
    visivel += QStringView(linha).mid(de);
    return visivel.simplified();
}

// The first words of a text, cut at a word's end.
QString PrimeirasPalavras(const QString& texto)
{
    // Texts of up to 32 characters come back whole. Longer ones are cut at the last space at or
    // before index 32, or hard at 32 when there is none there (or only at index 0), and then get
    // an ellipsis. For example, "a " followed by 40 letters gives "a…".
    constexpr int maximo = 32;
    if (texto.size() <= maximo)
        return texto;
    const qsizetype espaco = texto.lastIndexOf(u' ', maximo);
    return texto.left(espaco > 0 ? espaco : maximo) + QStringLiteral("…");
}

// The tag as the book writes it.
QString Escrita(const TagLida& t)
{
    // Rebuilt as "<", name, operator, value. The ">" is added only when the tag was closed, so
    // messages quote an unclosed tag exactly as typed.
    QString s = QLatin1Char('<') + t.nome;
    if (!t.oper.isNull())
        s += t.oper;
    return s + t.valor + (t.fechada ? QStringLiteral(">") : QString());
}

// Each template takes the missing page as %1. The empty string is returned only for a type outside
// these five cases.
QString ErroDeCaminho(Caminho::Tipo tipo)
{
    switch (tipo) {
    case Caminho::Tipo::Escolha: return QStringLiteral("a escolha leva à página %1, que não existe");
    case Caminho::Tipo::Luta: return QStringLiteral("a luta vencida leva à página %1, que não existe");
    case Caminho::Tipo::Morte: return QStringLiteral("a luta perdida leva à página de morte %1, que não existe");
    case Caminho::Tipo::Teste: return QStringLiteral("o teste de dado leva à página %1, que não existe");
    case Caminho::Tipo::Salto: return QStringLiteral("o salto aleatório leva à página %1, que não existe");
    }
    return {};
}

// WCAG's relative luminance of a colour and the contrast ratio of two: 1 (the same) to 21
// (black on white).
double Luminancia(const QColor& cor)
{
    // The sRGB channel is made linear before weighting. White gives luminance 1 and black gives 0,
    // so their ratio is (1 + 0.05) / (0 + 0.05) = 21.
    const auto canal = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(cor.red()) + 0.7152 * canal(cor.green()) + 0.0722 * canal(cor.blue());
}

double RazaoDeContraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    // The brighter colour is always on top, so the ratio is never below 1, and two equal colours
    // give exactly 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The captions are bold and at least 17 pixels high, WCAG's "large text", for which it asks a
// ratio of 3:1 (doc/bancada.md).
constexpr double ContrasteMinimo = 3.0;

// The average colour of the part of a background picture that lies behind the choices: the
// picture is stretched over the screen, so that part is the same share of its height.
QColor MediaAtrasDasEscolhas(const QImage& figura)
{
    // The strip starts at the same share of the picture's height as TopoEscolhas is of AlturaTela.
    // Multiplying before the integer division keeps rows exact. If the top were three quarters of
    // the screen, a 600-row picture would give rows 450 to 599. The copy is converted to RGB32 so
    // that each scanline can be read as QRgb values.
    const QImage faixa = figura
                             .copy(0, figura.height() * TopoEscolhas / AlturaTela, figura.width(),
                                   figura.height() - figura.height() * TopoEscolhas / AlturaTela)
                             .convertToFormat(QImage::Format_RGB32);
    qint64 soma[3] = {0, 0, 0};
    for (int y = 0; y < faixa.height(); ++y) {
        const QRgb* linha = reinterpret_cast<const QRgb*>(faixa.constScanLine(y));
        for (int x = 0; x < faixa.width(); ++x) {
            soma[0] += qRed(linha[x]);
            soma[1] += qGreen(linha[x]);
            soma[2] += qBlue(linha[x]);
        }
    }
    // The sums are 64-bit so large pictures cannot overflow. `n` is at least 1, so an empty strip
    // averages to black instead of dividing by zero.
    const qint64 n = std::max<qint64>(1, qint64(faixa.width()) * faixa.height());
    return QColor(int(soma[0] / n), int(soma[1] / n), int(soma[2] / n));
}

// What lies behind the choices' captions, as far as the page's own lines tell: a colour a "cls"
// painted there, or a background picture's average there. Unknown until a line tells.
struct FundoDasEscolhas {
    // Stays false until a "cls" or a loaded "fnd" is seen. ConfereContraste checks nothing while
    // it is false.
    bool conhecido = false;
    QColor cor;
    QString oQue;               // "a cor de fundo 101010", "a figura vale.jpg"
    // "bkg" changes this colour. Ensaia seeds it from the engine's own pen colour before the
    // opening lines run.
    uint32_t pincel = 0xFFFFFF; // the colour "cls" paints with
};

class Verificador {
public:
    // The line count is taken once here, so the text must not change while Faz runs.
    Verificador(TextoLivro& texto, const QString& dir) : texto_(texto), dir_(dir), n_(texto.NumLinhas()) {}

    // The steps depend on their order. LePaginas gathers pages, fights, pictures and "@+" markers
    // before anything uses them. Ensaia collects the characters that LigaMortes needs. LigaMortes
    // adds the death ways before VerificaCaminhos checks targets and reachability.
    // MarcaPaginasComErro reads every problem, so it runs last.
    Verificacao Faz()
    {
        if (!texto_.EhTextoPadrao())
            Aponta(std::max(n_ - 1, 0), true,
                   QStringLiteral("o livro não é um texto padrão: nenhuma das três últimas linhas é \"@FIM\""));
        v_.linhaPaginas = FimDosCabecalhos(texto_, FimDasAberturas(texto_));
        for (int i = 0; i < v_.linhaPaginas; ++i)
            VerificaTags(i, false);
        VerificaCaracteres();
        LePaginas();
        NomeiaPaginasWeb();
        Ensaia();
        LigaMortes();
        VerificaCaminhos();
        VerificaSaltosSemFim();
        VerificaFiguras();
        MarcaPaginasComErro();
        // The stable sorts order everything by line while keeping problems on the same line in the
        // order they were found.
        std::stable_sort(v_.problemas.begin(), v_.problemas.end(),
                         [](const Problema& a, const Problema& b) { return a.linha < b.linha; });
        std::stable_sort(v_.arquivos.begin(), v_.arquivos.end(),
                         [](const ArquivoNomeado& a, const ArquivoNomeado& b) { return a.linha < b.linha; });
        // v_ is moved out, so each Verificador makes one report.
        return std::move(v_);
    }

private:
    void Aponta(int linha, bool erro, const QString& mensagem)
    {
        // Duplicates are keyed by line and message. The same text on the same line is reported
        // once, while different messages on one line are all kept.
        if (!apontados_.insert({linha, mensagem}).second)
            return; // a page rehearsed and read finds some problems twice
        v_.problemas.append({linha, erro, mensagem});
    }

    // A character typed that the book's file cannot keep would be lost at the next save.
    void VerificaCaracteres()
    {
        for (int i = 0; i < n_; ++i) {
            const QString linha = texto_.LeLinha(i);
            // Only the first character on each line that Windows-1252 cannot hold is reported.
            if (const qsizetype p = ForaDeWindows1252(linha); p >= 0)
                Aponta(i, true,
                       QStringLiteral("o caractere \"%1\" não cabe no arquivo do livro (Windows-1252): troque-o por outro")
                           .arg(linha[p]));
        }
    }

    // --- Tags and the files they name -------------------------------------------------------

    void VerificaTags(int i, bool desenhada)
    {
        const QString linha = texto_.LeLinha(i);
        // `desenhada` is true for text lines, whose tags sit inside drawn text and are read with
        // TagsDoTexto. Header and tag-only lines use TagsDaLinha instead.
        for (const TagLida& t : desenhada ? TagsDoTexto(linha) : TagsDaLinha(linha)) {
            if (!t.fechada)
                Aponta(i, false, QStringLiteral("a tag %1 não é fechada com \">\"").arg(Escrita(t)));
            // Only drawn lines check for a tag that starts right where the previous one ends. The
            // bound check comes before indexing `proxima - 1`.
            if (desenhada && t.proxima <= linha.size() && linha[t.proxima - 1] == u'<')
                Aponta(i, false, QStringLiteral("a tag logo depois de %1 é desenhada como texto").arg(Escrita(t)));
            if (!TagConhecida(t.nome)) {
                Aponta(i, false, QStringLiteral("a tag %1 não existe e não faz nada").arg(Escrita(t)));
                // An unknown tag gets no further checks.
                continue;
            }
            if (t.nome == QLatin1String("aln") && !AlinhamentoDe(t.valor))
                Aponta(i, false,
                       QStringLiteral("\"%1\" não é um alinhamento (esquerda, central, direita, justifica): "
                                      "%2 não muda nada")
                           .arg(t.valor, Escrita(t)));
            // A tag is checked as at most one of these: a picture, then a sound, then a web
            // setting.
            if (LeFigura(t))
                VerificaArquivo(i, t, true);
            else if (NomeiaSom(t))
                VerificaArquivo(i, t, false);
            else if (t.nome == QLatin1String("web"))
                GuardaWeb(t);
        }
    }

    bool Existe(const QString& nome)
    {
        // Each name is looked up on disk once, relative to dir_, and the answer is cached.
        // `insert` returns an iterator to the stored bool.
        const auto achado = existe_.constFind(nome);
        if (achado != existe_.constEnd())
            return *achado;
        return *existe_.insert(nome, QFileInfo(dir_ + nome).isFile());
    }

    const ArquivoNomeado& Nomeia(int i, ArquivoNomeado::Tipo tipo, const QString& nome)
    {
        v_.arquivos.append({tipo, i, nome, Existe(nome)});
        // The returned reference points into v_.arquivos and holds only until the next append, so
        // callers read it at once.
        return v_.arquivos.back();
    }

    void VerificaArquivo(int i, const TagLida& t, bool figura)
    {
        const ArquivoNomeado& a = Nomeia(i, figura ? ArquivoNomeado::Tipo::Figura : ArquivoNomeado::Tipo::Som, t.valor);
        // Only pictures that exist are queued for VerificaFiguras. Whether they can be read is
        // known only after Ensaia fills ensaio_.
        if (!a.existe)
            Aponta(i, false, FaltaArquivo(a));
        else if (figura)
            figuras_.append({i, t.valor}); // whether it can be read is known once rehearsed
    }

    void VerificaSom(int i, const QString& nome)
    {
        const ArquivoNomeado& a = Nomeia(i, ArquivoNomeado::Tipo::Som, nome);
        if (!a.existe)
            Aponta(i, false, FaltaArquivo(a));
    }

    // The web tag sets the address and extension a marker's "@+" shows its page at.
    void GuardaWeb(const TagLida& t)
    {
        // "=" adds an address and "." adds an extension; any other operator is ignored. Both sets
        // start with the defaults (see their fields).
        if (t.oper == u'=')
            enderecosWeb_.insert(t.valor);
        else if (t.oper == u'.')
            extensoesWeb_.insert(t.valor);
    }

    // Pages may be shown in any order, so any address may meet any extension; the pages found
    // in the book's folder are its own, the others are on the web.
    void NomeiaPaginasWeb()
    {
        // Every "@+" marker is tried with every address and every extension. Only names found in
        // the folder are recorded as Html files, and missing ones are not reported. For example,
        // marker "@012", address "p" and extension "htm" give "p012.htm".
        for (const auto& [linha, numero] : marcasWeb_)
            for (const QString& endereco : enderecosWeb_)
                for (const QString& extensao : extensoesWeb_)
                    if (const QString nome = endereco + numero + u'.' + extensao; Existe(nome))
                        Nomeia(linha, ArquivoNomeado::Tipo::Html, nome);
    }

    // --- Pages, their bodies and their ways out ---------------------------------------------

    void LePaginas()
    {
        // After "@FIM" no more pages are read. Only the first marker past it is warned about,
        // quoting the end's line counted from 1.
        std::optional<int> linhaFim;
        bool avisouDepoisDoFim = false, avisouAntes = false;
        for (int i = v_.linhaPaginas; i < n_; ++i) {
            const int classe = texto_.ClasseLinha(i);
            if (linhaFim) {
                if (classe <= 999 && !avisouDepoisDoFim) {
                    avisouDepoisDoFim = true;
                    Aponta(
                        i, false,
                        QStringLiteral("o livro termina na linha %1 (\"@FIM\"): daqui em diante nada é lido").arg(*linhaFim + 1));
                }
                continue;
            }
            if (classe == TextoLivro::MarcadorFim) {
                linhaFim = i;
            } else if (classe <= 999) {
                // When a page number repeats, the first page wins. The later one gets an error and
                // its body is not read.
                const auto ja = v_.paginas.find(classe);
                if (ja != v_.paginas.end()) {
                    Aponta(i, true,
                           QStringLiteral("a página %1 já começa na linha %2: esta nunca é mostrada")
                               .arg(classe)
                               .arg(ja->second.linha + 1));
                    continue;
                }
                PaginaLivro& p = v_.paginas[classe];
                p.numero = classe;
                p.linha = i;
                LeMarcador(p);
                LeCorpo(p);
            } else if (classe == TextoLivro::OutraArroba || texto_.PrimeiroCaractere(i) == u'@') {
                Aponta(i, false,
                       QStringLiteral("\"%1\" não é um marcador de página (\"@\" e três algarismos)")
                           .arg(texto_.LeLinha(i).left(4)));
            } else if (v_.paginas.empty() && !avisouAntes && ClassificaCorpo(texto_.LeLinha(i)) != TipoCorpo::Comentario &&
                       !texto_.LeLinha(i).isEmpty()) {
                avisouAntes = true;
                Aponta(i, false, QStringLiteral("esta linha vem antes da primeira página e nunca é lida"));
            }
        }
    }

    void LeMarcador(PaginaLivro& p)
    {
        const QString marcador = texto_.LeLinha(p.linha);
        // A jump adds a Salto way on the marker line. Jumps that always happen also go into
        // saltaSempre_ for the reachability and endless-jump checks.
        if (const std::optional<Salto> salto = LeSalto(marcador)) {
            p.caminhos.append({Caminho::Tipo::Salto, salto->destino, p.linha});
            if (SaltaSempre(*salto))
                saltaSempre_[p.numero] = salto->destino;
        }
        for (const MarcaPagina& m : LeMarcas(marcador)) {
            if (m.tipo == MarcaPagina::Tipo::Som)
                VerificaSom(p.linha, m.som);
            else if (m.tipo == MarcaPagina::Tipo::MostraWeb)
                marcasWeb_.append({p.linha, marcador.mid(1, 3)});
            else if (m.tipo == MarcaPagina::Tipo::ModoMorte)
                (m.sinal == u'+' ? mortePorPersonagem_ : morteIgual_) = true;
        }
    }

    void LeCorpo(PaginaLivro& p)
    {
        // The body is read up to an end-of-page line or the first choice line. The first words
        // come from the first text line whose visible text is not empty.
        for (int i = p.linha + 1; i < n_; ++i) {
            const QString linha = texto_.LeLinha(i);
            switch (ClassificaCorpo(linha)) {
            case TipoCorpo::Comentario: break;
            case TipoCorpo::FimDePagina: return;
            case TipoCorpo::Tags: VerificaTags(i, false); break;
            case TipoCorpo::Texto:
                VerificaTags(i, true);
                if (p.inicio.isEmpty())
                    p.inicio = PrimeirasPalavras(TextoVisivel(linha));
                break;
            // LeEscolhas takes over the rest of the page.
            case TipoCorpo::Escolha: LeEscolhas(p, i); return;
            }
        }
    }

    void LeEscolhas(PaginaLivro& p, int primeira)
    {
        QList<int> destinos;
        int i = primeira;
        // The first choice line is always read. Later lines are read only while ContinuaEscolhas
        // accepts them, and never more than four.
        for (; destinos.size() < 4; ++i) {
            const QString linha = texto_.LeLinha(i);
            if (!destinos.isEmpty() && !ContinuaEscolhas(linha))
                break;
            destinos << LeEscolha(p, i, linha);
        }
        p.fim = FimDoLivro(p.numero, destinos);
        // If a fifth line would still continue the choices, it is warned about and the search for
        // stray lines is skipped.
        if (destinos.size() == 4 && ContinuaEscolhas(texto_.LeLinha(i))) {
            Aponta(i, false, QStringLiteral("só quatro escolhas são lidas: esta nunca aparece"));
            return;
        }
        // Whatever stands between the choices and the next page is never read.
        for (; i < n_; ++i) {
            const QString linha = texto_.LeLinha(i);
            if (linha.startsWith(u'@'))
                break;
            if (!linha.isEmpty() && !linha.startsWith(u'*')) {
                Aponta(i, false, QStringLiteral("esta linha vem depois das escolhas da página e nunca é lida"));
                break;
            }
        }
    }

    // One choice line: its ways out, and the choice's page or code for `FimDoLivro`.
    int LeEscolha(PaginaLivro& p, int i, const QString& linha)
    {
        // Set even for an unreadable choice, so the page is not also reported as having no exit.
        p.temEscolhas = true;
        NumerosEscolha n;
        try {
            n = LeNumerosEscolha(linha);
        } catch (const ErroRelatado& e) {
            Aponta(i, true,
                   QStringLiteral("a escolha não pode ser lida (%1): depois de \":\" vem uma página, ou três "
                                  "números separados por vírgulas")
                       .arg(e.texto()));
            // An unreadable choice adds no way. The code it returns stands in for a page in
            // FimDoLivro.
            return LutaAnonima;
        }
        const QChar tipo = linha.isEmpty() ? QChar() : linha[0];
        if (tipo == u'%') {
            p.caminhos.append({Caminho::Tipo::Luta, n.destino, i});
            // Each fight is recorded with its line so that LigaMortes can add a way to every death
            // page.
            lutas_.append({p.numero, i});
            // Opponent checks apply only with three numbers and a non-zero opponent. An opponent
            // outside 1 to 20 is an error; otherwise a strength outside 1 to 254 is a warning.
            // Only one of the two is ever reported.
            if (n.tres && n.num2 != 0 && (n.num2 < 1 || n.num2 > 20))
                Aponta(i, true, QStringLiteral("o adversário %1 não existe: os adversários vão de 1 a 20").arg(n.num2));
            else if (n.tres && n.num2 != 0 && (n.num3 < 1 || n.num3 > 254))
                Aponta(i, false, QStringLiteral("a força do adversário deve ir de 1 a 254, não %1").arg(n.num3));
            return LutaAnonima;
        }
        if (tipo == u'?') {
            if (!n.tres) {
                Aponta(i, true, QStringLiteral("o teste de dado precisa de três páginas separadas por vírgulas"));
                // A test without three pages is an error but still gets its one way, so its target
                // is checked and followed.
                p.caminhos.append({Caminho::Tipo::Teste, n.destino, i});
                return TesteDeDado;
            }
            // Repeated pages on one test line give one way each. For example, "5,5,7" adds ways to
            // 5 and 7.
            for (int destino : {n.destino, n.num2, n.num3})
                if (std::none_of(p.caminhos.begin(), p.caminhos.end(),
                                 [&](const Caminho& c) { return c.linha == i && c.destino == destino; }))
                    p.caminhos.append({Caminho::Tipo::Teste, destino, i});
            return TesteDeDado;
        }
        p.caminhos.append({Caminho::Tipo::Escolha, n.destino, i});
        return n.destino;
    }

    // --- The rehearsal: every page run by the engine, measured instead of painted -----------

    void Ensaia()
    {
        // The opening is rehearsed once on `base`, and its errors are reported on their lines.
        // Each page then starts from a copy of `base`. The starting character and the background
        // left by the header lines seed what the pages begin with.
        MundoGravador mundo;
        Jogo base(texto_, mundo);
        base.MudaDirJogo(dir_);
        base.Ensaia(ensaio_);
        EnsaiaInicio(base, [this](int linha, const ErroRelatado& e) { AvisaErroRelatado(linha, e); });
        personagens_.insert(base.estado().PersAtual);
        fundoInicial_.pincel = base.telao().corPincel;
        for (int i = 0; i < v_.linhaPaginas; ++i)
            AcompanhaFundo(TagsDaLinha(texto_.LeLinha(i)), base, fundoInicial_);
        for (auto& [numero, pagina] : v_.paginas)
            EnsaiaPagina(base, pagina);
    }

    void AvisaErroRelatado(int i, const ErroRelatado& e)
    {
        Aponta(i, true, QStringLiteral("o jogo para nesta linha com o erro \"%1\"").arg(e.texto()));
    }

    // Follows the tags of one line that change what lies behind the choices, in their order;
    // `j` has run the line, so its background picture is the line's last "fnd".
    static void AcompanhaFundo(const QList<TagLida>& tags, const Jogo& j, FundoDasEscolhas& f)
    {
        // Tags take effect in their order on the line. After a "bkg", a "cls" later on the same
        // line paints with the new colour. The "bkg" value is read with a "$" in front.
        for (const TagLida& t : tags) {
            if (t.nome == QLatin1String("bkg")) {
                // A colour that does not read is the checker's error on that line already.
                if (const auto cor = LeInteiro(QLatin1Char('$') + t.valor))
                    f.pincel = uint32_t(*cor);
            } else if (t.nome == QLatin1String("cls") && (t.oper == u'=' || t.oper == u'_')) {
                // Only "cls" with "=" or "_" fills the background with the pen colour.
                f = {true, ParaQColor(f.pincel), QStringLiteral("a cor de fundo %1").arg(CorHex(f.pincel)), f.pincel};
            } else if (t.nome == QLatin1String("fnd") && !j.buf().imagem.isNull()) {
                f = {true, MediaAtrasDasEscolhas(j.buf().imagem), QStringLiteral("a figura %1").arg(t.valor),
                     j.telao().corPincel};
            }
        }
    }

    // A warning on each choice whose caption is drawn in a colour too close to what lies behind it.
    void ConfereContraste(const Jogo& j, const FundoDasEscolhas& fundo, int primeira)
    {
        if (!fundo.conhecido)
            return;
        // Choices are walked by the same rule as LeEscolhas, numbered 1 to 4 as the engine's
        // Escolhas are. Any caption below 3:1 is warned about, naming its number for the <inkN...>
        // hint.
        for (int k = 1, i = primeira; k <= 4 && i < n_ && (k == 1 || ContinuaEscolhas(texto_.LeLinha(i))); ++k, ++i) {
            const uint32_t tinta = j.vista().Escolhas[k].fonte.cor;
            const double razao = RazaoDeContraste(ParaQColor(tinta), fundo.cor);
            if (razao < ContrasteMinimo)
                Aponta(
                    i, false,
                    QStringLiteral("a legenda desta escolha (cor %1) quase não se lê sobre %2: o contraste é %3:1, "
                                   "e o mínimo é %4:1; mude a cor com <ink%5...> ou o fundo")
                        .arg(CorHex(tinta), fundo.oQue, QString::number(razao, 'f', 1), QString::number(ContrasteMinimo, 'f', 0))
                        .arg(k));
        }
    }

    void EnsaiaPagina(const Jogo& base, const PaginaLivro& p)
    {
        // The marker's marks run first. Then each body line runs in the engine, up to the end of
        // the page or the first choice line. There, the captions are checked against the
        // background as it stands.
        Jogo j(base);
        const EstadoJogo& e = j.estado();
        j.EnsaiaMarcas(p.linha);
        bool avisouAbaixo = false;
        FundoDasEscolhas fundo = fundoInicial_;
        for (int i = p.linha + 1; i < n_; ++i) {
            const QString linha = texto_.LeLinha(i);
            const TipoCorpo tipo = ClassificaCorpo(linha);
            if (tipo == TipoCorpo::FimDePagina)
                break;
            if (tipo == TipoCorpo::Escolha) {
                ConfereContraste(j, fundo, i);
                break;
            }
            // The pen's height before the line runs.
            const int topo = e.CanetaY;
            try {
                j.EnsaiaLinhaDoCorpo(i);
            } catch (const ErroRelatado& erro) {
                AvisaErroRelatado(i, erro);
                // A line that fails is reported and skipped: its tags are not followed, and its
                // character is not recorded.
                continue;
            }
            if (tipo == TipoCorpo::Tags || tipo == TipoCorpo::Texto)
                AcompanhaFundo(tipo == TipoCorpo::Texto ? TagsDoTexto(linha) : TagsDaLinha(linha), j, fundo);
            personagens_.insert(e.PersAtual);
            // Only text lines with visible words are measured.
            if (tipo != TipoCorpo::Texto || TextoVisivel(linha).isEmpty())
                continue;
            // The line's bottom is its starting height plus the font height after the line ran.
            // Going past TopoEscolhas is warned about once per page. Going past the right edge is
            // warned about on every line that does it.
            const int fundo = topo + j.fonteTela().AlturaPixels();
            if (fundo > TopoEscolhas && !avisouAbaixo) {
                avisouAbaixo = true;
                Aponta(i, false,
                       QStringLiteral("o texto passa da área de texto: esta linha desce até y = %1, e a área vai até %2")
                           .arg(fundo)
                           .arg(TopoEscolhas));
            }
            if (e.CanetaX > LarguraTela)
                Aponta(i, false,
                       QStringLiteral("a linha passa da borda direita da tela: vai até x = %1, e a tela tem %2")
                           .arg(e.CanetaX)
                           .arg(LarguraTela));
        }
    }

    void VerificaFiguras()
    {
        // FalhaDe gives an empty string for a picture that was read well.
        for (const auto& [linha, nome] : figuras_)
            if (const QString falha = ensaio_.FalhaDe(dir_ + nome); !falha.isEmpty())
                Aponta(linha, false, QStringLiteral("a figura \"%1\" não pode ser lida: %2").arg(nome, falha));
    }

    // --- Ways between pages ------------------------------------------------------------------

    // A lost fight presents 999, or with the death-page mode "+" the current character's page.
    void LigaMortes()
    {
        QList<int> mortes;
        // 999 is used unless only the "+" mode was seen. Characters 1 to 8 give pages 900 + 10c;
        // for example, characters 2 and 5 give 920 and 950. The pages are sorted, so the ways
        // appear in page order.
        if (!mortePorPersonagem_ || morteIgual_)
            mortes << PaginaDeMortePadrao;
        if (mortePorPersonagem_)
            for (int c : personagens_)
                if (c >= 1 && c <= 8)
                    mortes << 900 + 10 * c;
        std::sort(mortes.begin(), mortes.end());
        for (const auto& [numero, linha] : lutas_)
            for (int morte : mortes)
                v_.paginas[numero].caminhos.append({Caminho::Tipo::Morte, morte, linha});
    }

    void VerificaCaminhos()
    {
        // Every way to a missing page marks its page and is reported on the way's own line.
        const auto existe = [&](int p) { return v_.paginas.count(p) > 0; };
        for (auto& [numero, p] : v_.paginas)
            for (const Caminho& c : p.caminhos)
                if (!existe(c.destino)) {
                    p.alvoFaltando = true;
                    Aponta(c.linha, true, ErroDeCaminho(c.tipo).arg(c.destino));
                }
        // Without page 0, nothing is marked reached, and no page is warned about as unreached.
        if (existe(0))
            MarcaAlcancadas();
        else
            Aponta(v_.linhaPaginas, true, QStringLiteral("o livro não tem a página 0, onde o jogo começa"));
        for (auto& [numero, p] : v_.paginas) {
            if (!p.alcancada && existe(0))
                Aponta(p.linha, false, QStringLiteral("a página %1 não é alcançada a partir da página 0").arg(numero));
            // A page with no choices and no jump that always happens is an end if it is a death
            // page, and otherwise has no exit. Pages with choices get their end flag in
            // LeEscolhas.
            if (!p.temEscolhas && !saltaSempre_.count(numero)) {
                p.fim = PaginaDeMorte(numero);
                p.semSaida = !p.fim;
                if (p.semSaida)
                    Aponta(p.linha, false,
                           QStringLiteral("a página %1 não tem saída: nenhuma escolha, e não é uma página de morte").arg(numero));
            }
        }
    }

    void MarcaAlcancadas()
    {
        // A page whose jump always happens never shows its own choices.
        QList<int> fila{0};
        v_.paginas[0].alcancada = true;
        while (!fila.isEmpty()) {
            const PaginaLivro& p = v_.paginas[fila.takeLast()];
            const bool soSalto = saltaSempre_.count(p.numero) > 0;
            for (const Caminho& c : p.caminhos) {
                if (soSalto && c.tipo != Caminho::Tipo::Salto)
                    continue;
                const auto destino = v_.paginas.find(c.destino);
                if (destino != v_.paginas.end() && !destino->second.alcancada) {
                    destino->second.alcancada = true;
                    fila << c.destino;
                }
            }
        }
    }

    // Jumps that always happen and lead round in a circle end every click into them with the
    // error report of an endless jump.
    void VerificaSaltosSemFim()
    {
        QSet<int> vistas;
        // Each chain of jumps that always happen is followed until it reaches a page without one,
        // meets a page already in this chain, or meets a page walked from an earlier start. The
        // last rule reports each circle once. For 10→20→30→20, the chain is [10, 20, 30] and p is
        // 20, so the circle reads "20 → 30 → 20" and is reported on page 20's marker.
        for (const auto& [inicio, alvo] : saltaSempre_) {
            QList<int> caminho{inicio};
            int p = alvo;
            while (saltaSempre_.count(p) && !caminho.contains(p) && !vistas.contains(p)) {
                caminho << p;
                p = saltaSempre_.at(p);
            }
            for (int q : caminho)
                vistas.insert(q);
            const qsizetype volta = caminho.indexOf(p);
            if (volta < 0)
                continue;
            QStringList ciclo;
            for (qsizetype k = volta; k < caminho.size(); ++k)
                ciclo << QString::number(caminho[k]);
            ciclo << QString::number(p);
            v_.saltosSemFim = true;
            Aponta(v_.paginas[p].linha, true,
                   QStringLiteral("os saltos aleatórios %1 sempre acontecem: o jogo para com o erro de salto sem fim")
                       .arg(ciclo.join(QStringLiteral(" → "))));
        }
    }

    void MarcaPaginasComErro()
    {
        // Each error goes to the page whose marker is the last one at or before the error's line.
        // Errors before the first marker belong to no page, and warnings never mark a page.
        std::map<int, int> porLinha; // marker line -> page
        for (const auto& [numero, p] : v_.paginas)
            porLinha[p.linha] = numero;
        for (const Problema& pr : v_.problemas) {
            auto depois = porLinha.upper_bound(pr.linha);
            if (pr.erro && depois != porLinha.begin())
                v_.paginas[std::prev(depois)->second].comErro = true;
        }
    }

    TextoLivro& texto_;
    const QString dir_;
    const int n_;
    Verificacao v_;
    // Whether each named file is in the book's folder, so that each file is checked on disk only
    // once.
    QHash<QString, bool> existe_;
    std::map<int, int> saltaSempre_;   // page -> target, for jumps that always happen
    QList<std::pair<int, int>> lutas_; // page and line of every fight choice
    QSet<int> personagens_;            // characters the book selects
    // Which death-page modes the markers use; LigaMortes reads both.
    bool mortePorPersonagem_ = false, morteIgual_ = false;
    struct FiguraNomeada {
        int linha;
        QString nome;
    };
    QList<FiguraNomeada> figuras_;
    // The default address and the engine's default extension are always tried, even when the book
    // has no "web" tags.
    std::set<QString> enderecosWeb_{EndWebPadrao}, extensoesWeb_{EstadoJogo().ExtWeb};
    QList<std::pair<int, QString>> marcasWeb_; // marker line and page number of every "@+"
    Ensaio ensaio_;                            // the pictures the rehearsal read
    FundoDasEscolhas fundoInicial_;            // behind the choices once the book's opening lines ran
    // The (line, message) pairs already reported.
    std::set<std::pair<int, QString>> apontados_;
};

} // namespace

bool Verificacao::TemErro() const
{
    // A report has an error when any problem is an error rather than a warning.
    return std::any_of(problemas.begin(), problemas.end(), [](const Problema& p) { return p.erro; });
}

Verificacao VerificaLivro(TextoLivro& texto, const QString& dirJogo)
{
    return Verificador(texto, dirJogo).Faz();
}

QString FaltaArquivo(const ArquivoNomeado& a)
{
    return (a.tipo == ArquivoNomeado::Tipo::Figura ? QStringLiteral("a figura \"%1\" não está na pasta do livro")
                                                   : QStringLiteral("o som \"%1\" não está na pasta do livro"))
        .arg(a.nome);
}

QString FormataProblema(const QString& livro, const Problema& p)
{
    // For example, a warning on line index 4 of "livro" reads "livro:5: aviso: …", with the line
    // counted from 1.
    return QStringLiteral("%1:%2: %3: %4")
        .arg(livro)
        .arg(p.linha + 1)
        .arg(p.erro ? QStringLiteral("erro") : QStringLiteral("aviso"), p.mensagem);
}

bool PaginaDeMorte(int pagina)
{
    // The pages 999 and 910, 920, …, 980, which are the same pages LigaMortes gives characters 1
    // to 8.
    return pagina == PaginaDeMortePadrao || (pagina >= 910 && pagina <= 980 && pagina % 10 == 0);
}

bool FimDoLivro(int pagina, const QList<int>& destinos)
{
    // An end when every choice leads to page 0 or back to the page itself; a page without choices
    // is never one. For page 120, choices 0 and 120 make it an end, while 0 and 121 do not.
    return !destinos.isEmpty() && std::all_of(destinos.begin(), destinos.end(), [&](int d) { return d == 0 || d == pagina; });
}
