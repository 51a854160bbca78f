// The members file: what `htpasswd -B` writes is read and checked; any other kind of entry, or
// a hostile line, refuses the whole file, naming the line.
#include "publicacao/Membros.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Made by `htpasswd -B -b -C 5`: leitor / quelar, maria.josé / senha com espaço.
const QString Fixture = QStringLiteral(QUELAR_FIXTURES "/publicacao/membros.htpasswd");

QByteArray LeFixture()
{
    // A fixture that can't be read gives empty bytes, so the tests fail on its contents rather
    // than crashing.
    QFile f(Fixture);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture's first hash, of "quelar".
QByteArray HashDeQuelar()
{
    // Takes everything after the first ':' of the first line, e.g. "leitor:$2y$05$…" gives
    // "$2y$05$…". Other cases edit this hash in place: the 4-byte prefix, or the two cost digits
    // at offsets 4 and 5.
    const QByteArray primeira = LeFixture().split('\n').value(0);
    return primeira.mid(primeira.indexOf(':') + 1);
}

struct CasoSenha {
    const char* login;
    const char* senha;
    bool confere;
};

class MembrosSenha : public ::testing::TestWithParam<CasoSenha> {};

TEST_P(MembrosSenha, ConfereSoOLoginESenhaCertos)
{
    const Membros m = LeArquivoDeMembros(Fixture);
    ASSERT_TRUE(m.recusa.isEmpty()) << m.recusa.toStdString();
    // Logins and passwords match byte for byte: case counts, a trailing space counts, and one
    // member's password fails for another member.
    EXPECT_EQ(m.Confere(GetParam().login, GetParam().senha), GetParam().confere);
}

INSTANTIATE_TEST_SUITE_P(Membros, MembrosSenha,
                         ::testing::Values(CasoSenha{"leitor", "quelar", true}, CasoSenha{"maria.josé", "senha com espaço", true},
                                           CasoSenha{"leitor", "Quelar", false}, CasoSenha{"leitor", "quelar ", false},
                                           CasoSenha{"leitor", "", false}, CasoSenha{"maria.josé", "quelar", false},
                                           CasoSenha{"Leitor", "quelar", false}, CasoSenha{"ninguem", "quelar", false},
                                           CasoSenha{"", "quelar", false}));

TEST(Membros, SenhaComNulNaoConfereComOPrefixo)
{
    const Membros m = LeArquivoDeMembros(Fixture);
    // The view is 8 bytes long, NUL and 'x' included. If the check stopped at the NUL it would
    // match "quelar", and this test forbids that.
    EXPECT_FALSE(m.Confere("leitor", QByteArrayView("quelar\0x", 8)));
}

struct CasoArquivo {
    const char* nome;
    QByteArray texto;
    // Line numbers count from 1, and comment and blank lines are counted too.
    int linhaRecusada;  // 0: accepted
    const char* trecho; // what the refusal says
};

class MembrosArquivo : public ::testing::TestWithParam<CasoArquivo> {};

TEST_P(MembrosArquivo, AceitaSoBcrypt)
{
    const CasoArquivo& c = GetParam();
    const Membros m = LeMembros(c.texto);
    if (c.linhaRecusada == 0) {
        EXPECT_TRUE(m.recusa.isEmpty()) << m.recusa.toStdString();
        EXPECT_TRUE(m.Confere("leitor", "quelar"));
        return;
    }
    // Any bad line refuses the whole file: no member is kept, not even those on good lines.
    EXPECT_TRUE(m.hashes.empty());
    EXPECT_TRUE(m.recusa.contains(QStringLiteral("linha %1:").arg(c.linhaRecusada))) << m.recusa.toStdString();
    EXPECT_TRUE(m.recusa.contains(QString::fromUtf8(c.trecho))) << m.recusa.toStdString();
}

QByteArray ComPrefixo(const char* prefixo)
{
    // Swaps the "$2y$" prefix that htpasswd writes for another, keeping the cost, salt and hash.
    return "leitor:" + HashDeQuelar().replace(0, 4, prefixo);
}

std::vector<CasoArquivo> CasosArquivo()
{
    // From here on, cost 05 is accepted while 03 and 32 are not. Chopping one character, or adding
    // one, breaks the fixed length. Offset 20 falls in the salt and hash, where '!' is outside the
    // alphabet.
    const QByteArray bom = "leitor:" + HashDeQuelar();
    return {
        {"htpasswd", LeFixture(), 0, ""},
        {"crlf", bom + "\r\nmaria:" + HashDeQuelar() + "\r\n", 0, ""},
        {"comentarioEBrancos", "# membros\n\n   \n" + bom + "\n", 0, ""},
        {"prefixo2b", ComPrefixo("$2b$"), 0, ""},
        {"prefixo2a", ComPrefixo("$2a$"), 0, ""},
        {"textoPuro", bom + "\nx:y\n", 2, "texto puro"},
        {"sha", "# c\nsha:{SHA}lcsL/Sl3x2EpjZYk5LTUxyo5l0o=\n" + bom, 2, "SHA-1"},
        {"md5", "apr:$apr1$v0SXBtXd$K9YfRaLEz1TDdCA/GOALd.\n", 1, "MD5"},
        {"cryptAntigo", "cr:8q/qcLj..mgds\n", 1, "texto puro ou crypt"},
        {"sha512", "s:$6$abc$def\n", 1, "crypt"},
        {"bcryptCortado", bom.chopped(1), 1, "bcrypt malformado"},
        {"bcryptComprido", bom + "x", 1, "bcrypt malformado"},
        {"prefixo2x", ComPrefixo("$2x$"), 1, "bcrypt malformado"},
        {"custoAlto", "leitor:" + HashDeQuelar().replace(4, 2, "32"), 1, "bcrypt malformado"},
        {"custoBaixo", "leitor:" + HashDeQuelar().replace(4, 2, "03"), 1, "bcrypt malformado"},
        {"foraDoAlfabeto", "leitor:" + HashDeQuelar().replace(20, 1, "!"), 1, "bcrypt malformado"},
        {"semDoisPontos", bom + "\nleitor\n", 2, "\":\""},
        {"loginVazio", ":" + HashDeQuelar(), 1, "login"},
        {"loginComControle", "lei\ttor:" + HashDeQuelar(), 1, "login"},
        {"loginRepetido", bom + "\n" + bom, 2, "mais de uma vez"},
        {"hashVazio", "leitor:\n", 1, "texto puro"},
    };
}

// Each case's nome names the test, so a failure points at its case.
INSTANTIATE_TEST_SUITE_P(Membros, MembrosArquivo, ::testing::ValuesIn(CasosArquivo()),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(Membros, ArquivoSemMembrosERecusado)
{
    // Comments and blank lines alone, or no text at all, leave no members, and that is a refusal.
    EXPECT_FALSE(LeMembros("# ninguém\n\n").recusa.isEmpty());
    EXPECT_FALSE(LeMembros("").recusa.isEmpty());
}

// An unknown login is checked against the costliest hash, wherever it stands in the file, so it
// takes as long as the slowest member's wrong password.
TEST(Membros, DesconhecidoConfereContraOHashMaisCaro)
{
    const QByteArray caro = HashDeQuelar().replace(4, 2, "12");
    // Costs 05, 12 and 07: the costliest stands in the middle, so neither the first nor the last
    // line wins by position.
    const Membros m = LeMembros("leitor:" + HashDeQuelar() + "\nrui:" + caro + "\nmaria:" + HashDeQuelar().replace(4, 2, "07"));
    ASSERT_TRUE(m.recusa.isEmpty()) << m.recusa.toStdString();
    EXPECT_EQ(m.maisCaro, caro);
}

TEST(Membros, ArquivoAusenteERecusado)
{
    const Membros m = LeArquivoDeMembros(QStringLiteral("/nao/existe/membros"));
    // The refusal names the missing path.
    EXPECT_TRUE(m.recusa.contains(QStringLiteral("/nao/existe/membros")));
}

} // namespace
