// The named games window "Jogos salvos": each game with the picture of its screen, its name,
// page, character and date; the game being played saved under a name, a game opened, renamed
// or deleted. It shows the list it is given and passes the actions on; the main window runs
// them and gives it the list again.
#pragma once
#include "motor/JogosSalvos.h"
#include <QList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

class JanelaSalvos : public QWidget {
    Q_OBJECT
public:
    explicit JanelaSalvos(QWidget* pai = nullptr);

    void Mostra(const QList<SalvoComNome>& salvos);
    // The selected game's name, or empty when none is selected.
    QString Selecionado() const;

    QListWidget* Lista;
    QLineEdit* Nome; // the name to save under, or to rename the selected game to
    QPushButton *btSalvar, *btAbrir, *btRenomear, *btApagar;
    // Asked before a game is deleted or written over; a test may replace the question box.
    std::function<bool(const QString& pergunta)> confirma;

signals:
    void salvar(const QString& nome);
    void abrir(const QString& nome);
    void renomear(const QString& nome, const QString& novo);
    void apagar(const QString& nome);

private:
    void AtualizaBotoes();
    bool Existe(const QString& nome) const;
    QList<SalvoComNome> salvos_;
};
