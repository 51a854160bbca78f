// scripts/biblioteca.sh as the tests start it: nginx and two quelar-web processes over a copy of
// a library.
#pragma once
#include "ServidorWebTeste.h"
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

inline void CopiaPasta(const QString& origem, const QString& destino)
{
    for (QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString arquivo = it.next();
        const QString copia = destino + arquivo.mid(origem.size());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copia).absolutePath()));
        ASSERT_TRUE(QFile::copy(arquivo, copia)) << qPrintable(copia);
    }
}

// Starts the script on `porta` with `argumentos` after it, in `env`, and waits until it says nginx
// and the processes answer; `processos` gets the processes' own ports.
inline void IniciaScriptBiblioteca(QProcess& script, quint16 porta, const QStringList& argumentos, const QProcessEnvironment& env,
                                   std::vector<int>& processos)
{
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("bash"),
                 QStringList{RaizFonte + QStringLiteral("/scripts/biblioteca.sh"), QString::number(porta)} + argumentos);
    // The script says when the processes and nginx answer; the time limit is only a safety net.
    QByteArray saida;
    while (!saida.contains("Leia os livros")) {
        QSignalSpy leu(&script, &QProcess::readyReadStandardOutput);
        ASSERT_TRUE(script.bytesAvailable() > 0 || leu.wait(20000)) << "the library did not start";
        saida += script.readAllStandardOutput();
    }
    const QByteArray linha = saida.mid(saida.indexOf("Processos do leitor:"));
    for (const QByteArray& endereco : linha.left(linha.indexOf('\n')).split(' '))
        if (endereco.startsWith("127.0.0.1:"))
            processos.push_back(endereco.mid(10).toInt());
    ASSERT_EQ(processos.size(), 2u);
}
