// The editor's find panel: over the bottom of the book's text, it finds (next, previous, with
// wrap-around), lists every hit with its line, replaces one or all as one undo step, and opens
// the renumbering of a page.
#pragma once
#include "editor/Busca.h"
#include <QFrame>
#include <functional>

class DialogoRenumera;
class ModeloAchados;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class PainelBusca : public QFrame {
    Q_OBJECT
public:
    // A child of `pai`, laid over the bottom of `texto`, which it follows as it moves or grows.
    PainelBusca(QPlainTextEdit* texto, QWidget* pai);
    // Ctrl+F and Ctrl+H open the panel, F3 and Shift+F3 find the next and previous hit,
    // wherever the focus is in `pagina`.
    void Atalhos(QWidget* pagina);

    QLineEdit *Procurado, *Novo;
    QCheckBox *Maiusculas, *PalavraInteira, *Regex;
    QComboBox* Onde;  // in `OndeBuscar`'s order
    QLabel* Contagem; // "12 ocorrências"
    QLabel* Situacao; // what the last action did, or why it could not
    QListView* Lista; // every hit: "linha: texto"
    QPushButton *btAnterior, *btProxima, *btSubstituir, *btSubstituirTodas, *btRenumerar, *btFechar;
    QWidget* LinhaNovo; // the replacement's row, shown by `Abre(true)`
    // How long the list waits after the last change before following the search and the text.
    int espera = 200;
    // Shows the renumbering dialog; true when the author accepts its plan. A test answers instead.
    std::function<bool(DialogoRenumera&)> mostraRenumeracao;

    // Shows the panel with the focus in the search field, or in the replacement's with
    // `substituir` once there is something to find; a selection on one line is what to find.
    void Abre(bool substituir);
    // Hides the panel and gives the focus back to the text.
    void Fecha();
    void AchaProxima();
    void AchaAnterior();
    // Replaces the hit selected in the text, then finds the next.
    void SubstituiAtual();
    void SubstituiTodas();
    // Asks for the page and its new number, shows the plan and applies it when accepted.
    void Renumera();
    // The list follows the search now, without waiting.
    void Atualiza();

signals:
    // The list has followed the search for `procurado` and the text.
    void listaSeguida(const QString& procurado);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void MontaCampos();
    void Dispoe();
    void Liga();
    Busca BuscaAtual() const;
    QStringList Linhas() const;
    // Line and column of a position in the text.
    std::pair<int, int> LinhaColuna(int posicao) const;
    void Seleciona(const Achado& achado);
    void SelecionaDaLista(const QModelIndex& indice);
    void Diz(const QString& texto, bool erro = false);
    // Busca's reason why nothing can be found, shown; false when there is none.
    bool DizErro(const Busca& busca);
    void Segue(); // restarts the wait
    void Posiciona();

    QPlainTextEdit* texto_;
    ModeloAchados* modelo_;
    QTimer* espera_;
    bool centrarAntes_ = false;
};
