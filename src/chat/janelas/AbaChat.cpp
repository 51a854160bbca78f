// The 'Workshop' page: the chat room. It shows a `SalaChat` and forwards clicks and keys to it.
#include "chat/janelas/AbaChat.h"
#include "arte/Pele.h"
#include "chat/SalaChat.h"
#include "controles/Controles.h"
#include "controles/DialogoArquivo.h"
#include "motor/Numeros.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

// Navy is for captions and labels, maroon for the status line, slate blue for the dividing bars,
// and blue-grey for the two typing fields.
const QColor Marinho(0, 0, 128);
const QColor Marrom(128, 0, 0);
const QColor AzulArdosia(128, 128, 192);
const QColor CinzaAzulado(201, 208, 218);

// Points to the pane's pixels (96 to the inch).
qreal Pixels(int pontos)
{
    // At 96 pixels to the inch a point is 4/3 of a pixel, so 9 points give 12 pixels and 15 points
    // give 20.
    return pontos * 96.0 / 72.0;
}

// Button captions: navy, bold and underlined in a small font.
QLabel* Legenda(QWidget* pai, const QString& texto, QPoint pos, int pixels = 10)
{
    // The box is 140 wide and 4 taller than the pixel size, so a 10-pixel caption gets a
    // 14-pixel-high box.
    QLabel* r = NovoRotulo(pai, texto, QRect(pos, QSize(140, pixels + 4)), QStringLiteral("Arial"), pixels, true, Marinho);
    QFont f = r->font();
    f.setUnderline(true);
    r->setFont(f);
    return r;
}

// A filled bar with no text, used as a divider; autofill paints it with the palette's window
// colour.
QLabel* Regua(QWidget* pai, QRect lugar)
{
    auto* r = new QLabel(pai);
    r->setGeometry(lugar);
    r->setAutoFillBackground(true);
    QPalette pal = r->palette();
    pal.setColor(QPalette::Window, AzulArdosia);
    r->setPalette(pal);
    return r;
}

// Both the chat and the participant list use this borderless read-only pane, black 9-point Arial
// on the page's colour.
QTextEdit* Painel(QWidget* pai, QRect lugar, const QColor& fundo)
{
    auto* t = new QTextEdit(pai);
    t->setGeometry(lugar);
    t->setReadOnly(true);
    t->setFrameShape(QFrame::NoFrame);
    t->setFont(QFont(QStringLiteral("Arial"), 9));
    QPalette pal = t->palette();
    pal.setColor(QPalette::Base, fundo);
    pal.setColor(QPalette::Text, Qt::black);
    t->setPalette(pal);
    return t;
}

// Every line and name is 9-point Arial; only weight, slant, underline and colour come from the
// caller.
QTextCharFormat Letra(bool negrito, bool italico, bool sublinhado, uint32_t cor)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(9);
    f.setFontWeight(negrito ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italico);
    f.setFontUnderline(sublinhado);
    f.setForeground(ParaQColor(cor));
    return f;
}

// Adds a paragraph at the cursor, at the end; the first goes into the document's own empty block.
void Acrescenta(QTextCursor& c, const QTextBlockFormat& bloco, const QTextCharFormat& letra, const QString& texto)
{
    QTextDocument* doc = c.document();
    // A new or cleared document holds one empty block whose user state is not 1, and the first
    // paragraph reuses it, so block n holds paragraph n. MostraLista's clicks rely on this. The
    // first call formats block 0 and marks it; the second finds the mark and inserts block 1.
    if (doc->blockCount() == 1 && doc->firstBlock().userState() != 1) {
        c.setBlockFormat(bloco);
        c.setBlockCharFormat(letra);
        doc->firstBlock().setUserState(1); // taken, even when its text is empty
    } else {
        c.insertBlock(bloco, letra);
    }
    c.insertText(texto, letra);
}

// Every new paragraph goes here, at the document's end.
QTextCursor NoFim(QTextDocument* doc)
{
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    return c;
}

} // namespace

Alternador::Alternador(QWidget* pai, QPoint pos, const QString& dica) : QLabel(pai)
{
    setGeometry(QRect(pos, QSize(10, 10)));
    setToolTip(dica);
    // Each toggle starts shown as off until Atualiza sets it from the room.
    Mostra(false);
}

void Alternador::Mostra(bool ligado)
{
    // Both pictures are made once and shared by every toggle.
    static const QImage desligado = Tc0(), aceso = Tc1();
    MostraImagem(this, ligado ? aceso : desligado);
}

void Alternador::mouseReleaseEvent(QMouseEvent* e)
{
    // A release goes to the widget that took the press, so this fires only when the press was on
    // the toggle and the release is still inside it. Dragging off before letting go cancels.
    if (rect().contains(e->position().toPoint()))
        emit clicado();
}

AbaChat::AbaChat(QWidget* pai, SalaChat& sala, const QColor& corAba, Protecao protege)
    : QWidget(pai), sala_(sala), protege_(std::move(protege))
{
    Gravar = [this] {
        return EscolheArquivo(this, QStringLiteral("Gravar mensagens"), {}, QStringLiteral("Texto (*.txt)"),
                              QFileDialog::AcceptSave);
    };
    Cabecalho = NovoCabecalho(this, QStringLiteral("Workshop"), QRect(15, 10, 191, 24));

    Legenda(this, QStringLiteral("Participantes:"), QPoint(10, 50), 12);
    LstPar = Painel(this, QRect(33, 70, 133, 181), corAba);
    LstPar->setLineWrapMode(QTextEdit::NoWrap);
    // Mouse presses arrive at the viewport, not at the QTextEdit, so the filter watches the
    // viewport.
    LstPar->viewport()->installEventFilter(this);
    Regua(this, QRect(33, 255, 133, 2));
    Amigo = NovoRotulo(this, sala.Amigo, QRect(6, 258, 160, 15), QStringLiteral("Arial"), 11, true, Marinho,
                       Qt::AlignRight | Qt::AlignTop);

    auto botao = [this](QPoint pos, const QString& legenda) {
        auto* b = new BotaoImagem(this, pos, BtUp(), BtDw());
        // Each caption sits 30 to the right of its button and 1 above it.
        LigaLegenda(Legenda(this, legenda, pos + QPoint(30, -1)), b);
        return b;
    };
    btMandar = botao(QPoint(15, 281), QStringLiteral("Mandar jogo para..."));
    btGravar = botao(QPoint(15, 316), QStringLiteral("Gravar chat"));
    btLimpar = botao(QPoint(15, 331), QStringLiteral("Limpar chat"));
    Tic3 = new Alternador(this, QPoint(205, 321), QStringLiteral("Filtro de mensagems"));
    Tic1 = new Alternador(this, QPoint(191, 335), QStringLiteral("Trava de rolagem"));
    Tic2 = new Alternador(this, QPoint(205, 335), QStringLiteral("Sem espaço entre mensagens"));

    Regua(this, QRect(220, 5, 4, 340));
    Regua(this, QRect(5, 350, 770, 3));

    Chat = Painel(this, QRect(230, 5, 550, 341), corAba);
    Chat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Past this many paragraphs, Qt drops the oldest ones from the top.
    Chat->document()->setMaximumBlockCount(int(SalaChat::MaxLinhasChat));
    Stk = NovoRotulo(this, sala.Stk, QRect(230, 356, 451, 15), QStringLiteral("Arial"), 11, true, Marrom);
    Digita = new QPlainTextEdit(this);
    Digita->setGeometry(230, 373, 550, 45);
    Digita->setStyleSheet(
        QStringLiteral("QPlainTextEdit { font: bold 12px Arial; background: %1; border: none; }").arg(CinzaAzulado.name()));
    // The filter watches this box for Enter.
    Digita->installEventFilter(this);
    btAsk = new BotaoImagem(this, QPoint(690, 358), BtUp(), BtDw());
    LigaLegenda(Legenda(this, QStringLiteral("Perguntar"), QPoint(720, 357)), btAsk);

    NovoRotulo(this, QStringLiteral("Seu nick:"), QRect(10, 372, 50, 14), QStringLiteral("Arial"), 11, true, Marinho);
    Nick = new QLineEdit(this);
    Nick->setGeometry(60, 372, 101, 14);
    LimitaDigitacao(Nick, int(MaxNick));
    Nick->setStyleSheet(QStringLiteral("font: bold 11px Arial; background: %1; border: none;").arg(CinzaAzulado.name()));
    btConec = new BotaoImagem(this, QPoint(60, 391), BtUp(), BtDw());
    Conec = Legenda(this, sala.Conec, QPoint(90, 390));
    LigaLegenda(Conec, btConec);

    // Every button and toggle action runs through protege_. The action is copied into the slot, so
    // it lives as long as the connection.
    auto liga = [this](auto* emissor, auto sinal, std::function<void()> acao) {
        connect(emissor, sinal, this, [this, acao] { protege_(acao); });
    };
    liga(btConec, &BotaoImagem::pressionado, [&sala] { sala.AlternaConexao(); });
    liga(btAsk, &BotaoImagem::pressionado, [&sala] { sala.Pergunta(); });
    liga(btMandar, &BotaoImagem::pressionado, [&sala] { sala.MandaLivro(); });
    liga(btLimpar, &BotaoImagem::pressionado, [&sala] { sala.LimpaChat(); });
    liga(btGravar, &BotaoImagem::pressionado, [this, &sala] {
        // An empty name means the dialog was cancelled, and nothing is saved.
        const QString arquivo = Gravar();
        if (!arquivo.isEmpty())
            sala.GravaChat(arquivo);
    });
    liga(Tic1, &Alternador::clicado, [&sala] { sala.AlternaTravaRolagem(); });
    liga(Tic2, &Alternador::clicado, [&sala] { sala.AlternaSemEspaco(); });
    liga(Tic3, &Alternador::clicado, [&sala] { sala.AlternaFiltro(); });
    // The room's copy follows every edit to the box.
    connect(Digita, &QPlainTextEdit::textChanged, this, [this] { sala_.Digita = Digita->toPlainText(); });
    connect(&sala, &SalaChat::mudou, this, &AbaChat::Atualiza);
    connect(&sala, &SalaChat::linhaNova, this, &AbaChat::AcrescentaLinha);
    connect(&sala, &SalaChat::chatLimpo, this, [this] {
        // Queued lines are dropped as well, so no line received before the clear is laid out after
        // it.
        pendentes_.clear();
        Chat->clear();
    });
    connect(&sala, &SalaChat::listaMudou, this, &AbaChat::MostraLista);
    connect(&sala, &SalaChat::focaDigita, Digita, [this] { Digita->setFocus(); });
    Atualiza();
}

void AbaChat::Atualiza()
{
    // Queued lines are laid out first, so the chat is current before the captions and toggles
    // change.
    MostraPendentes();
    Stk->setText(sala_.Stk);
    Conec->setText(sala_.Conec);
    Amigo->setText(sala_.Amigo);
    Nick->setEnabled(sala_.NickHabilitado);
    Tic1->Mostra(sala_.TravaRolagem);
    Tic2->Mostra(sala_.SemEspaco);
    Tic3->Mostra(sala_.FiltroMsg);
    // The box is written only when the two differ, because setPlainText would move the cursor to
    // the start and fire textChanged again.
    if (Digita->toPlainText() != sala_.Digita)
        Digita->setPlainText(sala_.Digita);
}

void AbaChat::AcrescentaLinha(const LinhaChat& linha)
{
    // Lines are laid out together, once per turn of the event loop or when the page is
    // brought up to date, so a burst of messages costs one layout and one scroll.
    pendentes_.push_back(linha);
    // Only the first queued line schedules a flush; later lines in the same turn join that flush.
    // If Atualiza flushes first, the timer finds the queue empty and returns.
    if (pendentes_.size() == 1)
        QTimer::singleShot(0, this, &AbaChat::MostraPendentes);
}

void AbaChat::MostraPendentes()
{
    if (pendentes_.empty())
        return;
    QScrollBar* barra = Chat->verticalScrollBar();
    // The position is read before the insert. With the scroll lock on, the view is put back here;
    // otherwise it goes to the new maximum, the bottom.
    const int posicao = barra->value();
    QTextCursor c = NoFim(Chat->document());
    // The whole batch goes in as one edit of the document.
    c.beginEditBlock();
    for (const LinhaChat& linha : pendentes_) {
        QTextBlockFormat bloco;
        // The wrapped lines sit `deslocamento` right of the first line, which sits at `recuo`.
        bloco.setLeftMargin(Pixels(linha.recuo + linha.deslocamento));
        bloco.setTextIndent(-Pixels(linha.deslocamento));
        // Every line keeps the same right margin.
        bloco.setRightMargin(Pixels(RecuoDireitoChat));
        Acrescenta(c, bloco, Letra(linha.negrito, linha.italico, linha.sublinhado, linha.cor), linha.texto);
    }
    c.endEditBlock();
    pendentes_.clear();
    barra->setValue(sala_.TravaRolagem ? posicao : barra->maximum());
}

void AbaChat::MostraLista()
{
    // The list is rebuilt whole each time, so block n is entry n of sala_.LstPar, the index a
    // click passes on.
    LstPar->clear();
    QTextCursor c = NoFim(LstPar->document());
    for (const Participante& p : sala_.LstPar)
        Acrescenta(c, {}, Letra(p.negrito, p.italico, false, p.cor), p.texto);
}

bool AbaChat::eventFilter(QObject* alvo, QEvent* evento)
{
    // Only key events of the typing box are handled here.
    if (alvo == Digita && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Other keys return false and reach the box as usual.
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
            return false;
        // Enter sends on press and empties the box on release; it never makes a new line.
        if (evento->type() == QEvent::KeyPress)
            protege_([this] { sala_.EnviaDigitado(); });
        else if (!tecla->isAutoRepeat())
            protege_([this] { sala_.EsvaziaDigitacao(); });
        return true;
    }
    if (alvo == LstPar->viewport() && evento->type() == QEvent::MouseButtonPress) {
        const QPoint ponto = static_cast<QMouseEvent*>(evento)->position().toPoint();
        // The block under the click is the participant's index; a click away from the names gives
        // the nearest block.
        const int linha = LstPar->cursorForPosition(ponto).blockNumber();
        // linha is captured by value because the handler may run later.
        protege_([this, linha] { sala_.EscolheParticipante(linha); });
        // The press is consumed, so the pane places no cursor or selection.
        return true;
    }
    if (alvo == LstPar->viewport() && evento->type() == QEvent::MouseButtonRelease) {
        // Letting go of the mouse hands focus back to the typing box, so the user can type at
        // once.
        Digita->setFocus();
        return true;
    }
    // All other events go on to their target.
    return false;
}
