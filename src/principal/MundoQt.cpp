// The seam's real side: sound players, browsers, repaint, pauses, pointer and notebook.
#include "principal/MundoQt.h"
#include "controles/Navegador.h"
#include "controles/Som.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <utility>

MundoQt::MundoQt() : MundoQt(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

MundoQt::MundoQt(uint32_t semente) : gerador_(semente) {}

MundoQt::~MundoQt() = default;

Som* MundoQt::Jogador(int jogador)
{
    if (!toca_[jogador])
        toca_[jogador] = NovoSom();
    return toca_[jogador].get();
}

void MundoQt::TocaArquivo(int jogador, const QString&, const QString& caminho)
{
    // A missing file is ignored silently; without this the player would count as playing
    // while it still tries to load it.
    if (!QFileInfo(caminho).isFile())
        return;
    if (Som* s = Jogador(jogador))
        s->Toca(QUrl::fromLocalFile(caminho));
}

void MundoQt::FechaJogador(int jogador)
{
    if (toca_[jogador])
        toca_[jogador]->Para();
}

bool MundoQt::Tocando(int jogador)
{
    return toca_[jogador] && toca_[jogador]->Tocando();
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
    // The window's events go on while the game waits; the window keeps any click that would
    // start the game again inside itself for the wait's handler to finish first.
    if (ms > 0 && !abandonada_) {
        if (relogio) {
            relogio(ms);
        } else {
            QEventLoop laco;
            QTimer::singleShot(ms, Qt::PreciseTimer, &laco, &QEventLoop::quit);
            QEventLoop* fora = std::exchange(espera_, &laco);
            laco.exec();
            espera_ = fora;
        }
    }
    if (abandonada_)
        throw RodadaAbandonada();
}

void MundoQt::Abandona()
{
    abandonada_ = true;
    if (espera_)
        espera_->quit();
}

void MundoQt::Retoma()
{
    abandonada_ = false;
}

void MundoQt::MostraCursor(bool visivel)
{
    if (mostraCursor)
        mostraCursor(visivel);
}

int MundoQt::Sorteia(int n)
{
    return gerador_.Sorteia(n);
}

uint64_t MundoQt::LugarDosSorteios() const
{
    return gerador_.Lugar();
}

void MundoQt::VoltaAosSorteios(uint64_t lugar)
{
    gerador_.VaiA(lugar);
}

uint32_t MundoQt::SementeDosSorteios() const
{
    return gerador_.Semente();
}

void MundoQt::SemeiaSorteios(uint32_t semente)
{
    gerador_.Semeia(semente);
}
