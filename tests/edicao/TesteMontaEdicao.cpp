// What a section holds, made from a small book that uses each kind of way out: the choice as a
// sentence with a link, the fight's block, the dice tables, the marks as instructions, what is
// left out; and the title and author from the information page.
#include "bancada/Verificador.h"
#include "edicao/MontaEdicao.h"
#include "edicao/Numeracao.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A book of five pages: 0, 5, 6, 7 and 999. As the expected texts below show, in the fight line
// ":6,3,7" only 6 is a page, so no line leads to page 7.
const QStringList Livro{
    QStringLiteral("/*<aln=e><ndf=arial><sze=14><pts=2>"),
    QStringLiteral("@000 $+"),
    QStringLiteral("Texto <bld+>forte<bld-> e <itl+>leve<itl->."),
    QStringLiteral("/*<som=vento.wav><frc+2><dfn=Lobo Cinzento>"),
    QStringLiteral("/Forçar a porta :5"),
    QStringLiteral("%Lutar com o lobo :6,3,7"),
    QStringLiteral("?Testar a sorte :5,6,999"),
    QString(),
    QStringLiteral("@005 rnd=3,0,6"),
    QStringLiteral("Uma sala."),
    QStringLiteral("/Voltar :0"),
    QString(),
    QStringLiteral("@006"),
    QStringLiteral("Vitória."),
    QStringLiteral("/Recomeçar :0"),
    QString(),
    QStringLiteral("@007"),
    QStringLiteral("Ninguém chega aqui."),
    QStringLiteral("/Voltar :0"),
    QString(),
    QStringLiteral("@999"),
    QStringLiteral("Fim."),
    QStringLiteral("/Recomeçar :0"),
    QString(),
    QStringLiteral("@FIM"),
};

class MontaEdicao : public testing::Test {
protected:
    void SetUp() override
    {
        // The lines go into the document that texto_ reads; a book with errors stops the test
        // here, before any numbering.
        PoeLinhas(documento_, Livro);
        const Verificacao v = VerificaLivro(texto_, dir_.path() + u'/');
        ASSERT_FALSE(v.TemErro());
        // No kept numbering and seed 7, so the sections come out the same on every run.
        n_ = Numera(GrafoDoLivro(v), {}, 7);
        c_ = MontaConteudo(texto_, v, n_.secaoDe, {QStringLiteral("O Título"), QStringLiteral("A Autora")});
    }

    // Finds the section made from a page. When there is none, it records a failure and falls back
    // to the first section so the test can go on, which needs c_.secoes not to be empty.
    const Secao& DaPagina(int pagina) const
    {
        for (const Secao& s : c_.secoes)
            if (s.pagina == pagina)
                return s;
        ADD_FAILURE() << "a página " << pagina << " não virou seção";
        return c_.secoes.first();
    }

    // at throws std::out_of_range for a page that has no section.
    QString Sec(int pagina) const { return QString::number(n_.secaoDe.at(pagina)); }

    QTemporaryDir dir_;
    // documento_ is declared before texto_, which holds its address, so it is built first and
    // destroyed last.
    QTextDocument documento_;
    TextoLivro texto_{&documento_};
    Numeracao n_;
    ConteudoEdicao c_;
};

TEST_F(MontaEdicao, EscolhaViraFraseComLink)
{
    const Secao& s = DaPagina(0);
    EXPECT_EQ(s.numero, 1);
    const auto escolha = std::find_if(s.blocos.begin(), s.blocos.end(), [](const Bloco& b) {
        return TextoDe(b.trechos).startsWith(QStringLiteral("Se quiser forçar"));
    });
    ASSERT_NE(escolha, s.blocos.end());
    EXPECT_EQ(TextoDe(escolha->trechos), QStringLiteral("Se quiser forçar a porta, vá para %1.").arg(Sec(5)));
    // The third run carries the target section, the link a reader follows.
    EXPECT_EQ(escolha->trechos[2].secao, n_.secaoDe.at(5));
}

TEST_F(MontaEdicao, LutaDizOAdversarioEOndeIr)
{
    const Secao& s = DaPagina(0);
    const auto ogro = std::find_if(s.blocos.begin(), s.blocos.end(),
                                   [](const Bloco& b) { return b.tipo == Bloco::Tipo::Adversario; });
    ASSERT_NE(ogro, s.blocos.end());
    // The expected text ties the numbers of ":6,3,7" to the fight: 6 is the page on a win, 3 the
    // adversary's number and 7 its FORÇA; the name comes from the header line.
    EXPECT_EQ(TextoDe(ogro->trechos), QStringLiteral("Lobo Cinzento\nFORÇA 7 (adversário nº 3: anote na ficha o que ele perder)\n"
                                                     "Cada golpe tira 2 de FORÇA"));
    // The outcomes are in the block right after the adversary's; std::next assumes that block is
    // not the last.
    const QString luta = TextoDe(std::next(ogro)->trechos);
    EXPECT_TRUE(luta.contains(QStringLiteral("Se vencer, vá para %1.").arg(Sec(6)))) << luta.toStdString();
    EXPECT_TRUE(luta.contains(QStringLiteral("Se a sua FORÇA chegar a 0, vá para %1.").arg(Sec(999)))) << luta.toStdString();
    ASSERT_EQ(c_.ficha.adversarios.size(), 1);
    EXPECT_EQ(c_.ficha.adversarios[0].numero, 3);
}

TEST_F(MontaEdicao, TesteESaltoViramTabelasDeDado)
{
    const auto tabela = [](const Secao& s) {
        QStringList linhas;
        for (const Bloco& b : s.blocos)
            for (const LinhaDado& l : b.linhas)
                linhas << l.faces + u' ' + TextoDe(l.efeito);
        return linhas;
    };
    // Faces use en dashes; three draws on one die take two faces each.
    EXPECT_EQ(tabela(DaPagina(0)), (QStringList{QStringLiteral("1–2 vá para ") + Sec(5), QStringLiteral("3–4 vá para ") + Sec(6),
                                                QStringLiteral("5–6 vá para ") + Sec(999)}));
    // Page 5's draw has one way out in three; the faces that stay read on in the same section.
    EXPECT_EQ(tabela(DaPagina(5)),
              (QStringList{QStringLiteral("1–2 vá para ") + Sec(6), QStringLiteral("3–6 continue a ler aqui")}));
}

TEST_F(MontaEdicao, MarcasETagsViramInstrucoes)
{
    QStringList instrucoes;
    for (const Bloco& b : DaPagina(0).blocos)
        if (b.tipo == Bloco::Tipo::Paragrafo && !b.trechos.isEmpty() && b.trechos[0].negrito)
            instrucoes << TextoDe(b.trechos);
    // Instructions are the paragraphs that start with a bold run, in page order.
    EXPECT_EQ(instrucoes, (QStringList{QStringLiteral("Some 1 à sua SORTE."), QStringLiteral("Some 2 à sua FORÇA.")}));
}

TEST_F(MontaEdicao, NegritoEItalicoDoTexto)
{
    // Assumes the text line's paragraph is the second block, its runs split as "Texto ", "forte",
    // " e ", "leve" and ".".
    const Bloco& b = DaPagina(0).blocos[1];
    ASSERT_EQ(b.trechos.size(), 5);
    EXPECT_EQ(b.trechos[1].texto, QStringLiteral("forte"));
    EXPECT_TRUE(b.trechos[1].negrito);
    EXPECT_TRUE(b.trechos[3].italico);
    EXPECT_FALSE(b.trechos[2].negrito || b.trechos[2].italico);
}

TEST_F(MontaEdicao, AvisaOQueFicaDeFora)
{
    EXPECT_TRUE(c_.avisos.contains(QStringLiteral("a página 7 não é alcançada a partir da página 0: fica fora da edição")));
    EXPECT_TRUE(c_.avisos.contains(QStringLiteral("o som \"vento.wav\" na seção 1 (página 0) fica de fora")));
    // Page 7 gets no number, so the edition has four sections, one for each page that is reached.
    EXPECT_FALSE(n_.secaoDe.count(7));
    EXPECT_EQ(c_.secoes.size(), 4);
}

TEST(InformacaoDoLivro, TituloEAutorDaPagina)
{
    // The page declares windows-1252, the author holds an escaped ampersand, and the title holds a
    // line break.
    const InformacaoLivro i = LeInformacao(QByteArrayLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<meta name=\"author\" content=\"Jo\xe3o &amp; Ana\"><title>A Gruta\n do Eco</title></head><body></body></html>"));
    // The line break and the spaces after it fold into a single space.
    EXPECT_EQ(i.titulo, QStringLiteral("A Gruta do Eco"));
    EXPECT_EQ(i.autor, QStringLiteral("João & Ana"));
    // Bytes with no page markup leave the title empty.
    EXPECT_EQ(LeInformacao("nada").titulo, QString());
}

} // namespace
