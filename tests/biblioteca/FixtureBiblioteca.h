// The library on a small game, with a loopback server standing in for the library server.
#pragma once
#include "arquivos/Configuracao.h"
#include "motor/FixtureLivro.h"
#include "biblioteca/Biblioteca.h"
#include "biblioteca/ServidorTeste.h"
#include "motor/Erro.h"
#include "motor/Jogo.h"
#include "motor/MundoGravador.h"
#include "motor/TextoLivro.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <optional>

struct FixtureBiblioteca : ::testing::Test {
    QTemporaryDir dir;
    QString dirProg = dir.path() + u'/';
    ServidorTeste servidor;
    QTextDocument documento;
    TextoLivro texto{&documento};
    MundoGravador mundo;
    Jogo jogo{texto, mundo};
    Configuracao campos;
    Biblioteca b{jogo, documento, campos, dirProg};

    FixtureBiblioteca()
    {
        campos.Server = servidor.endereco();
        jogo.DirJogo = dirProg;
    }

    // Serves `corpo` at the path below the server address.
    void Serve(const QByteArray& caminho, const QByteArray& corpo) { servidor.Responde("/" + caminho, ServidorTeste::Ok(corpo)); }
    // The paths asked for, in order, without the leading "/".
    QStringList Pedidos() const
    {
        QStringList alvos;
        for (const QByteArray& p : servidor.pedidos)
            alvos << QString::fromLatin1(p.split(' ').value(1).mid(1));
        return alvos;
    }
    QByteArray Arquivo(const QString& caminho) const
    {
        QFile f(dirProg + caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
    }
    bool Existe(const QString& caminho) const { return QFileInfo::exists(dirProg + caminho); }
    // Selects catalogue item `k` (outline order) and double-clicks it.
    void BaixaItem(int k)
    {
        b.ItemSelecionado = k;
        b.BaixaLivroSelecionado();
    }
};
