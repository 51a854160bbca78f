// The main window open on its picture page, with the picture dialog and the error report
// replaced, for the album and dice-face editor tests.
#pragma once
#include "controles/Controles.h"
#include "editor/janelas/AbaEditor.h"
#include "fotos/janelas/AbaFotos.h"
#include "motor/Jogo.h"
#include "principal/JanelaPrincipal.h"
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

struct JanelaFotos : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<JanelaPrincipal> form;
    AbaFotos* f = nullptr;
    Jogo* jogo = nullptr;
    QStringList erros;
    QStringList caixas;  // the network failures' message boxes
    QStringList titulos; // the titles the picture dialog was shown with
    QString escolhido;   // what the picture dialog answers

    void SetUp() override
    {
        form = std::make_unique<JanelaPrincipal>(dir.path() + QLatin1Char('/'));
        // Whatever the test typed is dropped when it loads another book.
        form->perguntaAlteracoes = [](const QString&) { return JanelaPrincipal::Alteracoes::Descartar; };
        form->relataErro = [this](const QString& t) { erros << t; };
        form->avisaFalha = [this](const QString& t) { caixas << t; };
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Editor()->Texto->setPlainText(QStringLiteral("@000\n@FIM"));
        QTest::mousePress(form->btGraf, Qt::LeftButton);
        ASSERT_EQ(form->Caderno->currentIndex(), 6);
        f = form->Fotos();
        jogo = form->jogo.get();
        f->EscolheFigura = [this](const QString& titulo) {
            titulos << titulo;
            return escolhido;
        };
    }

    QString Caminho(const QString& nome) const { return dir.filePath(nome); }
    void Escreve(const QString& nome, const QByteArray& bytes) const
    {
        QFile arquivo(Caminho(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }
    static void Pressiona(QWidget* w, QPoint p = QPoint(2, 2), Qt::KeyboardModifiers teclas = {})
    {
        QTest::mousePress(w, Qt::LeftButton, teclas, p);
        QTest::mouseRelease(w, Qt::LeftButton, teclas, p);
    }
    bool MostraZoom() const { return f->AbasDado->currentWidget() == f->Zoom; }
};

// The bits per pixel written in a BMP file's header.
inline int BitsPorPixel(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray cabecalho = arquivo.read(30);
    return cabecalho.size() < 30 ? 0 : quint8(cabecalho[28]) | quint8(cabecalho[29]) << 8;
}
