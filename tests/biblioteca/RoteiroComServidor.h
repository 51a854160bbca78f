// The play tool run while this process's event loop serves its requests (a loopback server of
// the test's own answers it).
#pragma once
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

inline QJsonObject RodaRoteiro(const QStringList& args)
{
    QProcess p;
    QEventLoop laco;
    QObject::connect(&p, &QProcess::finished, &laco, &QEventLoop::quit);
    QTimer::singleShot(60000, &laco, &QEventLoop::quit); // a safety net only
    p.start(QStringLiteral(QUELAR_ROTEIRO), args);
    laco.exec();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
