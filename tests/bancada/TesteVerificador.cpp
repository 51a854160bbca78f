// The book checker: one small book per problem, and the sample adventure's pages and ways.
#include "bancada/Verificador.h"
#include "motor/FixtureLivro.h"
#include "motor/LeituraLivro.h"
#include "motor/Tags.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixture_livro::Livro;

namespace {

// A clean book around page 0's body: header, page 0, the death page 999, the end marker.
// Line 1 is the header, line 2 the marker of page 0, and page 0's body starts at line 3.
QStringList Montado(const QStringList& pagina0, const QStringList& outras = {}, const QString& marcador = QStringLiteral("@000"))
{
    // The header sets the tags every book shares. The marker is a parameter so a case can add a
    // jump or a sound to page 0, such as "@000 rnd=2,0,8" or "@000 #falta".
    QStringList l{QStringLiteral("/*<aln=e><ndf=arial><sze=14>"), marcador};
    l << pagina0 << QString() << outras;
    // Page 999 is where "/Fim :999" leads, and its choice back to 0 gives it a way out. "@FIM" as
    // the last line makes the book a standard text.
    l << QStringLiteral("@999") << QStringLiteral("Fim.") << QStringLiteral("/Voltar :0") << QString() << QStringLiteral("@FIM");
    return l;
}

// Page 0's body with no problem: one line of text and a choice to 999.
const QStringList Limpa{QStringLiteral("Texto."), QStringLiteral("/Fim :999")};

QStringList Com(const QStringList& antes, const QStringList& depois = {})
{
    return antes + Limpa + depois;
}

QStringList Linhas(int n, const QString& linha)
{
    return QStringList(n, linha);
}

// A checker case gives the book, the 1-based line where its single problem must fall, whether that
// problem is an error rather than a warning, and the expected message.
struct Caso {
    const char* nome;
    QStringList livro;
    int linha; // from 1
    bool erro;
    QString mensagem;
    bool prefixo = false; // the message only begins so
};

// A folder with a damaged picture and a sound, for the books' file names.
class Pasta {
public:
    // quebrada.jpg exists but its bytes are no JPEG, so the checker finds it but cannot read it.
    // ok.wav only has to exist.
    Pasta()
    {
        QFile quebrada(dir_.filePath(QStringLiteral("quebrada.jpg")));
        quebrada.open(QIODevice::WriteOnly);
        quebrada.write("isto nao e um jpeg");
        QFile som(dir_.filePath(QStringLiteral("ok.wav")));
        som.open(QIODevice::WriteOnly);
        som.write("RIFF");
    }
    // The folder with a trailing native separator, to which the file names a book gives are
    // joined.
    QString Caminho() const { return dir_.path() + QDir::separator(); }

private:
    QTemporaryDir dir_;
};

// The lines are wrapped in a fixture book and checked against pasta, the folder where the files
// the book names are looked up.
Verificacao Verifica(const QStringList& linhas, const QString& pasta)
{
    Livro l(linhas);
    return VerificaLivro(l.texto, pasta);
}

} // namespace

TEST(Verificador, ListaOsArquivosQueOLivroNomeiaLinhaALinha)
{
    Pasta pasta;
    // An empty w/000.htm is created so that this name counts as existing.
    QDir(pasta.Caminho()).mkdir(QStringLiteral("w"));
    QFile pagina(pasta.Caminho() + QStringLiteral("w/000.htm"));
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.close();
    const Verificacao v = Verifica(
        Montado(Com({QStringLiteral("/*<fnd=quebrada.jpg><som=falta.wav><dfs1ok.wav><prs=p.bmp><web=w/><web.htm>")}), {},
                QStringLiteral("@000 @+ #ok")),
        pasta.Caminho());
    // Each named file becomes "line type name status", with a 1-based line, so the whole list is
    // checked in one assertion.
    QStringList arquivos;
    for (const ArquivoNomeado& a : v.arquivos)
        arquivos << QStringLiteral("%1 %2 %3 %4")
                        .arg(a.linha + 1)
                        .arg(int(a.tipo))
                        .arg(a.nome)
                        .arg(a.existe ? QStringLiteral("existe") : QStringLiteral("falta"));
    // Figura 0, Som 1, Html 2; a page at an address outside the folder is not the book's.
    EXPECT_EQ(arquivos, (QStringList{"2 1 ok.wav existe", "2 2 w/000.htm existe", "3 0 quebrada.jpg existe",
                                     "3 1 falta.wav falta", "3 1 ok.wav existe", "3 0 p.bmp falta"}));
}

TEST(Verificador, LivroLimpoNaoTemProblemas)
{
    Pasta pasta;
    const Verificacao v = Verifica(Montado(Com({QStringLiteral("/*<som=ok.wav>")})), pasta.Caminho());
    // value(0) yields a default Problema on an empty list, so the failure message can be built
    // without indexing past the end.
    EXPECT_TRUE(v.problemas.isEmpty()) << qPrintable(v.problemas.value(0).mensagem);
}

TEST(Verificador, CadaProblemaNaSuaLinha)
{
    // %1 is filled in each case with the integer parser's own error text.
    const QString adv = QStringLiteral("a escolha não pode ser lida (%1): depois de \":\" vem uma página, ou três "
                                       "números separados por vírgulas");
    const Caso casos[] = {
        // Errors
        {"nao padrao",
         {"@000", "Texto.", "/Fim :0"},
         3,
         true,
         "o livro não é um texto padrão: nenhuma das três últimas linhas é \"@FIM\""},
        {"escolha sem pagina", Montado(Com({}, {"/Ir :5"})), 5, true, "a escolha leva à página 5, que não existe"},
        {"luta vencida sem pagina", Montado(Com({}, {"%Lutar :6"})), 5, true, "a luta vencida leva à página 6, que não existe"},
        {"morte sem pagina",
         {"/*<aln=e>", "@000", "Texto.", "%Lutar :1", "", "@001", "Venceu.", "/De novo :0", "", "@FIM"},
         4,
         true,
         "a luta perdida leva à página de morte 999, que não existe"},
        {"teste sem pagina", Montado(Com({}, {"?Sorte :999,0,7"})), 5, true, "o teste de dado leva à página 7, que não existe"},
        {"salto sem pagina", Montado(Limpa, {}, "@000 rnd=2,0,8"), 2, true, "o salto aleatório leva à página 8, que não existe"},
        {"pagina duplicada", Montado(Limpa, {"@000", "De novo.", "/Fim :999", ""}), 6, true,
         "a página 0 já começa na linha 2: esta nunca é mostrada"},
        {"tamanho que para o jogo", Montado({"Texto <sze=abc>grande.", "/Fim :999"}), 3, true,
         "o jogo para nesta linha com o erro \"'abc' is not a valid integer value\""},
        {"cor que para o jogo", Montado(Com({"/*<ink=xyz>"})), 3, true,
         "o jogo para nesta linha com o erro \"'$xyz' is not a valid integer value\""},
        {"escolha ilegivel", Montado(Com({}, {"/Ir :12 ,5,7"})), 5, true, adv.arg("'12 ' is not a valid integer value")},
        {"adversario fora de 1 a 20", Montado(Com({}, {"%Lutar :999,21,5"})), 5, true,
         "o adversário 21 não existe: os adversários vão de 1 a 20"},
        {"teste com um numero", Montado(Com({}, {"?Sorte :999"})), 5, true,
         "o teste de dado precisa de três páginas separadas por vírgulas"},
        {"saltos sem fim", Montado(Com({}, {"/Ir :5"}), {"@005 rnd=1,0,6", "x", "/v :0", "", "@006 rnd=1,0,5", "y", "/v :0", ""}),
         7, true, "os saltos aleatórios 5 → 6 → 5 sempre acontecem: o jogo para com o erro de salto sem fim"},
        {"sem pagina 0", {"@001", "x", "/v :1", "", "@FIM"}, 1, true, "o livro não tem a página 0, onde o jogo começa"},
        {"caractere fora do arquivo", Montado(Com({"Siga → em frente."})), 3, true,
         "o caractere \"→\" não cabe no arquivo do livro (Windows-1252): troque-o por outro"},
        // Warnings
        {"inalcancavel", Montado(Limpa, {"@005", "Perdida.", "/Volta :0", ""}), 6, false,
         "a página 5 não é alcançada a partir da página 0"},
        {"sem saida", Montado(Com({}, {"/Beco :5"}), {"@005", "Beco.", ""}), 7, false,
         "a página 5 não tem saída: nenhuma escolha, e não é uma página de morte"},
        {"figura que falta", Montado(Com({"/*<fnd=falta.jpg>"})), 3, false, "a figura \"falta.jpg\" não está na pasta do livro"},
        {"figura que nao se le", Montado(Com({"/*<fnd=quebrada.jpg>"})), 3, false,
         "a figura \"quebrada.jpg\" não pode ser lida: ", true},
        {"som que falta", Montado(Com({"/*<som=falta.wav>"})), 3, false, "o som \"falta.wav\" não está na pasta do livro"},
        {"som do marcador que falta", Montado(Limpa, {}, "@000 #falta"), 2, false,
         "o som \"falta.wav\" não está na pasta do livro"},
        {"tag aberta", Montado(Com({"/*<itl+"})), 3, false, "a tag <itl+ não é fechada com \">\""},
        {"texto abaixo da area", Montado(Linhas(20, "Linha.") + QStringList{"/Fim :999"}), 20, false,
         "o texto passa da área de texto: esta linha desce até y = 352, e a área vai até 345"},
        {"texto alem da borda", Montado(Com({QString(120, u'm')})), 3, false,
         "a linha passa da borda direita da tela: vai até x = ", true},
        {"tag desconhecida", Montado(Com({"Texto <xyz=1> aqui."})), 3, false, "a tag <xyz=1> não existe e não faz nada"},
        {"tag depois de tag", Montado(Com({"<itl+><bld+>Texto."})), 3, false,
         "a tag logo depois de <itl+> é desenhada como texto"},
        {"alinhamento desconhecido", Montado(Com({"/*<aln=Central>"})), 3, false,
         "\"Central\" não é um alinhamento (esquerda, central, direita, justifica): <aln=Central> não muda nada"},
        {"cinco escolhas", Montado(Com({}, {"/a :999", "/b :999", "/c :999", "/d :999"})), 8, false,
         "só quatro escolhas são lidas: esta nunca aparece"},
        {"linha depois das escolhas", Montado(Com({}, {"", "/Outra :999"})), 6, false,
         "esta linha vem depois das escolhas da página e nunca é lida"},
        {"marcador estranho", Montado(Limpa, {"@12", ""}), 6, false,
         "\"@12\" não é um marcador de página (\"@\" e três algarismos)"},
        {"antes da primeira pagina",
         {"/*<aln=e>", "Solta", "@000", "x", "/v :0", "", "@FIM"},
         2,
         false,
         "esta linha vem antes da primeira página e nunca é lida"},
        {"depois do fim",
         {"@000", "x", "/v :0", "", "@FIM", "@001", "y", "/v :0", "@FIM"},
         6,
         false,
         "o livro termina na linha 5 (\"@FIM\"): daqui em diante nada é lido"},
        {"forca do adversario", Montado(Com({}, {"%Lutar :999,3,300"})), 5, false,
         "a força do adversário deve ir de 1 a 254, não 300"},
    };
    // One folder serves every case, since the checker only reads it.
    Pasta pasta;
    for (const Caso& c : casos) {
        const Verificacao v = Verifica(c.livro, pasta.Caminho());
        // Exactly one problem is expected per case. Streaming the first message explains an
        // unexpected one when it fails.
        ASSERT_EQ(v.problemas.size(), 1) << c.nome << ": "
                                         << qPrintable(v.problemas.isEmpty() ? QString() : v.problemas[0].mensagem);
        const Problema& p = v.problemas[0];
        // Problema.linha counts from 0 and Caso.linha from 1.
        EXPECT_EQ(p.linha + 1, c.linha) << c.nome;
        EXPECT_EQ(p.erro, c.erro) << c.nome;
        // TemErro must match the single problem's kind, so a warning alone never makes the book
        // count as having an error.
        EXPECT_EQ(v.TemErro(), c.erro) << c.nome;
        // Prefixes are for messages that end in text not fixed by the case: the image reader's
        // reason, or a computed x.
        if (c.prefixo)
            EXPECT_TRUE(p.mensagem.startsWith(c.mensagem)) << c.nome << ": " << qPrintable(p.mensagem);
        else
            EXPECT_EQ(p.mensagem, c.mensagem) << c.nome;
    }
}

TEST(Verificador, FormatoDeEditoresETerminais)
{
    EXPECT_EQ(FormataProblema(QStringLiteral("livros/a.txt"), {4, true, QStringLiteral("algo")}),
              QStringLiteral("livros/a.txt:5: erro: algo"));
    EXPECT_EQ(FormataProblema(QStringLiteral("a.txt"), {0, false, QStringLiteral("outro")}),
              QStringLiteral("a.txt:1: aviso: outro"));
}

// The bundled sample must have no problem, 27 pages all reachable, and ends only on 20, 920 and
// 999.
TEST(Verificador, AventuraDeExemploSemProblemasComSeusCaminhos)
{
    const QString pasta = QStringLiteral(QUELAR_FIXTURES "/../assets/exemplos/caverna/");
    QTextDocument documento;
    ASSERT_TRUE(CarregaLivro(pasta + QStringLiteral("caverna.txt"), documento));
    TextoLivro texto(&documento);
    const Verificacao v = VerificaLivro(texto, pasta);
    EXPECT_TRUE(v.problemas.isEmpty()) << qPrintable(v.problemas.value(0).mensagem);
    ASSERT_EQ(v.paginas.size(), 27u);
    for (const auto& [numero, p] : v.paginas) {
        EXPECT_TRUE(p.alcancada) << numero;
        EXPECT_EQ(p.fim, numero == 20 || numero == 920 || numero == 999) << numero;
    }
    EXPECT_EQ(v.paginas.at(0).inicio, QStringLiteral("A Gruta do Eco"));

    // Each way out of a page is rendered as "type:destination" in the checker's order, and c
    // builds the expected entries in the same form.
    auto caminhos = [&](int pagina) {
        QStringList s;
        for (const Caminho& c : v.paginas.at(pagina).caminhos)
            s << QStringLiteral("%1:%2").arg(int(c.tipo)).arg(c.destino);
        return s.join(u' ');
    };
    using T = Caminho::Tipo;
    auto c = [](T tipo, int destino) { return QStringLiteral("%1:%2").arg(int(tipo)).arg(destino); };
    // Page 3's random jump to 5 is listed before its two choices.
    EXPECT_EQ(caminhos(3), QStringList({c(T::Salto, 5), c(T::Escolha, 7), c(T::Escolha, 8)}).join(u' '));
    EXPECT_EQ(caminhos(11), QStringList({c(T::Teste, 12), c(T::Teste, 13), c(T::Teste, 14), c(T::Escolha, 8)}).join(u' '));
    // Tomé dies on 910 and Lia on 920: the book sets the death-page mode "+" and has both characters.
    EXPECT_EQ(caminhos(16), QStringList({c(T::Luta, 21), c(T::Escolha, 12), c(T::Morte, 910), c(T::Morte, 920)}).join(u' '));
}

// Of the pages tried, 999, 910, 950 and 980 count as death pages, while 900, 990, 915 and 0 do
// not.
TEST(Verificador, PaginasDeMorteEFinsDoLivro)
{
    for (int p : {999, 910, 950, 980})
        EXPECT_TRUE(PaginaDeMorte(p)) << p;
    for (int p : {900, 990, 915, 0})
        EXPECT_FALSE(PaginaDeMorte(p)) << p;
    // These cases separate the ways lists that FimDoLivro accepts, {20} for page 20 and {0, 0} for
    // 920, from none, {0, LutaAnonima} and {0, 6}, which it rejects.
    EXPECT_TRUE(FimDoLivro(20, {20}));
    EXPECT_TRUE(FimDoLivro(920, {0, 0}));
    EXPECT_FALSE(FimDoLivro(5, {}));
    EXPECT_FALSE(FimDoLivro(5, {0, LutaAnonima}));
    EXPECT_FALSE(FimDoLivro(5, {0, 6}));
}

// This is a brute-force check. For each operator, n and v, SaltaSempre must equal Salta being true
// for every draw r from 0 to max(n − 1, 0), so n = 0 tries only r = 0.
TEST(Verificador, SaltoSempreQuandoTodoSorteioSalta)
{
    // The engine draws from 0 to N - 1, or takes 0 when N is 0.
    for (QChar op : {u'=', u'>', u'<', u'#', u'x'})
        for (int n = 0; n <= 4; ++n)
            for (int v = -1; v <= 4; ++v) {
                // The destination is fixed at 7, since only op, n and v are varied here.
                const Salto s{op, n, v, 7};
                bool todos = true;
                for (int r = 0; r <= std::max(n - 1, 0); ++r)
                    todos = todos && Salta(s, r);
                EXPECT_EQ(SaltaSempre(s), todos) << char(op.unicode()) << n << "," << v;
            }
    // The text after "rnd" parses as operator '<', n 3, v 1 and destination 25.
    const std::optional<Salto> s = LeSalto(QStringLiteral("@010 rnd<3,1,25"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->op, u'<');
    EXPECT_EQ(s->n, 3);
    EXPECT_EQ(s->v, 1);
    EXPECT_EQ(s->destino, 25);
}

TEST(Verificador, TagsDeUmaLinhaInteiraEDeUmaLinhaDesenhada)
{
    auto lista = [](const QList<TagLida>& tags) {
        QStringList s;
        for (const TagLida& t : tags)
            s << QStringLiteral("%1|%2|%3|%4-%5%6")
                     .arg(t.nome, t.oper.isNull() ? QStringLiteral("·") : QString(t.oper), t.valor)
                     .arg(t.abre)
                     .arg(t.proxima)
                     .arg(t.fechada ? "" : " aberta");
        return s.join(QStringLiteral(", "));
    };
    const struct {
        QString linha;
        bool desenhada;
        QString tags;
    } casos[] = {
        {"/*<aln=esquerda><sze=14>  ", false, "aln|=|esquerda|3-17, sze|=|14|17-25"},
        {"/*xyz<cls>a>b", false, "cls|>|a|6-13"},
        {"/*<som=a.wav", false, "som|=|a.wa|3-13 aberta"},
        // Drawn: the character after a tag is text, so a second tag right after it is drawn.
        {"<itl+><bld+>x<itl->", true, "itl|+||1-7, itl|-||14-20"},
        {"fim <", true, ""},
        {"<ab", true, "ab|·||1-7 aberta"},
    };
    // Command lines go through TagsDaLinha and drawn lines through TagsDoTexto. In a drawn line
    // the character after a tag is text, so "<bld+>" right after "<itl+>" is not listed.
    for (const auto& c : casos)
        EXPECT_EQ(lista(c.desenhada ? TagsDoTexto(c.linha) : TagsDaLinha(c.linha)), c.tags) << qPrintable(c.linha);
}

// A choice's caption too close in colour to what lies behind it is a warning on its line: the
// colour a "cls" painted there, or a background picture's average behind the choices.
TEST(Verificador, ContrasteDasLegendasComOFundo)
{
    // This folder holds noite.bmp, the background picture that the picture cases name with fnd.
    QTemporaryDir pasta;
    // Light above the choices, dark behind them: only the lower part counts.
    QImage figura(64, 85, QImage::Format_RGB32);
    figura.fill(QColor(240, 240, 240));
    for (int y = 69; y < 85; ++y)
        for (int x = 0; x < 64; ++x)
            figura.setPixel(x, y, qRgb(20, 20, 30));
    ASSERT_TRUE(figura.save(pasta.filePath(QStringLiteral("noite.bmp")), "BMP"));
    // %1 says what lies behind the caption and %2 gives the computed contrast, which is checked
    // against a minimum of 3:1.
    const QString aviso = QStringLiteral("a legenda desta escolha (cor 800000) quase não se lê sobre %1: o contraste é %2:1, "
                                         "e o mínimo é 3:1; mude a cor com <ink1...> ou o fundo");
    const struct {
        const char* nome;
        QStringList antes; // page 0's lines before its text
        QString mensagem;  // the warning on its choice; empty: none
    } casos[] = {
        {"tinta escura no fundo escuro", {"/*<bkg=101010><cls=>"}, aviso.arg("a cor de fundo 101010", "1.2")},
        {"tinta clara no fundo escuro", {"/*<bkg=101010><cls=><ink1C0F0FF>"}, {}},
        {"tinta escura no fundo claro", {"/*<bkg=C0F0FF><cls=>"}, {}},
        {"so a faixa das escolhas", {"/*<bkg=C0F0FF><cls=><bkg=101010><cls_>"}, aviso.arg("a cor de fundo 101010", "1.2")},
        {"so a parte do texto", {"/*<bkg=101010><cls->"}, {}},
        {"tinta escura na figura escura", {"/*<fnd=noite.bmp>"}, aviso.arg("a figura noite.bmp", "1.1")},
        {"tinta clara na figura escura", {"/*<fnd=noite.bmp><ink1C0F0FF>"}, {}},
    };
    for (const auto& c : casos) {
        // The trailing '/' lets the book's "noite.bmp" join onto the folder path.
        const Verificacao v = Verifica(Montado(Com(c.antes)), pasta.path() + u'/');
        QStringList avisos;
        for (const Problema& p : v.problemas)
            avisos << QStringLiteral("%1: %2").arg(p.linha + 1).arg(p.mensagem);
        const QStringList esperados = c.mensagem.isEmpty()
                                          ? QStringList()
                                          : QStringList{QStringLiteral("%1: %2").arg(4 + c.antes.size()).arg(c.mensagem)};
        // The whole list is compared, so any other problem on the book also fails the case.
        EXPECT_EQ(avisos, esperados) << c.nome;
    }
}
