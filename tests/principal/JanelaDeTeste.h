// What the window tests that publish share: the author's small book with its picture, and the
// window's questions answered without a box.
#pragma once
#include "biblioteca/EsperaRede.h"
#include "principal/JanelaPrincipal.h"
#include "publicacao/DadosPublicacao.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// "ilha/ilha.txt" in `autor`, two pages and a background picture "fig/mar.bmp".
inline void EscreveLivroIlha(const QTemporaryDir& autor)
{
    QDir().mkpath(autor.filePath(QStringLiteral("ilha/fig")));
    QFile livro(autor.filePath(QStringLiteral("ilha/ilha.txt")));
    ASSERT_TRUE(livro.open(QIODevice::WriteOnly));
    livro.write("/*<aln=e>\r\n@000\r\n/*<fnd=fig/mar.bmp>\r\nTexto.\r\n/Fim :999\r\n\r\n@999\r\nFim.\r\n"
                "/Voltar :0\r\n\r\n@FIM\r\n");
    livro.close();
    QImage mar(8, 6, QImage::Format_RGB32);
    mar.fill(Qt::blue);
    ASSERT_TRUE(mar.save(autor.filePath(QStringLiteral("ilha/fig/mar.bmp")), "BMP"));
}

// Unsaved text is dropped when another book is loaded, and publishing takes the fields as the
// dialog fills them: no box waits for a click that never comes.
inline void RespondeSemPerguntar(JanelaPrincipal& form)
{
    form.perguntaAlteracoes = [](const QString&) { return JanelaPrincipal::Alteracoes::Descartar; };
    form.perguntaPublicacao = [](const DadosPublicacao& d, const QStringList&) { return std::optional(d); };
}

// Whether the window's downloads and publishing, and what followed them, ended in time.
inline bool AteOFim(const JanelaPrincipal& form)
{
    return AteQue([&form] { return !form.biblioteca->Ocupada() && !form.envio->Ocupado(); });
}
