// quelar-verifica run from a test: its exit status, its output and its errors.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct Execucao {
    int status = -1;
    QString saida, erros;
};

inline Execucao Roda(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUELAR_VERIFICA), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
