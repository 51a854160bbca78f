// The library on a small game, with a loopback server standing in for the library server.
#pragma once
#include "arquivos/Configuracao.h"
#include "biblioteca/Biblioteca.h"
#include "biblioteca/EsperaRede.h"
#include "biblioteca/ServidorTeste.h"
#include "motor/Erro.h"
#include "motor/FixtureLivro.h"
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

    std::optional<QString> relato; // what the last end step reported

    FixtureBiblioteca()
    {
        campos.Server = servidor.endereco();
        jogo.MudaDirJogo(dirProg);
        b.CanalLivros.protege = b.CanalClube.protege = GuardaRelato(relato);
    }

    // Runs a library action and the event loop until its downloads, and what followed them,
    // ended; a failure an end step reported is raised here, as the action's own.
    void Faz(const std::function<void()>& acao)
    {
        acao();
        EXPECT_TRUE(AteOFim(b));
        LevantaRelato(relato);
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
        Faz([this, k] {
            b.ItemSelecionado = k;
            b.BaixaLivroSelecionado();
        });
    }
};
