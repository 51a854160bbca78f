// The game page 'Jogo' and the opening page 'Inicio': widgets that show the game's data
// and pass clicks on; they hold no game state of their own.
#include "motor/janelas/AbaJogo.h"
#include "arte/Pele.h"
#include "controles/Controles.h"
#include "controles/Navegador.h"
#include "motor/Jogo.h"
#include "motor/Numeros.h"
#include <QComboBox>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

// Navy and maroon are shared by the panel's captions and the choice labels; the dice captions get
// their colour from the game later, in Atualiza.
const QColor Marinho(0, 0, 128);
const QColor Marrom(128, 0, 0);
const QString Arial = QStringLiteral("Arial");

// A small raised slate button with a navy rim, sunk while pressed.
const QString EstiloEscolha = QStringLiteral(
    "QPushButton { border: 1px solid rgb(0, 0, 96); border-radius: 4px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(236, 240, 246), stop:1 rgb(164, 178, 200)); }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white, stop:1 rgb(190, 202, 222)); }"
    "QPushButton:pressed { background: rgb(120, 136, 164); }");

// Builds one of the two step buttons on the panel's bottom row (y 396, 18 by 16), with its arrow
// picture from BotaoPasso; `avanca` picks the forward or the back arrow.
QPushButton* NovoBotaoPasso(QWidget* pai, int x, bool avanca, const QString& dica)
{
    auto* b = new QPushButton(pai);
    b->setGeometry(x, 396, 18, 16);
    const QImage figura = BotaoPasso(avanca);
    b->setIcon(QPixmap::fromImage(figura));
    b->setIconSize(figura.size());
    b->setFlat(true);
    b->setToolTip(dica);
    // Starts disabled: Atualiza turns it on only while the game reports steps to undo (Voltas) or
    // redo (Avancos).
    b->setEnabled(false);
    return b;
}

// Keys that press `botao` while the page shows (a hidden page's shortcuts are off).
void Atalhos(QWidget* pagina, QPushButton* botao, std::initializer_list<QKeySequence> teclas)
{
    // Each key gets its own QShortcut owned by the page, so it lives and is hidden with the page;
    // it calls click, so a disabled button ignores the key just as it ignores the mouse.
    for (const QKeySequence& tecla : teclas)
        QObject::connect(new QShortcut(tecla, pagina), &QShortcut::activated, botao, &QPushButton::click);
}

// An empty label at a fixed place; pictures reach it later through MostraImagem.
QLabel* NovaFigura(QWidget* pai, QRect lugar)
{
    auto* f = new QLabel(pai);
    f->setGeometry(lugar);
    return f;
}

// Copies text and visibility only; the colour, where the game sets one, goes through MostraCor.
void MostraRotulo(QLabel* widget, const Rotulo& r)
{
    widget->setText(r.texto);
    widget->setVisible(r.visivel);
}

// Only the text colour in the widget's palette changes; the rest of its palette stays as it was.
void MostraCor(QLabel* widget, uint32_t cor)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, ParaQColor(cor));
    widget->setPalette(pal);
}

} // namespace

// Every place is a fixed pixel rectangle: a 140-wide panel at the left and the 640 by 425 screen
// from x 140. Each widget has a parent, so Qt deletes them with the page.
AbaJogo::AbaJogo(QWidget* pai, const QImage& figuraMuda) : QWidget(pai)
{
    // The character panel: a black strip at the left with the panel picture on it.
    auto* painel = new QWidget(this);
    painel->setGeometry(0, 0, 140, 425);
    painel->setAutoFillBackground(true);
    QPalette preto = painel->palette();
    preto.setColor(QPalette::Window, Qt::black);
    painel->setPalette(preto);
    // The picture is one pixel narrower than the strip, so the strip's last column stays black.
    Painel = NovaFigura(painel, QRect(0, 0, 139, 425));
    foto_ = NovaFigura(painel, QRect(12, 8, 37, 46));
    rotuloPersonagem_ = NovoRotulo(painel, {}, QRect(55, 9, 78, 47), Arial, 12, true, Marinho);
    rotuloPersonagem_->setWordWrap(true);
    rotuloPagina_ = NovoRotulo(painel, {}, QRect(10, 64, 76, 15), Arial, 12, true, Qt::black);
    Muda = new QPushButton(painel);
    Muda->setGeometry(110, 62, 18, 17);
    Muda->setIcon(QPixmap::fromImage(figuraMuda));
    Muda->setIconSize(figuraMuda.size());
    Muda->setFlat(true);
    Muda->setToolTip(QStringLiteral("Próximo personagem"));
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignTop;
    legendaForca_ = NovoRotulo(painel, {}, QRect(5, 109, 50, 14), Arial, 11, true, Marrom, direita);
    legendaPoder_ = NovoRotulo(painel, {}, QRect(5, 123, 50, 14), Arial, 11, true, Marrom, direita);
    legendaSorte_ = NovoRotulo(painel, {}, QRect(5, 138, 50, 14), Arial, 11, true, Marrom, direita);
    forca_ = new BarraMedidor(painel, QPoint(58, 113), 7);
    poder_ = new BarraMedidor(painel, QPoint(58, 128), 7);
    sorte_ = new BarraMedidor(painel, QPoint(58, 143), 7);
    rotuloNomeOgro_ = NovoRotulo(painel, {}, QRect(5, 195, 123, 14), Arial, 11, true, Marrom, direita);
    QFont sublinhada = rotuloNomeOgro_->font();
    sublinhada.setUnderline(true);
    rotuloNomeOgro_->setFont(sublinhada);
    rotuloForcaOgro_ = NovoRotulo(painel, {}, QRect(5, 210, 50, 14), Arial, 11, true, Marrom, direita);
    ogro_ = new BarraMedidor(painel, QPoint(58, 215), 7);
    rotuloAtaque_ = NovoRotulo(painel, {}, QRect(5, 279, 71, 32), Arial, 11, true, Qt::white, direita);
    rotuloAtaque_->setWordWrap(true);
    dadoAt_ = NovaFigura(painel, QRect(81, 280, 48, 35));
    rotuloDefesa_ = NovoRotulo(painel, {}, QRect(5, 324, 71, 32), Arial, 11, true, Marrom, direita);
    rotuloDefesa_->setWordWrap(true);
    dadoDf_ = NovaFigura(painel, QRect(81, 326, 48, 35));
    QFont pequena(Arial);
    pequena.setPixelSize(9);
    pequena.setBold(true);
    btRec = new QPushButton(QStringLiteral("REC"), painel);
    btRec->setGeometry(9, 396, 38, 16);
    btRec->setFont(pequena);
    btGrv = new QPushButton(QStringLiteral("GRV"), painel);
    btGrv->setGeometry(51, 396, 38, 16);
    btGrv->setFont(pequena);
    btVolta = NovoBotaoPasso(painel, 93, false, QStringLiteral("Voltar um passo (Backspace, Ctrl+Z)"));
    btAvanca = NovoBotaoPasso(painel, 113, true, QStringLiteral("Avançar um passo (Ctrl+Shift+Z)"));
    btSalvos = new QPushButton(QStringLiteral("JOGOS SALVOS"), painel);
    btSalvos->setGeometry(9, 371, 122, 16);
    btSalvos->setFont(pequena);
    NovoRotulo(painel, QStringLiteral("Dados:"), QRect(5, 250, 40, 16), Arial, 11, true, Marrom, direita);
    Dados = new QComboBox(painel);
    Dados->setGeometry(48, 248, 84, 20);
    Dados->setFont(pequena);
    // Items follow the order of NomesRitmoDados, and both the signal below and Atualiza turn an
    // item's index straight into a RitmoDados value, so that list's order must match the enum's
    // values.
    for (const QString& nome : NomesRitmoDados)
        Dados->addItem(nome);
    Dados->setToolTip(QStringLiteral("Como os dados rolam nas lutas e nos testes: o resultado é o mesmo nos três"));
    connect(Dados, &QComboBox::activated, this, [this](int i) { emit ritmoDados(RitmoDados(i)); });
    Atalhos(this, btVolta, {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Atalhos(this, btAvanca, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // The screen's picture is stretched to fill the 640 by 425 label.
    Telao = NovaFigura(this, QRect(140, 0, 640, 425));
    Telao->setScaledContents(true);

    // Entry 0 is unused so that k runs 1 to 4, as in Vista::Escolhas: buttons 1 and 2 form the
    // left column, 3 and 4 the right, at rows 360 and 390.
    const QPoint botoes[5] = {{}, {165, 360}, {165, 390}, {465, 360}, {465, 390}};
    for (int k = 1; k <= 4; ++k) {
        BotoesEscolha[k] = new QPushButton(this);
        BotoesEscolha[k]->setGeometry(QRect(botoes[k], QSize(25, 21)));
        BotoesEscolha[k]->setStyleSheet(EstiloEscolha);
        BotoesEscolha[k]->setCursor(Qt::PointingHandCursor);
        BotoesEscolha[k]->hide();
        // The label sits 30 pixels right of its button, with the same top.
        LegendasEscolha[k] = NovoRotulo(this, {}, QRect(botoes[k] + QPoint(30, 0), QSize(260, 24)),
                                        QStringLiteral("Times New Roman"), 17, true, Marinho);
        // k is captured by value, so each button reports its own number.
        connect(BotoesEscolha[k], &QPushButton::clicked, this, [this, k] { emit escolha(k); });
        // The choice's words click as its button does.
        LigaLegenda(LegendasEscolha[k], BotoesEscolha[k]);
    }

    // The frame starts at y 1000, the out-of-sight top Vista::TopoWeb holds by default; Atualiza
    // moves it to whatever top the game asks for.
    MolduraWeb = new QWidget(this);
    MolduraWeb->setGeometry(140, 1000, 640, 345);

    connect(Muda, &QPushButton::clicked, this, &AbaJogo::muda);
    connect(btGrv, &QPushButton::clicked, this, &AbaJogo::grava);
    connect(btRec, &QPushButton::clicked, this, &AbaJogo::recupera);
    connect(btVolta, &QPushButton::clicked, this, &AbaJogo::volta);
    connect(btAvanca, &QPushButton::clicked, this, &AbaJogo::avanca);
    connect(btSalvos, &QPushButton::clicked, this, &AbaJogo::salvos);
}

// Created on the first call only; later calls return the same browser, and from then on Atualiza
// also resizes it to the game's AreaWeb.
Navegador* AbaJogo::AreaWeb()
{
    if (!navegador_) {
        navegador_ = new Navegador(MolduraWeb);
        navegador_->setGeometry(0, 0, 640, 345);
        navegador_->show();
    }
    return navegador_;
}

// Rereads every value from the game on each call and caches nothing, so calling it again with an
// unchanged game shows the same page.
void AbaJogo::Atualiza(const Jogo& jogo)
{
    MostraImagem(Painel, jogo.painel());
    MostraImagem(Telao, jogo.telao().imagem);
    MostraImagem(foto_, jogo.foto());
    MostraRotulo(rotuloPersonagem_, jogo.vista().Personagem);
    MostraRotulo(rotuloPagina_, jogo.vista().Pagina);
    Dados->setCurrentIndex(int(jogo.RitmoDosDados())); // only a person's choice signals
    MostraRotulo(legendaForca_, jogo.vista().LegendaForca);
    MostraRotulo(legendaPoder_, jogo.vista().LegendaPoder);
    MostraRotulo(legendaSorte_, jogo.vista().LegendaSorte);
    MostraRotulo(rotuloNomeOgro_, jogo.vista().NomeOgro);
    MostraRotulo(rotuloForcaOgro_, jogo.vista().ForcaOgro);
    MostraRotulo(rotuloAtaque_, jogo.vista().Ataque);
    MostraRotulo(rotuloDefesa_, jogo.vista().Defesa);
    MostraCor(rotuloAtaque_, jogo.vista().Ataque.cor);
    MostraCor(rotuloDefesa_, jogo.vista().Defesa.cor);
    forca_->Mostra(jogo.vista().Forca);
    poder_->Mostra(jogo.vista().Poder);
    sorte_->Mostra(jogo.vista().Sorte);
    ogro_->Mostra(jogo.vista().Ogro);
    MostraImagem(dadoAt_, jogo.dadoAt());
    dadoAt_->setVisible(jogo.vista().DadoAtVisivel);
    MostraImagem(dadoDf_, jogo.dadoDf());
    dadoDf_->setVisible(jogo.vista().DadoDfVisivel);
    Muda->setEnabled(jogo.vista().MudaHabilitado);
    // The step buttons follow the game's undo and redo counts; with none, they stay disabled.
    btVolta->setEnabled(jogo.Voltas() > 0);
    btAvanca->setEnabled(jogo.Avancos() > 0);
    // Entry 0 of Escolhas and of the widget arrays is skipped.
    for (int k = 1; k <= 4; ++k) {
        const Escolha& e = jogo.vista().Escolhas[k];
        BotoesEscolha[k]->setVisible(e.visivel);
        LegendasEscolha[k]->setText(e.legenda);
        QFont f = e.fonte.ParaQFont();
        LegendasEscolha[k]->setFont(f);
        MostraCor(LegendasEscolha[k], e.fonte.cor);
    }
    // Only the top changes; x stays at 140 so the frame lines up with the screen picture.
    MolduraWeb->move(140, jogo.vista().TopoWeb);
    // A browser never asked for is not created here.
    if (navegador_)
        navegador_->setGeometry(jogo.vista().AreaWeb);
}

// The opening page: the picture Aber, with the badge drawn over it on a transparent background, 86
// by 37.
AbaAbertura::AbaAbertura(QWidget* pai, const QImage& distintivo) : QWidget(pai)
{
    Aber = new QLabel(this);
    // Events on the picture reach eventFilter below first.
    Aber->installEventFilter(this);
    Distintivo = new QLabel(this);
    Distintivo->setPixmap(QPixmap::fromImage(distintivo));
    Distintivo->setAttribute(Qt::WA_TranslucentBackground);
    Distintivo->resize(86, 37);
}

bool AbaAbertura::eventFilter(QObject* alvo, QEvent* evento)
{
    // A click is a press and a release on the picture.
    if (alvo == Aber && evento->type() == QEvent::MouseButtonRelease &&
        Aber->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint()))
        emit abre();
    // Returning false passes every event on to the label as well.
    return false;
}

// The label takes the picture's own size at the game's place, so a click is caught only on the
// picture; the badge goes wherever the game put it.
void AbaAbertura::Atualiza(const Jogo& jogo)
{
    MostraImagem(Aber, jogo.aber().imagem);
    Aber->setGeometry(QRect(jogo.aber().pos, jogo.aber().imagem.size()));
    Distintivo->move(jogo.vista().Distintivo);
}
