// The 'Workshop' page: the chat room. It shows a `SalaChat` and forwards clicks and keys to it.
#pragma once
#include "chat/SalaChat.h"
#include "motor/Erro.h"
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

class BotaoImagem;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

// A small picture that acts on a click (press and release on it).
class Alternador : public QLabel {
    Q_OBJECT
public:
    Alternador(QWidget* pai, QPoint pos, const QString& dica);
    void Mostra(bool ligado);

signals:
    void clicado();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class AbaChat : public QWidget {
    Q_OBJECT
public:
    // Runs a handler so that a reported failure ends it and reaches the error report; asked for
    // during a fight round, it runs after the round, so it holds copies of what it uses.
    AbaChat(QWidget* pai, SalaChat& sala, const QColor& corAba, Protecao protege);

    // The save dialog `Gravar`: the chosen file, or nothing on cancel. A test may replace it.
    std::function<QString()> Gravar;

    QLabel* Cabecalho; // the heading, a drag surface
    QLineEdit* Nick;
    BotaoImagem *btConec, *btAsk, *btMandar, *btGravar, *btLimpar;
    QLabel *Conec, *Stk, *Amigo;
    QTextEdit *Chat, *LstPar;
    QPlainTextEdit* Digita;
    Alternador *Tic1, *Tic2, *Tic3;

    // Shows the room's captions, toggles, typing box and list.
    void Atualiza();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void AcrescentaLinha(const LinhaChat& linha);
    void MostraPendentes();
    void MostraLista();

    SalaChat& sala_;
    Protecao protege_;
    std::vector<LinhaChat> pendentes_; // lines not laid out in the pane yet
};
