// Books received over the chat from hostile senders: transfers that run out of time or lose
// their sender, the memory of all transfers together, books per run and per sender, and the
// folder they go to. The test gives the time.
#include "chat/RecepcaoLivros.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Incompleto(const QString& de)
{
    return QStringLiteral(">>> O jogo enviado por %1 chegou incompleto; nada foi gravado.").arg(de);
}

struct Recepcao : ::testing::Test {
    QTemporaryDir dir;
    RecepcaoLivros r{DirProg()};
    qint64 agora = 0;
    QStringList avisos;

    QString DirProg() const { return dir.path() + QLatin1Char('/'); }
    void Junta(const std::vector<QString>& novos)
    {
        for (const QString& a : novos)
            avisos << a;
    }
    void Trata(const QString& de, const QString& parte) { Junta(r.Trata(de + QLatin1Char('|') + parte, agora)); }
    // A transfer of two lines left half way.
    void Comeca(const QString& de)
    {
        Trata(de, QStringLiteral("tmj:2"));
        Trata(de, QStringLiteral("lnj:0|a"));
    }
    void Livro(const QString& de)
    {
        Trata(de, QStringLiteral("tmj:1"));
        Trata(de, QStringLiteral("lnj:0|x"));
        Trata(de, QStringLiteral("fdj:"));
    }
    bool Gravou(const QString& de) const { return avisos.last().startsWith(QStringLiteral(">>> Jogo recebido de ") + de); }
};

const QStringList Quatro = {"bia", "cid", "dani", "edu"};

} // namespace

TEST_F(Recepcao, SemLinhaPorUmMinutoATransferenciaExpira)
{
    for (const QString& de : Quatro)
        Comeca(de);
    agora = 30000;
    Trata(QStringLiteral("bia"), QStringLiteral("lnj:1|b")); // bia's line keeps hers alive
    EXPECT_EQ(avisos, QStringList());
    agora = 59999;
    Livro(QStringLiteral("eva")); // every slot is held
    EXPECT_EQ(avisos, QStringList{Incompleto("eva")});
    avisos.clear();
    agora = 60000;
    Junta(r.Expira(agora));
    EXPECT_EQ(avisos, (QStringList{Incompleto("cid"), Incompleto("dani"), Incompleto("edu")}));
    EXPECT_EQ(r.EmCurso(), 1u);
    EXPECT_EQ(r.ProximoPrazo(), 90000);
    Livro(QStringLiteral("eva"));
    EXPECT_TRUE(Gravou("eva"));
    agora = 90000;
    Trata(QStringLiteral("bia"), QStringLiteral("fdj:")); // too late
    EXPECT_EQ(avisos.last(), Incompleto("bia"));
    EXPECT_EQ(r.EmCurso(), 0u);
    EXPECT_EQ(r.ProximoPrazo(), -1);
    EXPECT_EQ(r.Memoria(), 0);
}

TEST_F(Recepcao, QuemSaiDaSalaPerdeATransferencia)
{
    const std::tuple<bool, const char*, QStringList> casos[] = {
        {true, "  2bia|*-2cid|  2ana|", {"dani", "edu"}},
        {true, "  2bia|  2cid|  2dani|  2edu", {"edu"}}, // an entry without its bar is no entry
        {true, "  1bia|  1cid|  1dani|  1edu|", {}},     // flags do not matter
        {false, "dani saiu do chat.", {"dani"}},
        {false, "danilo saiu do chat.", {}},
        {false, "bia, cid e dani saíram do chat.", {"bia", "cid", "dani"}},
        {false, "ana, bia, cid, dani, edu e mais 2 saíram do chat.", Quatro},
        {false, "edu entrou no chat.", {}},
    };
    for (const auto& [lista, texto, saem] : casos) {
        RecepcaoLivros recepcao(DirProg());
        for (const QString& de : Quatro)
            recepcao.Trata(de + QStringLiteral("|tmj:2"), 0);
        const QString dados = QString::fromUtf8(texto);
        const std::vector<QString> ditos = lista ? recepcao.FicamNaLista(dados) : recepcao.SaemPeloAviso(dados);
        QStringList esperados;
        for (const QString& de : saem)
            esperados << Incompleto(de);
        EXPECT_EQ(QStringList(ditos.begin(), ditos.end()), esperados) << texto;
        EXPECT_EQ(recepcao.EmCurso(), size_t(Quatro.size() - saem.size())) << texto;
    }
}

TEST_F(Recepcao, AMemoriaDeTodasAsTransferenciasTemTeto)
{
    r.limites.memoria = 1024 * 1024;
    for (const QString& de : Quatro)
        Trata(de, QStringLiteral("tmj:100"));
    const QString longa(60000, u'x');
    int linhas = 0;
    for (int i = 0; avisos.isEmpty() && i < 100; ++i)
        for (const QString& de : Quatro) {
            Trata(de, QStringLiteral("lnj:%1|").arg(i) + longa);
            ASSERT_LE(r.Memoria(), r.limites.memoria);
            ++linhas;
            if (!avisos.isEmpty())
                break;
        }
    // The line that would pass the cap drops its transfer at once, and its memory with it.
    EXPECT_EQ(avisos, QStringList{Incompleto(Quatro[(linhas - 1) % 4])});
    EXPECT_LT(linhas, 20);
    EXPECT_LT(r.Memoria(), r.limites.memoria - 2 * 60000);
    Livro(QStringLiteral("eva"));
    EXPECT_TRUE(Gravou("eva"));
    // A start whose slots alone would pass the cap is refused.
    Trata(QStringLiteral("fabio"), QStringLiteral("tmj:200000"));
    EXPECT_EQ(avisos.last(), Incompleto("fabio"));
}

TEST_F(Recepcao, LivrosPorExecucaoEPorRemetenteNumaPastaPropria)
{
    for (int i = 0; i < 10; ++i)
        Livro(QStringLiteral("bia"));
    const QString recusa = QStringLiteral(">>> Jogo enviado por %1 recusado: já foram recebidos 10 jogos de %1.");
    for (const QString& de : {QStringLiteral("bia"), QStringLiteral("BIA")}) {
        Trata(de, QStringLiteral("tmj:1")); // refused at the start: nothing is held
        EXPECT_EQ(avisos.last(), recusa.arg(de));
        EXPECT_EQ(r.EmCurso(), 0u);
    }
    Livro(QStringLiteral("?!"));
    EXPECT_TRUE(Gravou("?!"));
    r.limites.livros = 12;
    Livro(QStringLiteral("cid"));
    EXPECT_TRUE(Gravou("cid"));
    Livro(QStringLiteral("dani"));
    EXPECT_EQ(avisos.last(), QStringLiteral(">>> Jogo enviado por dani recusado: já foram recebidos 12 jogos."));
    // A limit reached while a transfer runs refuses it at its end.
    r.limites.livros = 13;
    Comeca(QStringLiteral("edu"));
    Livro(QStringLiteral("cid"));
    Trata(QStringLiteral("edu"), QStringLiteral("lnj:1|b"));
    Trata(QStringLiteral("edu"), QStringLiteral("fdj:"));
    EXPECT_EQ(avisos.last(), QStringLiteral(">>> Jogo enviado por edu recusado: já foram recebidos 13 jogos."));

    ASSERT_EQ(r.recebidos.size(), 13u);
    EXPECT_EQ(r.recebidos[0].pasta, DirProg() + QStringLiteral("recebidos/bia1/"));
    EXPECT_EQ(r.recebidos[9].pasta, DirProg() + QStringLiteral("recebidos/bia10/"));
    EXPECT_EQ(r.recebidos[10].pasta, DirProg() + QStringLiteral("recebidos/chat1/"));
    EXPECT_EQ(QDir(DirProg()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"recebidos"});
    EXPECT_EQ(QDir(DirProg() + QStringLiteral("recebidos")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 13);
}

TEST_F(Recepcao, UmaPastaRecebidosQueNaoPodeSerCriadaNaoGravaNada)
{
    QFile arquivo(DirProg() + QStringLiteral("recebidos"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    Livro(QStringLiteral("bia"));
    EXPECT_EQ(avisos.last(), QStringLiteral(">>> Não consegui gravar o jogo enviado por bia."));
    EXPECT_TRUE(r.recebidos.empty());
}

TEST_F(Recepcao, UmaMensagemCortadaDescartaATransferenciaDoRemetente)
{
    Comeca(QStringLiteral("bia"));
    Comeca(QStringLiteral("cid"));
    Trata(QStringLiteral("bia"), QStringLiteral("lnj:1|b")); // handled before the reader found it cut
    Junta(r.Cortada(QStringLiteral("bia|lnj:1|b")));
    EXPECT_EQ(avisos, QStringList{Incompleto("bia")});
    EXPECT_EQ(r.EmCurso(), 1u);
    // The rest of that book is stray; a cut message of no transfer in progress says nothing.
    Trata(QStringLiteral("bia"), QStringLiteral("fdj:"));
    Junta(r.Cortada(QStringLiteral("bia|fdj:")));
    Junta(r.Cortada(QStringLiteral("sem barra")));
    Junta(r.Cortada(QStringLiteral("nick-grande-demais|lnj:0|a")));
    EXPECT_EQ(avisos, QStringList{Incompleto("bia")});
    // The other transfer goes on, and the sender may send again.
    Trata(QStringLiteral("cid"), QStringLiteral("lnj:1|b"));
    Trata(QStringLiteral("cid"), QStringLiteral("fdj:"));
    EXPECT_TRUE(Gravou("cid"));
    Livro(QStringLiteral("bia"));
    EXPECT_TRUE(Gravou("bia"));
    EXPECT_EQ(r.Memoria(), 0);
}
