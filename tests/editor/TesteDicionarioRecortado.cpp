// The dictionary cut down to a book's words answers every one of them as the whole one does.
#include "editor/DicionarioRecortado.h"
#include "editor/Ortografia.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A dictionary given by its bytes, in a folder of its own, read whole.
class DicionarioEmPasta {
public:
    DicionarioEmPasta(const QByteArray& aff, const QByteArray& dic)
    {
        for (const auto& [nome, bytes] : {std::pair{QStringLiteral("d.aff"), aff}, std::pair{QStringLiteral("d.dic"), dic}}) {
            QFile f(pasta_.filePath(nome));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        ortografia_ = std::make_unique<Ortografia>(pasta_.filePath(QStringLiteral("d")));
    }
    bool Certa(const QString& palavra) const { return ortografia_->Correta(palavra); }

private:
    QTemporaryDir pasta_;
    std::unique_ptr<Ortografia> ortografia_;
};

// The words whose answers differ between the whole dictionary and its cut for them.
QStringList Divergentes(const QByteArray& aff, const QByteArray& dic, const QStringList& palavras)
{
    const std::optional<DicionarioRecortado> recorte = RecortaDicionario(aff, dic, palavras);
    if (!recorte)
        return {QStringLiteral("(não recortou)")};
    const DicionarioEmPasta inteiro(aff, dic), cortado(recorte->aff, recorte->dic);
    QStringList divergentes;
    for (const QString& p : palavras)
        if (inteiro.Certa(p) != cortado.Certa(p))
            divergentes << p;
    return divergentes;
}

const QByteArray& AffDoSistema()
{
    static const QByteArray bytes = LeArquivo(QString::fromLatin1(DicionarioPadrao) + QStringLiteral(".aff"));
    return bytes;
}

const QByteArray& DicDoSistema()
{
    static const QByteArray bytes = LeArquivo(QString::fromLatin1(DicionarioPadrao) + QStringLiteral(".dic"));
    return bytes;
}

// A small dictionary with each thing the cut must follow: prefixes and suffixes crossed, a rule
// that takes letters off, a forbidden word, a capitalised and an all-capitals stem, a stem with a
// space and one with an escaped slash, and BREAK.
const QByteArray AffPequeno = "SET UTF-8\nFLAG UTF-8\nFORBIDDENWORD !\nBREAK 2\nBREAK -\nBREAK ^'\n"
                              "PFX D Y 1\nPFX D 0 des .\n"
                              "PFX R Y 2\nPFX R 0 re [^r]\nPFX R 0 rer r\n"
                              "SFX S Y 2\nSFX S 0 s [aeiou]\nSFX S ão ões ão\n"
                              "SFX V Y 3\nSFX V ar ei ar\nSFX V ar ou ar\nSFX V ar ando ar\n"
                              "SFX M N 1\nSFX M 0 mente a\n";
const QByteArray DicPequeno = "10\ncasa/S\nmão/S\nfazer/DR\nandar/VDR\nlenta/M\nBrasil\nONU\nguarda chuva\n"
                              "meia\\/noite\nandei/!\n";

TEST(DicionarioRecortado, RespondeComoOInteiroNumDicionarioPequeno)
{
    const QStringList palavras{
        QStringLiteral("casa"),     QStringLiteral("casas"),      QStringLiteral("Casas"),      QStringLiteral("CASAS"),
        QStringLiteral("mãos"),     QStringLiteral("mões"),       QStringLiteral("desfazer"),   QStringLiteral("refazer"),
        QStringLiteral("desandou"), QStringLiteral("Desandando"), QStringLiteral("reandei"),    QStringLiteral("andei"),
        QStringLiteral("andou"),    QStringLiteral("lentamente"), QStringLiteral("LENTAMENTE"), QStringLiteral("brasil"),
        QStringLiteral("Brasil"),   QStringLiteral("BRASIL"),     QStringLiteral("onu"),        QStringLiteral("ONU"),
        QStringLiteral("casa-mão"), QStringLiteral("casa-xyz"),   QStringLiteral("'casa"),      QStringLiteral("casa."),
        QStringLiteral("guarda"),   QStringLiteral("meia/noite"), QStringLiteral("xyz"),        QStringLiteral("desdesfazer")};
    EXPECT_EQ(Divergentes(AffPequeno, DicPequeno, palavras), QStringList());
}

TEST(DicionarioRecortado, GuardaSoOQueAsPalavrasPodemPrecisar)
{
    const std::optional<DicionarioRecortado> r = RecortaDicionario(AffPequeno, DicPequeno, {QStringLiteral("casas")});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dic, QByteArray("1\ncasa/S\n"));
    // Of the plural's rules, the one that adds "s" and not the one that makes "ões".
    EXPECT_TRUE(r->aff.contains("SFX S Y 1\nSFX S 0 s [aeiou]\n")) << r->aff.constData();
    EXPECT_FALSE(r->aff.contains("SFX V")) << r->aff.constData();
    EXPECT_FALSE(r->aff.contains("PFX R")) << r->aff.constData();
    EXPECT_TRUE(r->aff.contains("BREAK -\n"));
}

// What the cut does not follow leaves the dictionary whole.
TEST(DicionarioRecortado, NaoRecortaOQueNaoSegue)
{
    const struct {
        const char* caso;
        QByteArray aff;
    } casos[] = {
        {"outra codificação", "SET ISO8859-1\nSFX S Y 1\nSFX S 0 s .\n"},
        {"sem codificação", "SFX S Y 1\nSFX S 0 s .\n"},
        {"palavras compostas", "SET UTF-8\nCOMPOUNDFLAG C\n"},
        {"bandeiras apelidadas", "SET UTF-8\nAF 1\nAF SV\n"},
        {"conversão de entrada", "SET UTF-8\nICONV 1\nICONV ’ '\n"},
        {"sufixo que continua noutro", "SET UTF-8\nSFX S Y 1\nSFX S 0 s/T .\nSFX T Y 1\nSFX T 0 x .\n"},
        {"grupo mais curto que diz", "SET UTF-8\nSFX S Y 3\nSFX S 0 s .\n"},
        {"grupo sem número", "SET UTF-8\nSFX S Y muitos\nSFX S 0 s .\n"},
    };
    for (const auto& c : casos)
        EXPECT_FALSE(RecortaDicionario(c.aff, "1\ncasa/S\n", {QStringLiteral("casas")})) << c.caso;
    const QString cortadaDemais = QStringList(20, QStringLiteral("a")).join(u'-');
    EXPECT_FALSE(RecortaDicionario(AffPequeno, DicPequeno, {cortadaDemais})) << "palavra de partes demais";
}

// Words of every kind the system's dictionary makes: stems, their plurals, adverbs, verb forms,
// prefixed forms, capitalised and all in capitals, hyphenated, and misspellings of them.
QStringList PalavrasDeToda(const QByteArray& dic)
{
    QStringList raizes;
    const QList<QByteArray> linhas = dic.split('\n');
    for (qsizetype i = 1; i < linhas.size(); i += 997)
        raizes << QString::fromUtf8(linhas[i].split('/').first().trimmed());
    QRandomGenerator gerador(7);
    QStringList palavras;
    for (const QString& r : raizes) {
        palavras << r << r + QStringLiteral("s") << r + QStringLiteral("mente") << r + QStringLiteral("ram")
                 << QStringLiteral("des") + r << QStringLiteral("re") + r.left(r.size() - 1) + QStringLiteral("ou") << r.toUpper()
                 << r.left(1).toUpper() + r.mid(1) << r + QStringLiteral("-se") << r + QStringLiteral("-xq");
        QString errada = r;
        if (errada.size() > 2)
            errada[gerador.bounded(int(errada.size()))] = QLatin1Char('q');
        palavras << errada;
    }
    palavras << QStringLiteral("Você") << QStringLiteral("d'água") << QStringLiteral("guarda-chuva") << QStringLiteral("São")
             << QStringLiteral("caminha") << QStringLiteral("herói") << QStringLiteral("Recomeçar") << QStringLiteral("xqzwv");
    return palavras;
}

TEST(DicionarioRecortado, RespondeComoOInteiroNoDicionarioDoSistema)
{
    if (AffDoSistema().isEmpty())
        GTEST_SKIP() << "sem hunspell-pt-br (scripts/setup.sh o instala)";
    const QStringList palavras = PalavrasDeToda(DicDoSistema());
    ASSERT_GT(palavras.size(), 3000);
    EXPECT_EQ(Divergentes(AffDoSistema(), DicDoSistema(), palavras), QStringList());
    // And it is a cut: a book's words need a small part of either file.
    const std::optional<DicionarioRecortado> r = RecortaDicionario(AffDoSistema(), DicDoSistema(), palavras);
    ASSERT_TRUE(r);
    EXPECT_LT(r->dic.size(), DicDoSistema().size() / 10);
    EXPECT_LT(r->aff.size(), AffDoSistema().size() / 2);
}

// A run that reads the dictionary only when it must finds the same words wrong, and still
// suggests from the whole dictionary.
TEST(DicionarioRecortado, OrtografiaSobPedidoAchaAsMesmasErradas)
{
    if (AffDoSistema().isEmpty())
        GTEST_SKIP() << "sem hunspell-pt-br (scripts/setup.sh o instala)";
    QTextDocument documento;
    PoeLinhas(documento, {QStringLiteral("@000"), QStringLiteral("O herói caminha pela estrda escura."),
                          QStringLiteral("Caminhava DEPRESSA até a casa-grande, xqzwv."), QStringLiteral("/Seguir :1"),
                          QStringLiteral("@001"), QStringLiteral("Fim.")});
    const TextoLivro texto(&documento);
    const ProsaLivro prosa = ProsaDoLivro(texto);
    const Ortografia adiantada;
    const Ortografia sobPedido(QString::fromLatin1(DicionarioPadrao), {}, Ortografia::Leitura::QuandoPrecisar);
    const QList<PalavraErrada> erradas = sobPedido.Erradas(texto, prosa);
    EXPECT_EQ(erradas, adiantada.Erradas(texto, prosa));
    ASSERT_EQ(erradas.size(), 2);
    EXPECT_EQ(erradas[0].palavra, QStringLiteral("estrda"));
    EXPECT_TRUE(sobPedido.Sugestoes(QStringLiteral("estrda")).contains(QStringLiteral("estrada")));
}

} // namespace
