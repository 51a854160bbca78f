// The members file as Debian's own htpasswd writes it today, not only the saved one.
#include "publicacao/Membros.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the system htpasswd tool and is true only when it ends normally, with exit code 0, within
// 30 seconds. A missing tool fails the assertion that uses it.
bool Htpasswd(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("htpasswd"), args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(MembrosHtpasswd, BcryptDoHtpasswdConfereEMd5ERecusado)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("membros"));
    // -c creates the file, -B hashes with bcrypt, -b takes the password from the arguments, and
    // the low cost of 5 keeps the hashing quick.
    ASSERT_TRUE(Htpasswd({"-c", "-B", "-b", "-C", "5", arquivo, "ana", "s3nha"}));
    ASSERT_TRUE(Htpasswd({"-B", "-b", "-C", "5", arquivo, "rui", "outra"}));
    const Membros m = LeArquivoDeMembros(arquivo);
    ASSERT_TRUE(m.recusa.isEmpty()) << m.recusa.toStdString();
    EXPECT_TRUE(m.Confere("ana", "s3nha"));
    EXPECT_TRUE(m.Confere("rui", "outra"));
    EXPECT_FALSE(m.Confere("ana", "outra"));

    ASSERT_TRUE(Htpasswd({"-m", "-b", arquivo, "md5", "x"}));
    const Membros recusado = LeArquivoDeMembros(arquivo);
    // The MD5 line added by -m is the file's third, so the refusal names "linha 3:". No hash is
    // kept, not even the two good bcrypt ones: one refused line refuses the whole file.
    EXPECT_TRUE(recusado.recusa.contains(QStringLiteral("linha 3:"))) << recusado.recusa.toStdString();
    EXPECT_TRUE(recusado.hashes.empty());
}

} // namespace
