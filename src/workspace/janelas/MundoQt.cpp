// The seam's real side: sound players, browsers, repaint, pauses, pointer and notebook.
#include "workspace/janelas/MundoQt.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include "ui/Navegador.h"
#include <chrono>

MundoQt::MundoQt() : gerador_(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

MundoQt::~MundoQt()
{
    for (QSoundEffect* s : toca_)
        delete s;
}

QSoundEffect* MundoQt::Jogador(int jogador)
{
    if (!toca_[jogador])
        toca_[jogador] = new QSoundEffect;
    return toca_[jogador];
}

void MundoQt::TocaArquivo(int jogador, const QString&, const QString& caminho)
{
    // A missing file is ignored silently; without this the player would count as playing
    // while it still tries to load it.
    if (!QFileInfo(caminho).isFile())
        return;
    QSoundEffect* s = Jogador(jogador);
    s->setSource(QUrl::fromLocalFile(caminho));
    s->play(); // an unplayable file ends in the Error status, which `Tocando` reads
}

void MundoQt::FechaJogador(int jogador)
{
    if (QSoundEffect* s = toca_[jogador]) {
        s->stop();
        s->setSource(QUrl());
    }
}

bool MundoQt::Tocando(int jogador)
{
    // isPlaying() answers true while a missing file is still loading; the status tells.
    const QSoundEffect* s = toca_[jogador];
    return s && s->isPlaying() && s->status() != QSoundEffect::Error && !s->source().isEmpty();
}

void MundoQt::NavegaWeb(const QString& endereco)
{
    if (!web1)
        return;
    QUrl url = QUrl::fromUserInput(endereco);
    if (Navegador* v = web1())
        v->Carrega(url);
}

void MundoQt::ParaNavegadores()
{
    if (web1)
        if (Navegador* v = web1())
            v->Para();
    if (paraWeb2)
        paraWeb2();
}

void MundoQt::Repinta()
{
    if (redesenha)
        redesenha();
    QCoreApplication::processEvents();
}

void MundoQt::Pausa(int ms)
{
    // Blocks like the program's sleep: no input is handled meanwhile.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void MundoQt::MostraCursor(bool visivel)
{
    if (mostraCursor)
        mostraCursor(visivel);
}

void MundoQt::MostraAba(int indice)
{
    if (mostraAba)
        mostraAba(indice);
}

void MundoQt::AbortaDownload()
{
    if (abortaDownload)
        abortaDownload();
}

void MundoQt::ParaHttpLivro()
{
    if (paraHttpLivro)
        paraHttpLivro();
}

int MundoQt::Sorteia(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(gerador_);
}
