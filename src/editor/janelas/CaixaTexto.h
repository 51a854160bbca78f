// The editor's text box: line numbers in a gutter with the caret's line marked, the font
// size on Ctrl+plus, Ctrl+minus and Ctrl+0, and the book's page numbers as links (Ctrl+click
// goes to the page's marker line, Alt+Left comes back, Ctrl+G asks for a page).
#pragma once
#include "arquivos/Configuracao.h"
#include <QHash>
#include <QList>
#include <QPlainTextEdit>
#include <functional>
#include <optional>

class CaixaTexto : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CaixaTexto(QWidget* pai = nullptr);

    // The marker line of a page, from 0, or -1 when the book has none; set by the page, which
    // asks the presenter's own search.
    std::function<int(int pagina)> linhaDaPagina;
    // The number the author asked for with Ctrl+G, or nothing when cancelled.
    std::function<std::optional<int>()> perguntaPagina;
    // Tells the author why the caret did not move.
    std::function<void(const QString&)> avisa;

    int LarguraMargem() const;
    int TamanhoFonte() const;
    // Sets the size, within its bounds, without telling anyone: the stored setting shown.
    void PoeTamanhoFonte(int pontos);
    // Goes to the page's marker line, the caret's place kept for `Volta`; false when the
    // book has no such page.
    bool VaiParaPagina(int pagina);
    // Back to where the caret was before the last page link; false with none.
    bool Volta();
    // The page named at a point of the viewport, or -1.
    int PaginaEm(QPoint ponto) const;
    void PerguntaEVai();

    // A line's mark in the gutter: the checker's worst problem on it and what it says.
    struct MarcaMargem {
        bool erro = false;
        QString dica;
    };
    // The gutter's marks by line (from 0), for the problems the checker found.
    void PoeMarcasDaMargem(QHash<int, MarcaMargem> marcas);
    // What the gutter's mark at a point of the gutter says; empty where there is none.
    QString DicaDaMargem(QPoint ponto) const;

signals:
    // The author changed the font size.
    void tamanhoMudou(int pontos);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    class Margem;
    friend class Margem;
    void MudaTamanho(int pontos);
    // Goes to the page, or tells the author it is missing.
    void SegueLink(int pagina);
    void AjustaMargem();
    void PintaMargem(QPaintEvent* evento);

    Margem* margem_;
    QList<int> voltas_; // caret positions before each page link, the last on top
    QHash<int, MarcaMargem> marcasMargem_;
};
