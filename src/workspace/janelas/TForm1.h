// The main window: borderless, shaped from its skin, with the notebook of eight pages.
// It owns the book text, the game and the seam, and turns clicks into the game's handlers.
#pragma once
#include "arquivos/Configuracao.h"
#include "online/Biblioteca.h"
#include "runtime/Jogo.h"
#include "runtime/TextoLivro.h"
#include "workspace/janelas/MundoQt.h"
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Arrasto;
class BotaoImagem;
class PaginaChat;
class PaginaEbook;
class PaginaEditor;
class PaginaFotos;
class PaginaInicio;
class PaginaJogo;
class PaginaPrincipal;
class QLabel;
class QLineEdit;
class QStackedWidget;
class SalaChat;
class TForm2;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `dirProg` is the program's folder, ending in a separator; empty means the executable's.
    explicit TForm1(const QString& dirProg = {}, QWidget* pai = nullptr);
    ~TForm1() override;

    const QString DirProg;
    const QImage Imp; // the skin
    MundoQt mundo;
    std::unique_ptr<TextoLivro> livro;
    std::unique_ptr<Jogo> jogo;
    // The variables window, made on its first use: most sessions never open it.
    TForm2* Form2();
    // The six settings boxes' values; the boxes show them and write what is typed back.
    Configuracao Campos;
    std::unique_ptr<Biblioteca> biblioteca;

    QStackedWidget* Abook;
    PaginaInicio* Inicio;
    PaginaJogo* PagJogo;
    PaginaPrincipal* Principal;
    PaginaEditor* Editor;
    PaginaEbook* Ebook;
    // The picture workshop, made on its first use: few sessions open it, and making it with the
    // window cost the start a few milliseconds.
    PaginaFotos* Fotos();
    std::unique_ptr<SalaChat> chat;
    PaginaChat* Workshop;
    QLineEdit* Nick;
    BotaoImagem *btEdic, *btGraf, *btInstr, *btPrinc, *btWork, *BtMin, *btFim;
    QLabel* ImpFundo;
    QLabel* Image7;

    // The general error report; a message box unless a test replaces it.
    std::function<void(const QString&)> relataErro;

    // Runs a handler: a reported failure ends it and shows its text; the window redraws after.
    // A handler asked for while another runs is ignored, unless that one waits for a download.
    void Protege(const std::function<void()>& acao);
    // Shows the game's data in every widget.
    void Redesenha();
    void MostraPagina(Aba aba);

    // Navigation and the main page's buttons.
    void btPrincMouseDown();
    void btInstrMouseDown();
    void btEdicMouseDown();
    void btGrafMouseDown();
    void btWorkMouseDown();
    void btFimMouseUp();
    void btNovoMouseDown();
    void btLoadMouseDown();
    void btSaveMouseDown();
    void SpeedButton3Click();
    void AbortaDownload();
    // The file the load dialog returns; a test may replace the dialog.
    std::function<QString()> escolheLivro;

    // The application's name where the desktop shows it: "Quelar".
    static void TituloDaAplicacao();
    // The region of the skin's pixels that are not magenta, row by row.
    static QRegion Contorno(const QImage& pele);

protected:
    bool event(QEvent* e) override;

private:
    void MontaBarra();
    void MontaPaginas();
    void Liga();
    void LigaBiblioteca();
    void RedesenhaBiblioteca();
    void AtivaJanela();
    void CarregaConfig();
    void GravaConfig();
    // Each settings box with the value it shows.
    std::vector<std::pair<QLineEdit*, QString Configuracao::*>> CaixasCampos() const;
    void MostraCampos();
    QString Titulo() const;

    Arrasto* arrasto_;
    PaginaFotos* fotos_ = nullptr;
    TForm2* form2_ = nullptr;
    bool ativada_ = false;
    bool appAtiva_ = false;
    bool emHandler_ = false;
    int cursorEscondido_ = 0;
};
