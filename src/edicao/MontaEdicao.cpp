// The contents of a printed edition.
#include "edicao/MontaEdicao.h"
#include "bancada/Verificador.h"
#include "edicao/Dados.h"
#include "edicao/Numeracao.h"
#include "edicao/Regras.h"
#include "motor/ArquivoLivro.h"
#include "motor/EnsaioDoInicio.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/LeituraLivro.h"
#include "motor/MundoGravador.h"
#include "motor/Tags.h"
#include "motor/TextoLivro.h"
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// The gauges by index: 0 FORÇA, 1 PODER, 2 SORTE. MedidorDaTag returns the same indexes, and ASeu,
// DoSeu and OSeu index this list with them, so any index given to those helpers must be 0 to 2.
const QStringList NomesMedidores = {QStringLiteral("FORÇA"), QStringLiteral("PODER"), QStringLiteral("SORTE")};

// "à sua FORÇA", "ao seu PODER": força and sorte are feminine, poder masculine.
QString ASeu(int medidor)
{
    // Only index 1 takes the masculine form. ASeu(1) gives "ao seu PODER" and ASeu(2) gives "à sua
    // SORTE".
    return (medidor == 1 ? QStringLiteral("ao seu ") : QStringLiteral("à sua ")) + NomesMedidores[medidor];
}
// Used for "tire N ...". DoSeu(0) gives "da sua FORÇA".
QString DoSeu(int medidor)
{
    return (medidor == 1 ? QStringLiteral("do seu ") : QStringLiteral("da sua ")) + NomesMedidores[medidor];
}
// Used for "... passa a ser N" and "de agora em diante, ...". OSeu(1) gives "o seu PODER".
QString OSeu(int medidor)
{
    return (medidor == 1 ? QStringLiteral("o seu ") : QStringLiteral("a sua ")) + NomesMedidores[medidor];
}

// Maps a tag name to its gauge index, and returns -1 for any other tag. Callers test for m >= 0
// before they index with it.
int MedidorDaTag(const QString& nome)
{
    return nome == QLatin1String("frc") ? 0 : nome == QLatin1String("pdr") ? 1 : nome == QLatin1String("srt") ? 2 : -1;
}

// A whole sentence: first letter up, a full stop at the end.
QString Frase(QString texto)
{
    // An empty text gives just ".". "tire 1 da sua SORTE" becomes "Tire 1 da sua SORTE.".
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto + u'.';
}

// Every run of white space as one space, the ends kept: the text beside a tag keeps its space.
QString EspacosJuntos(QStringView texto)
{
    // True where a white-space character must be rewritten: any white space other than a plain
    // space, or a plain space that follows another space. In "a b" no index qualifies; in "a  b"
    // index 2 does.
    const auto juntar = [&](qsizetype i) { return texto[i].isSpace() && (texto[i] != u' ' || (i > 0 && texto[i - 1] == u' ')); };
    qsizetype i = 0;
    while (i < texto.size() && !juntar(i))
        ++i;
    // No rewrite needed, so the view is copied as it is, with no rebuild.
    if (i == texto.size())
        return texto.toString(); // nearly every line: nothing to join
    QString s;
    s.reserve(texto.size());
    // Rebuilds the text. Each white-space run becomes one space, and a leading run also becomes
    // one space, because s is still empty then. "\tx  y " gives " x y ".
    for (QChar c : texto)
        if (!c.isSpace())
            s += c;
        else if (s.isEmpty() || s.back() != u' ')
            s += u' ';
    return s;
}

// A choice's label as the middle of "Se quiser ..., vá para N.": tags out, spaces and the
// closing punctuation trimmed, the first letter down unless the first word is all capitals.
QString LegendaNaFrase(const QString& linha)
{
    // Each "<...>" is removed. A '<' with no '>' after it removes everything to the end, so the
    // loop always ends with no '<' left.
    QString legenda = LegendaEscolha(linha);
    for (qsizetype abre; (abre = legenda.indexOf(u'<')) >= 0;) {
        const qsizetype fecha = legenda.indexOf(u'>', abre);
        legenda.remove(abre, fecha < 0 ? legenda.size() - abre : fecha - abre + 1);
    }
    legenda = legenda.simplified();
    // Strips any run of closing marks. "abrir a porta!." becomes "abrir a porta".
    while (!legenda.isEmpty() && QStringLiteral(".!:;,").contains(legenda.back()))
        legenda.chop(1);
    const QString primeira = legenda.section(u' ', 0, 0);
    // A first word of one letter, or one written all in capitals, keeps its case. "Abrir a porta"
    // becomes "abrir a porta", while "OGRO furioso" and "A porta" stay as they are.
    if (primeira.size() > 1 && primeira != primeira.toUpper())
        legenda[0] = legenda[0].toLower();
    return legenda;
}

// Builds one edition's contents. It starts from the game as it stands after the opening and the
// header lines, then reads each section from that same starting state. uso_, nomes_, adversarios_
// and c_ accumulate over the whole book.
class Montador {
public:
    // base_ is built on mundo_, which is declared before it and so already exists. Running the
    // opening here means every section starts from the state the opening leaves.
    Montador(TextoLivro& texto, const Verificacao& v, const std::map<int, int>& secaoDe)
        : texto_(texto), v_(v), secaoDe_(secaoDe), base_(texto, mundo_)
    {
        base_.Ensaia(ensaio_);
        EnsaiaInicio(base_);
        personagem_ = base_.estado().PersAtual;
    }

    // The order of steps matters. The header has to be read before any section, so that
    // fundoDoLivro_ and iniciais_ are known. The rules and the sheet come last, because they
    // depend on uso_, nomes_ and adversarios_ as gathered from every section.
    ConteudoEdicao Faz(const InformacaoLivro& info)
    {
        c_.titulo = info.titulo;
        c_.autor = info.autor;
        c_.avisos = PaginasDeFora(v_);
        LeInicio();
        std::map<int, int> porSecao;
        // Inverts page->section so the sections are built in section order. If two pages share a
        // section number, the higher page wins. v_.paginas.at throws for a page the check does not
        // hold.
        for (const auto& [pagina, secao] : secaoDe_)
            porSecao[secao] = pagina;
        for (const auto& [secao, pagina] : porSecao)
            c_.secoes << MontaSecao(secao, v_.paginas.at(pagina));
        uso_.dano = base_.estado().Dano;
        // Death by character counts as used when any section's marker switched it on, or when the
        // opening left ModoMorte other than '='.
        uso_.morteDoPersonagem = uso_.morteDoPersonagem || base_.estado().ModoMorte != '=';
        c_.regras = EscreveRegras(uso_);
        c_.ficha = MontaFicha();
        // c_ is moved out, so Faz is meant for a single call. MontaConteudo makes a fresh Montador
        // for each call.
        return std::move(c_);
    }

private:
    // --- Before the first page: the cover, the standing background, what is left out --------

    void LeInicio()
    {
        // The lines before fimAberturas are the opening lines, and only their "abr" tags are read
        // there. Each one overwrites the last, so the final one is the cover.
        const int fimAberturas = FimDasAberturas(texto_);
        for (int i = 0; i < fimAberturas; ++i)
            for (const TagLida& t : TagsDaLinha(texto_.LeLinha(i)))
                if (t.nome == QLatin1String("abr"))
                    c_.capa = t.valor;
        // The header lines run from the end of the openings to the first page. A later "fnd" here
        // replaces an earlier one as the standing background.
        for (int i = fimAberturas; i < v_.linhaPaginas; ++i)
            for (const TagLida& t : TagsDaLinha(texto_.LeLinha(i))) {
                if (t.nome == QLatin1String("fnd"))
                    fundoDoLivro_ = t.valor;
                // A gauge given a value ('=') or a maximum ('*') in the header starts the sheet at
                // its value from the game. Otherwise the sheet shows 0.
                if (const int m = MedidorDaTag(t.nome); m >= 0 && (t.oper == u'=' || t.oper == u'*'))
                    iniciais_[m] = true;
                NotaUso(t);
                AvisaDeFora(t, QStringLiteral("nas linhas de cabeçalho"));
            }
        // The cover joins the pictures list like any other figure.
        if (!c_.capa.isEmpty())
            NomeiaFigura(c_.capa);
    }

    // Keeps each picture name once, in the order it is first met.
    void NomeiaFigura(const QString& nome)
    {
        if (!c_.figuras.contains(nome))
            c_.figuras << nome;
    }

    // Sounds, pauses and in-page web pages have no place on paper.
    void AvisaDeFora(const TagLida& t, const QString& onde)
    {
        // A tag DescricaoDe does not know gets no warning.
        const DescricaoTag* d = DescricaoDe(t.nome);
        if (!d)
            return;
        if (d->tipo == TipoTag::Som && NomeiaSom(t))
            c_.avisos << QStringLiteral("o som \"%1\" %2 fica de fora").arg(t.valor, onde);
        else if (d->tipo == TipoTag::Web)
            c_.avisos << QStringLiteral("a página web (<web%1%2>) %3 fica de fora").arg(t.oper).arg(t.valor, onde);
        else if (d->tipo == TipoTag::Pausa)
            c_.avisos << QStringLiteral("a pausa (<slp%1%2>) %3 fica de fora").arg(t.oper).arg(t.valor, onde);
    }

    // Records which gauges and help rules the book uses. It also tracks characters: "prs" with '%'
    // or '*' and a value from 1 to 8 selects a character, and "prs" with '#' names the character
    // selected last. This makes the order of the tags matter.
    void NotaUso(const TagLida& t)
    {
        const int m = MedidorDaTag(t.nome);
        if (m >= 0)
            uso_.medidores[m] = true;
        if (m == 1 && t.oper == u'~')
            uso_.ajudaPoder = true;
        if (m == 2 && t.oper == u'~')
            uso_.ajudaSorte = true;
        if (t.nome != QLatin1String("prs"))
            return;
        bool ok = false;
        const int n = t.valor.toInt(&ok);
        if ((t.oper == u'%' || t.oper == u'*') && ok && n >= 1 && n <= 8)
            personagem_ = n;
        else if (t.oper == u'#' && !t.valor.isEmpty())
            nomes_[personagem_] = t.valor;
    }

    // --- One section ---------------------------------------------------------------------------

    struct Estado {
        // The reading state of one section. MontaSecao resets it from base_ every time, so styles,
        // alignment, the opponent's name, damage and death mode never carry over from one section
        // to the next.
        bool negrito = false, italico = false;
        Alinhamento alinha = Alinhamento::Esquerda;
        // An "aln" tag takes effect only at the next drawn line, whether it stood in a drawn line
        // or in a tags line.
        std::optional<Alinhamento> proxima; // set inside a drawn line, for the lines after it
        QString nomeOgro;
        // Blows' damage in this section. It starts from the game's value and is changed by "pts"
        // tags. Fights show it only when it is not 1.
        int dano = 1;
        bool mortePorPersonagem = false;
    };

    // Gives text like "na seção 7 (página 120)", used in warnings.
    QString Onde() const { return QStringLiteral("na seção %1 (página %2)").arg(secao_.numero).arg(secao_.pagina); }

    // A piece whose text is the section number and whose target is that section. secaoDe_.at
    // throws std::out_of_range for a page that has no section.
    Trecho Link(int pagina) const { return {QString::number(secaoDe_.at(pagina)), false, false, secaoDe_.at(pagina)}; }

    // A page whose jump always happens prints only "Vá para N.", and the rest of the page is not
    // read. Otherwise any dice table comes first, then the marker's marks, then the body.
    Secao MontaSecao(int numero, const PaginaLivro& p)
    {
        secao_ = Secao{numero, p.numero, {}};
        e_ = Estado{};
        e_.negrito = base_.fonteTela().negrito;
        e_.italico = base_.fonteTela().italico;
        e_.alinha = base_.estado().Alinha;
        e_.nomeOgro = base_.vista().NomeOgro.texto;
        e_.dano = base_.estado().Dano;
        e_.mortePorPersonagem = base_.estado().ModoMorte != '=';
        // The character selection also restarts from the game for each section, while the names in
        // nomes_ are kept.
        personagem_ = base_.estado().PersAtual;
        const QString marcador = texto_.LeLinha(p.linha);
        const std::optional<Salto> salto = LeSalto(marcador);
        if (salto && SaltaSempre(*salto)) {
            uso_.saltos = true;
            Instrucao({Trecho{QStringLiteral("Vá para ")}, Link(salto->destino), Trecho{QStringLiteral(".")}});
            return std::move(secao_);
        }
        if (salto)
            TabelaDoSalto(*salto);
        MarcasDoMarcador(marcador);
        LeCorpo(p);
        return std::move(secao_);
    }

    void TabelaDoSalto(const Salto& s)
    {
        // Asks, for each roll r, where the page goes: s.destino when Salta jumps, -1 when the
        // reader stays. An empty table means no roll jumps.
        const TabelaDado tabela = TabelaDeSorteio(s.n, [&](int r) { return Salta(s, r) ? s.destino : -1; });
        if (tabela.linhas.isEmpty())
            return; // the jump never happens
        uso_.saltos = true;
        uso_.doisDados = uso_.doisDados || tabela.doisDados;
        if (tabela.aproximada)
            c_.avisos << QStringLiteral("o salto aleatório %1 sorteia entre %2 números: com dois dados a chance fica aproximada")
                             .arg(Onde())
                             .arg(s.n);
        Bloco b;
        b.tipo = Bloco::Tipo::Dados;
        b.trechos = {Trecho{tabela.pedido + QStringLiteral(" antes de ler esta seção:")}};
        // Each row says to roll again, to keep reading (a negative destination), or to go to the
        // linked section.
        for (const auto& [faces, destino] : tabela.linhas)
            b.linhas << LinhaDado{faces, destino == TabelaDado::RolaDeNovo ? QList<Trecho>{{QStringLiteral("role de novo")}}
                                         : destino < 0 ? QList<Trecho>{{QStringLiteral("continue a ler aqui")}}
                                                       : QList<Trecho>{{QStringLiteral("vá para ")}, Link(destino)}};
        secao_.blocos << b;
    }

    // A '+' death-mode mark sets death by character for this section, and any other sign clears
    // it. Gauge marks become "Some 1 à sua FORÇA." style instructions. Web and sound marks only
    // add warnings.
    void MarcasDoMarcador(const QString& marcador)
    {
        for (const MarcaPagina& m : ::LeMarcas(marcador)) {
            switch (m.tipo) {
            case MarcaPagina::Tipo::ModoMorte:
                e_.mortePorPersonagem = m.sinal == u'+';
                uso_.morteDoPersonagem = uso_.morteDoPersonagem || e_.mortePorPersonagem;
                break;
            case MarcaPagina::Tipo::Medidor:
                uso_.medidores[m.medidor] = true;
                Instrucao({Trecho{Frase((m.sinal == u'+' ? QStringLiteral("some 1 ") + ASeu(m.medidor)
                                                         : QStringLiteral("tire 1 ") + DoSeu(m.medidor)))}});
                break;
            case MarcaPagina::Tipo::MostraWeb: c_.avisos << QStringLiteral("a página web %1 fica de fora").arg(Onde()); break;
            case MarcaPagina::Tipo::EscondeWeb: break;
            case MarcaPagina::Tipo::Som: c_.avisos << QStringLiteral("o som \"%1\" %2 fica de fora").arg(m.som, Onde()); break;
            }
        }
    }

    // Reads from the line after the marker up to the end of the page or up to the choices. Choices
    // end the section, since LeEscolhas reads them and nothing follows. An empty drawn line ends a
    // paragraph.
    void LeCorpo(const PaginaLivro& p)
    {
        for (int i = p.linha + 1; i < texto_.NumLinhas(); ++i) {
            const QString linha = texto_.LeLinha(i);
            switch (ClassificaCorpo(linha)) {
            case TipoCorpo::Comentario: break;
            case TipoCorpo::FimDePagina: FechaParagrafo(); return;
            case TipoCorpo::Tags:
                for (const TagLida& t : TagsDaLinha(linha))
                    AplicaTag(t);
                break;
            case TipoCorpo::Texto:
                if (linha.isEmpty())
                    FechaParagrafo();
                else
                    LinhaDeTexto(linha);
                break;
            case TipoCorpo::Escolha:
                FechaParagrafo();
                LeEscolhas(p, i);
                return;
            }
        }
        FechaParagrafo();
    }

    // A drawn line: its prose between its tags, each tag carried out where it stands.
    void LinhaDeTexto(const QString& linha)
    {
        // A pending alignment applies from this line on.
        if (e_.proxima) {
            e_.alinha = *e_.proxima;
            e_.proxima.reset();
        }
        // A paragraph block holds one alignment, so a change closes it before this line joins.
        if (!paragrafo_.trechos.isEmpty() && paragrafo_.alinhamento != e_.alinha)
            FechaParagrafo();
        paragrafo_.alinhamento = e_.alinha;
        // Centred and right-aligned lines keep their line breaks. Left-aligned lines flow into the
        // paragraph joined by a space.
        const bool quebra = e_.alinha == Alinhamento::Centro || e_.alinha == Alinhamento::Direita;
        bool primeiro = true;
        int de = 0;
        // Only the first non-empty piece of this line gets a separator, and only when the
        // paragraph already holds text.
        const auto poe = [&](QStringView texto) {
            const QString s = EspacosJuntos(texto);
            if (s.isEmpty())
                return;
            if (primeiro && !paragrafo_.trechos.isEmpty())
                paragrafo_.trechos << Trecho{quebra ? QStringLiteral("\n") : QStringLiteral(" ")};
            primeiro = false;
            paragrafo_.trechos << Trecho{s, e_.negrito, e_.italico};
        };
        QList<TagLida> pendentes;
        for (const TagLida& t : TagsDoTexto(linha)) {
            // Puts in the prose from `de` up to the tag, then moves `de` past the tag, held within
            // the line's length so the last mid stays in range.
            poe(QStringView(linha).mid(de, t.abre - 1 - de));
            de = std::min<int>(t.proxima - 1, int(linha.size()));
            // Style tags take effect in place, so the prose after them carries the new style. The
            // others wait until all the line's prose is in, so their blocks follow the line's
            // text.
            if (!Estilo(t))
                pendentes << t;
        }
        poe(QStringView(linha).mid(de));
        for (const TagLida& t : pendentes)
            AplicaTag(t);
    }

    // Bold, italic and alignment; false for any other tag.
    bool Estilo(const TagLida& t)
    {
        // '+' turns the style on and '-' turns it off. Any other operator changes nothing, but the
        // tag still counts as a style tag and is consumed.
        if (t.nome == QLatin1String("bld") || t.nome == QLatin1String("itl")) {
            bool& estilo = t.nome == QLatin1String("bld") ? e_.negrito : e_.italico;
            if (t.oper == u'+' || t.oper == u'-')
                estilo = t.oper == u'+';
            return true;
        }
        // An "aln" tag is consumed even when AlinhamentoDe cannot read its value. In that case the
        // alignment stays as it was.
        if (t.nome == QLatin1String("aln")) {
            if (const std::optional<Alinhamento> a = AlinhamentoDe(t.valor))
                e_.proxima = *a;
            return true;
        }
        return false;
    }

    // Style tags return before NotaUso runs, so they never count as usage.
    void AplicaTag(const TagLida& t)
    {
        if (Estilo(t))
            return;
        NotaUso(t);
        AvisaDeFora(t, Onde());
        // A picture closes the open paragraph and stands as its own block.
        if (t.nome == QLatin1String("fnd") || t.nome == QLatin1String("abr")) {
            if (t.nome == QLatin1String("fnd") && t.valor == fundoDoLivro_)
                return; // the book's standing background would stand in every section
            FechaParagrafo();
            Bloco b;
            b.tipo = Bloco::Tipo::Figura;
            b.figura = t.valor;
            secao_.blocos << b;
            NomeiaFigura(t.valor);
        } else if (t.nome == QLatin1String("dfn")) {
            // Names the opponent in this section's later fights.
            e_.nomeOgro = t.valor;
        } else if (const QString instrucao = InstrucaoDaTag(t); !instrucao.isEmpty()) {
            Instrucao({Trecho{instrucao}});
        }
    }

    // Turns a tag into a reader's instruction, or into an empty string when it has none. "<frc-2>"
    // gives "Tire 2 da sua FORÇA." and "<pdr*12>" gives "O seu PODER máximo passa a ser 12.".
    QString InstrucaoDaTag(const TagLida& t)
    {
        bool ok = false;
        const int n = t.valor.toInt(&ok);
        const int m = MedidorDaTag(t.nome);
        if (m >= 0) {
            // The help rules exist only for PODER and SORTE (m > 0). A FORÇA tag with '~' or '!'
            // falls through to the numeric cases.
            if (t.oper == u'~' && m > 0)
                return Frase(QStringLiteral("de agora em diante, %1 ajuda nos dados").arg(OSeu(m)));
            if (t.oper == u'!' && m > 0)
                return Frase(QStringLiteral("de agora em diante, %1 não ajuda mais nos dados").arg(OSeu(m)));
            if (!ok)
                return {};
            if (t.oper == u'+')
                return Frase(QStringLiteral("some %1 %2").arg(n).arg(ASeu(m)));
            if (t.oper == u'-')
                return Frase(QStringLiteral("tire %1 %2").arg(n).arg(DoSeu(m)));
            if (t.oper == u'=')
                return Frase(QStringLiteral("%1 passa a ser %2").arg(OSeu(m)).arg(n));
            if (t.oper == u'*')
                return Frase(QStringLiteral("%1 máxim%2 passa a ser %3").arg(OSeu(m), m == 1 ? u"o" : u"a").arg(n));
            return {};
        }
        if (t.nome == QLatin1String("pts") && ok) {
            // Has a side effect: later fights in this section show the new damage.
            e_.dano = n;
            return Frase(QStringLiteral("de agora em diante, cada golpe tira %1 de FORÇA").arg(n));
        }
        if (t.nome == QLatin1String("prs") && ok && n >= 1 && n <= 8 && (t.oper == u'%' || t.oper == u'*'))
            return Frase(QStringLiteral("passe à ficha do personagem %1").arg(n));
        if (t.nome == QLatin1String("prs") && t.oper == u'#' && !t.valor.isEmpty())
            return Frase(QStringLiteral("este personagem se chama %1").arg(t.valor));
        return {};
    }

    // Closes the paragraph first so the instruction follows the prose before it. The loop works on
    // copies, so bolding leaves the caller's list unchanged.
    void Instrucao(const QList<Trecho>& trechos)
    {
        FechaParagrafo();
        Bloco b;
        for (Trecho t : trechos) {
            t.negrito = true;
            b.trechos << t;
        }
        secao_.blocos << b;
    }

    // An empty paragraph adds no block. The paragraph is reset in every case.
    void FechaParagrafo()
    {
        if (!paragrafo_.trechos.isEmpty())
            secao_.blocos << paragrafo_;
        paragrafo_ = Bloco{};
    }

    // --- The choices ---------------------------------------------------------------------------

    void LeEscolhas(const PaginaLivro& p, int primeira)
    {
        // Reads at most four choice lines. The first, at `primeira`, is always taken, and the
        // later ones only while ContinuaEscolhas accepts them. A line skipped for an error still
        // counts toward the four.
        for (int i = primeira, k = 0; k < 4; ++i, ++k) {
            const QString linha = texto_.LeLinha(i);
            if (k > 0 && !ContinuaEscolhas(linha))
                break;
            NumerosEscolha n;
            try {
                n = LeNumerosEscolha(linha);
            } catch (const ErroRelatado&) {
                continue; // the checker refuses such a book before it gets here
            }
            // The first character picks the kind: '%' a fight, '?' a test, anything else a plain
            // choice.
            const QChar tipo = linha.isEmpty() ? QChar() : linha[0];
            if (tipo == u'%')
                Luta(p, i, linha, n);
            else if (tipo == u'?')
                Teste(linha, n);
            else
                Escolha(linha, n.destino);
        }
    }

    QList<Trecho> SeQuiser(const QString& linha) const
    {
        const QString legenda = LegendaNaFrase(linha);
        // Always exactly one piece, empty when there is no label. Escolha and Luta read element 0
        // to decide the capital letter.
        return {Trecho{legenda.isEmpty() ? QString() : QStringLiteral("Se quiser %1, ").arg(legenda)}};
    }

    void Escolha(const QString& linha, int destino)
    {
        Bloco b;
        b.trechos = SeQuiser(linha);
        // Gives "Se quiser abrir a porta, vá para 37." or, with no label, "Vá para 37.".
        b.trechos << Trecho{b.trechos[0].texto.isEmpty() ? QStringLiteral("Vá para ") : QStringLiteral("vá para ")}
                  << Link(destino) << Trecho{QStringLiteral(".")};
        secao_.blocos << b;
    }

    void Luta(const PaginaLivro& p, int linha, const QString& texto, const NumerosEscolha& n)
    {
        uso_.lutas = true;
        // A fight with three numbers and a second number from 1 to 20 is a numbered opponent: num2
        // is its number and num3 its strength. It is entered on the sheet, and a later fight with
        // the same number overwrites its strength.
        const bool numerado = n.tres && n.num2 >= 1 && n.num2 <= 20;
        Bloco ogro;
        ogro.tipo = Bloco::Tipo::Adversario;
        ogro.trechos << Trecho{e_.nomeOgro, true};
        if (numerado) {
            ogro.trechos
                << Trecho{QStringLiteral("\n")}
                << Trecho{QStringLiteral("FORÇA %1 (adversário nº %2: anote na ficha o que ele perder)").arg(n.num3).arg(n.num2)};
            adversarios_[n.num2] = n.num3;
        } else {
            ogro.trechos << Trecho{QStringLiteral("\n")} << Trecho{QStringLiteral("Cai no primeiro golpe que você acertar")};
        }
        if (e_.dano != 1)
            ogro.trechos << Trecho{QStringLiteral("\n")} << Trecho{QStringLiteral("Cada golpe tira %1 de FORÇA").arg(e_.dano)};
        secao_.blocos << ogro;
        Bloco b;
        b.trechos = SeQuiser(texto);
        if (b.trechos[0].texto.isEmpty())
            b.trechos[0].texto = QStringLiteral("Lute. ");
        else
            b.trechos[0].texto += QStringLiteral("lute. ");
        if (numerado)
            b.trechos << Trecho{QStringLiteral("Se já venceu o adversário nº %1, esta luta não acontece. ").arg(n.num2)};
        b.trechos << Trecho{QStringLiteral("Se vencer, vá para ")} << Link(n.destino) << Trecho{QStringLiteral(". ")};
        QList<int> mortes;
        // The death targets are the checker's death paths from this very line that lead to a
        // numbered page. One target gives one link; several give one link per character, each with
        // its name.
        for (const Caminho& c : p.caminhos)
            if (c.tipo == Caminho::Tipo::Morte && c.linha == linha && secaoDe_.count(c.destino))
                mortes << c.destino;
        if (mortes.size() == 1) {
            b.trechos << Trecho{QStringLiteral("Se a sua FORÇA chegar a 0, vá para ")} << Link(mortes[0])
                      << Trecho{QStringLiteral(".")};
        } else if (!mortes.isEmpty()) {
            b.trechos << Trecho{QStringLiteral("Se a sua FORÇA chegar a 0, vá para a seção de morte do seu personagem:")};
            for (int k = 0; k < mortes.size(); ++k)
                b.trechos << Trecho{k == 0 ? QStringLiteral(" ") : QStringLiteral("; ")}
                          << Trecho{NomeDaMorte(mortes[k]) + QStringLiteral(", ")} << Link(mortes[k]);
            b.trechos << Trecho{QStringLiteral(".")};
        }
        secao_.blocos << b;
    }

    QString NomeDaMorte(int pagina) const
    {
        // Page 999 is everyone else. Any other page gives its character by (pagina - 900) / 10 in
        // integer division, so 930 and 935 both give 3, shown by name if the book named it or as
        // "personagem 3".
        if (pagina == 999)
            return QStringLiteral("os demais");
        const int n = (pagina - 900) / 10;
        const auto nome = nomes_.find(n);
        return nome == nomes_.end() ? QStringLiteral("personagem %1").arg(n) : nome->second;
    }

    void Teste(const QString& linha, const NumerosEscolha& n)
    {
        uso_.testes = true;
        const int destinos[3] = {n.destino, n.num2, n.num3};
        // A test has three outcomes, destino, num2 and num3, for rolls 0, 1 and 2.
        const TabelaDado tabela = TabelaDeSorteio(3, [&](int r) { return destinos[r]; });
        Bloco b;
        b.tipo = Bloco::Tipo::Dados;
        const QString legenda = LegendaNaFrase(linha);
        // With a label the text reads "Se quiser X, " followed by the request; without one it
        // reads "Teste: " followed by it. The first letter is then raised to a capital.
        b.trechos << Trecho{(legenda.isEmpty() ? QString() : QStringLiteral("Se quiser %1, ").arg(legenda)) +
                            (legenda.isEmpty() ? QStringLiteral("Teste: ") : QString()) + tabela.pedido.toLower() + u':'};
        b.trechos[0].texto[0] = b.trechos[0].texto[0].toUpper();
        for (const auto& [faces, destino] : tabela.linhas)
            b.linhas << LinhaDado{faces, {Trecho{QStringLiteral("vá para ")}, Link(destino)}};
        secao_.blocos << b;
    }

    // --- The adventure sheet -------------------------------------------------------------------

    Ficha MontaFicha() const
    {
        // Each gauge the book uses is listed, and FORÇA also when there is any fight. The
        // characters and opponents come out in ascending number, the order of their maps.
        Ficha f;
        const Medidor* medidores[3] = {&base_.vista().Forca, &base_.vista().Poder, &base_.vista().Sorte};
        for (int m = 0; m < 3; ++m)
            if (uso_.medidores[m] || (m == 0 && uso_.lutas))
                f.valores << Ficha::Valor{NomesMedidores[m], iniciais_[m] ? medidores[m]->valor : 0};
        for (const auto& [n, nome] : nomes_)
            f.personagens << QStringLiteral("%1. %2").arg(n).arg(nome);
        for (const auto& [numero, forca] : adversarios_)
            f.adversarios << Ficha::Adversario{numero, forca};
        return f;
    }

    TextoLivro& texto_;
    const Verificacao& v_;
    const std::map<int, int>& secaoDe_;
    // Declared before base_, which is built on it.
    MundoGravador mundo_;
    Ensaio ensaio_;
    Jogo base_; // the game as the opening and header lines leave it
    // The contents as built so far, moved out by Faz.
    ConteudoEdicao c_;
    // Usage gathered from the opening state, the header and every section, which decides the rules
    // text and the sheet.
    UsoDoLivro uso_;
    // The last "fnd" in the header. A section's "fnd" with the same value adds no figure.
    QString fundoDoLivro_;
    bool iniciais_[3] = {false, false, false}; // the header lines set the gauge: its value starts the sheet
    std::map<int, int> adversarios_;           // numbered opponents and their first strength
    int personagem_ = 1;                       // the character the tags read so far select
    std::map<int, QString> nomes_;             // the characters the book names
    // The section being built, its reading state and its open paragraph. The paragraph is flushed
    // into secao_.blocos by FechaParagrafo.
    Secao secao_;
    Estado e_;
    Bloco paragrafo_;
};

} // namespace

// Joins the pieces' texts with no separator.
QString TextoDe(const QList<Trecho>& trechos)
{
    QString s;
    for (const Trecho& t : trechos)
        s += t.texto;
    return s;
}

QString NomeDaSecao(int numero)
{
    return QString::number(numero);
}

InformacaoLivro LeInformacao(const QByteArray& htm)
{
    // Decodes as UTF-8 only when the bytes contain "charset=utf-8" in one of these two spellings,
    // and as Windows-1252 otherwise.
    const QString html = htm.contains("charset=utf-8") || htm.contains("charset=UTF-8") ? QString::fromUtf8(htm)
                                                                                        : DeWindows1252(htm);
    QTextDocument documento;
    documento.setHtml(html);
    InformacaoLivro info;
    info.titulo = documento.metaInformation(QTextDocument::DocumentTitle).simplified();
    // Matched on the raw HTML. It needs name before content, with either kind of quote around each
    // value.
    static const QRegularExpression autor(
        QStringLiteral("<meta\\s+name\\s*=\\s*[\"']author[\"']\\s+content\\s*=\\s*[\"']([^\"']*)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = autor.match(html); m.hasMatch()) {
        // Parsing the captured value as HTML turns entities into characters, so "&amp;" becomes
        // "&".
        QTextDocument nome;
        nome.setHtml(m.captured(1));
        info.autor = nome.toPlainText().simplified();
    }
    return info;
}

// Only reachable pages, in ascending page number. Each page's targets are reachable, existing
// pages, each kept once in the order its paths give. A page with no such target still gets an
// empty list.
GrafoSecoes GrafoDoLivro(const Verificacao& v)
{
    GrafoSecoes g;
    for (const auto& [numero, p] : v.paginas) {
        if (!p.alcancada)
            continue;
        g.paginas << numero;
        QList<int>& destinos = g.destinos[numero];
        for (const Caminho& c : p.caminhos)
            if (v.paginas.count(c.destino) && v.paginas.at(c.destino).alcancada && !destinos.contains(c.destino))
                destinos << c.destino;
    }
    return g;
}

// One warning per page that is not reachable, in page order.
QStringList PaginasDeFora(const Verificacao& v)
{
    QStringList avisos;
    for (const auto& [numero, p] : v.paginas)
        if (!p.alcancada)
            avisos << QStringLiteral("a página %1 não é alcançada a partir da página 0: fica fora da edição").arg(numero);
    return avisos;
}

// The constructor runs the opening before Faz reads any section.
ConteudoEdicao MontaConteudo(TextoLivro& texto, const Verificacao& v, const std::map<int, int>& secaoDe,
                             const InformacaoLivro& info)
{
    return Montador(texto, v, secaoDe).Faz(info);
}
