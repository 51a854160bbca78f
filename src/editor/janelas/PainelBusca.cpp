// The editor's find panel.
#include "editor/janelas/PainelBusca.h"
#include "editor/Renumera.h"
#include "editor/janelas/DialogoRenumera.h"
#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The hits as rows, without an item each: one letter sought in a long book has hundreds of
// thousands.
class ModeloAchados : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The whole list is replaced at once under a reset, so views drop their rows and current index
    // rather than tracking changes one by one.
    void Poe(QList<Achado> achados)
    {
        beginResetModel();
        achados_ = std::move(achados);
        endResetModel();
    }
    const QList<Achado>& Achados() const { return achados_; }

    // A flat list: only the invisible root has children.
    int rowCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : int(achados_.size()); }

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // Rows outside the list give an empty value instead of reading past its end.
        if (!indice.isValid() || indice.row() >= achados_.size())
            return {};
        const Achado& a = achados_[indice.row()];
        if (papel == Qt::DisplayRole)
            return Contexto(a);
        if (papel == Qt::ToolTipRole)
            return a.textoLinha;
        return {};
    }

private:
    // The line, from a little before a hit far to the right, so that the hit still shows.
    static QString Contexto(const Achado& a)
    {
        // E.g. a hit at column 100 (past 60) shows "…" and the line from column 70, so the hit
        // sits 30 characters in; at column 60 the whole line shows. Lines are numbered from 1 on
        // screen.
        constexpr int longe = 60, antes = 30;
        const QString trecho = a.coluna > longe ? QStringLiteral("…") + a.textoLinha.mid(a.coluna - antes) : a.textoLinha;
        return QStringLiteral("%1: %2").arg(QString::number(a.linha + 1), trecho);
    }

    QList<Achado> achados_;
};

namespace {

QString Ocorrencias(qsizetype n)
{
    // E.g. 0 gives "Nenhuma ocorrência", 1 "1 ocorrência", 12 "12 ocorrências".
    if (n == 0)
        return QStringLiteral("Nenhuma ocorrência");
    return n == 1 ? QStringLiteral("1 ocorrência") : QStringLiteral("%1 ocorrências").arg(n);
}

// The core's reasons begin in lower case, to follow a colon: here they stand alone.
QString Frase(const QString& motivo)
{
    // E.g. "padrão inválido" becomes "Padrão inválido."; an empty reason becomes just ".".
    return motivo.left(1).toUpper() + motivo.mid(1) + u'.';
}

bool Antes(const Achado& a, std::pair<int, int> ponto)
{
    // Orders by line, then column, which is the order `std::lower_bound` needs the hits to be in.
    return std::pair(a.linha, a.coluna) < ponto;
}

} // namespace

PainelBusca::PainelBusca(QPlainTextEdit* texto, QWidget* pai)
    : QFrame(pai), texto_(texto), modelo_(new ModeloAchados(this)), espera_(new QTimer(this))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QFont pequena(QStringLiteral("Arial"));
    pequena.setPixelSize(11);
    setFont(pequena);

    // The fields must exist before `Dispoe` lays them out, and `LinhaNovo` exists only after
    // `Dispoe`; the panel starts hidden until `Abre`.
    MontaCampos();
    Dispoe();
    LinhaNovo->hide();
    hide();
    mostraRenumeracao = [](DialogoRenumera& dialogo) { return dialogo.exec() == QDialog::Accepted; };
    // Single-shot, so each `Segue` restarts one wait and a burst of typing gives one `Atualiza`.
    espera_->setSingleShot(true);
    // The filter lets the panel follow the text when it moves or is resized.
    texto_->installEventFilter(this);
    Liga();
}

void PainelBusca::MontaCampos()
{
    Procurado = new QLineEdit(this);
    Procurado->setPlaceholderText(QStringLiteral("Procurar"));
    Novo = new QLineEdit(this);
    Novo->setPlaceholderText(QStringLiteral("Substituir por"));
    btAnterior = new QPushButton(QStringLiteral("Anterior"), this);
    btAnterior->setToolTip(QStringLiteral("Ocorrência anterior (Shift+F3)"));
    btProxima = new QPushButton(QStringLiteral("Próxima"), this);
    btProxima->setToolTip(QStringLiteral("Próxima ocorrência (Enter, F3)"));
    btFechar = new QPushButton(QStringLiteral("×"), this);
    btFechar->setToolTip(QStringLiteral("Fechar (Esc)"));
    btFechar->setFixedWidth(24);
    btSubstituir = new QPushButton(QStringLiteral("Substituir"), this);
    btSubstituirTodas = new QPushButton(QStringLiteral("Substituir todas"), this);
    Maiusculas = new QCheckBox(QStringLiteral("Maiúsculas e minúsculas"), this);
    PalavraInteira = new QCheckBox(QStringLiteral("Palavra inteira"), this);
    Regex = new QCheckBox(QStringLiteral("Expressão regular"), this);
    Onde = new QComboBox(this);
    Onde->addItems({QStringLiteral("Tudo"), QStringLiteral("Só o texto"), QStringLiteral("Só as tags")});
    Onde->setToolTip(QStringLiteral("Onde procurar: em tudo, só no texto das páginas e nas legendas das "
                                    "escolhas, ou só dentro das tags"));
    btRenumerar = new QPushButton(QStringLiteral("Renumerar página…"), this);
    Contagem = new QLabel(this);
    Situacao = new QLabel(this);
    Lista = new QListView(this);
    Lista->setModel(modelo_);
    Lista->setUniformItemSizes(true);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click leaves the focus where it was, in the field whose Enter finds again.
    for (QPushButton* b : {btAnterior, btProxima, btFechar, btSubstituir, btSubstituirTodas, btRenumerar})
        b->setFocusPolicy(Qt::TabFocus);
}

void PainelBusca::Dispoe()
{
    auto* busca = new QHBoxLayout;
    busca->addWidget(Procurado, 1);
    busca->addWidget(btAnterior);
    busca->addWidget(btProxima);
    busca->addWidget(btFechar);
    LinhaNovo = new QWidget(this);
    auto* novo = new QHBoxLayout(LinhaNovo);
    novo->setContentsMargins(0, 0, 0, 0);
    novo->addWidget(Novo, 1);
    novo->addWidget(btSubstituir);
    novo->addWidget(btSubstituirTodas);
    auto* opcoes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Maiusculas, PalavraInteira, Regex, Onde})
        opcoes->addWidget(w);
    opcoes->addStretch(1);
    auto* estado = new QHBoxLayout;
    estado->addWidget(Contagem);
    estado->addWidget(Situacao, 1);
    estado->addWidget(btRenumerar);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(4, 3, 4, 3);
    coluna->setSpacing(2);
    coluna->addLayout(busca);
    coluna->addWidget(LinhaNovo);
    coluna->addLayout(opcoes);
    coluna->addLayout(estado);
    coluna->addWidget(Lista, 1);
}

void PainelBusca::Liga()
{
    // A new search clears the status line and its red; a change in the text only restarts the
    // wait, so a message such as "1 ocorrência substituída." survives the edit it caused.
    auto novaBusca = [this] {
        Diz({});
        Segue();
    };
    connect(Procurado, &QLineEdit::textChanged, this, novaBusca);
    for (QCheckBox* opcao : {Maiusculas, PalavraInteira, Regex})
        connect(opcao, &QCheckBox::toggled, this, novaBusca);
    connect(Onde, &QComboBox::currentIndexChanged, this, novaBusca);
    connect(texto_->document(), &QTextDocument::contentsChanged, this, &PainelBusca::Segue);
    connect(espera_, &QTimer::timeout, this, &PainelBusca::Atualiza);
    connect(Procurado, &QLineEdit::returnPressed, this, &PainelBusca::AchaProxima);
    // Enter in the search field finds the next hit; in the replacement field it replaces.
    connect(Novo, &QLineEdit::returnPressed, this, &PainelBusca::SubstituiAtual);
    connect(btProxima, &QPushButton::clicked, this, &PainelBusca::AchaProxima);
    connect(btAnterior, &QPushButton::clicked, this, &PainelBusca::AchaAnterior);
    connect(btSubstituir, &QPushButton::clicked, this, &PainelBusca::SubstituiAtual);
    connect(btSubstituirTodas, &QPushButton::clicked, this, &PainelBusca::SubstituiTodas);
    connect(btRenumerar, &QPushButton::clicked, this, &PainelBusca::Renumera);
    connect(btFechar, &QPushButton::clicked, this, &PainelBusca::Fecha);
    // Both a click and activation by keyboard select the hit in the text.
    connect(Lista, &QListView::clicked, this, &PainelBusca::SelecionaDaLista);
    connect(Lista, &QListView::activated, this, &PainelBusca::SelecionaDaLista);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc closes the panel only while the focus is inside it.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &PainelBusca::Fecha);
}

void PainelBusca::Atalhos(QWidget* pagina)
{
    const std::pair<QKeySequence, std::function<void()>> atalhos[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F), [this] { Abre(false); }},
        {QKeySequence(Qt::CTRL | Qt::Key_H), [this] { Abre(true); }},
        {QKeySequence(Qt::Key_F3), [this] { AchaProxima(); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { AchaAnterior(); }},
    };
    for (const auto& [teclas, acao] : atalhos) {
        auto* atalho = new QShortcut(teclas, pagina);
        // The keys work wherever the focus is in `pagina`, not in the rest of the window.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QShortcut::activated, this, acao);
    }
}

void PainelBusca::Abre(bool substituir)
{
    const QString selecionado = texto_->textCursor().selectedText();
    // A selection across lines holds U+2029 separators and is not taken as the text to find.
    if (!selecionado.isEmpty() && !selecionado.contains(QChar::ParagraphSeparator))
        Procurado->setText(selecionado);
    LinhaNovo->setVisible(substituir);
    // The centring is saved only on the first opening, so opening an already open panel does not
    // save the `true` set here over the author's setting.
    if (isHidden()) {
        // The last lines can then come to the middle, above the panel.
        centrarAntes_ = texto_->centerOnScroll();
        texto_->setCenterOnScroll(true);
    }
    // The height depends on whether the replacement row shows, so the size is worked out after
    // `setVisible`.
    Posiciona();
    show();
    raise();
    // `selectAll` lets what is typed next replace the field's text.
    QLineEdit* campo = substituir && !Procurado->text().isEmpty() ? Novo : Procurado;
    campo->setFocus();
    campo->selectAll();
    // The panel skips updates while hidden, so opening it schedules one to catch up with the text.
    Segue();
}

void PainelBusca::Fecha()
{
    // A pending update is dropped, and the centring saved by `Abre` comes back.
    espera_->stop();
    hide();
    texto_->setCenterOnScroll(centrarAntes_);
    texto_->setFocus();
}

Busca PainelBusca::BuscaAtual() const
{
    // The combo's index is turned into the search's place through `OndeBuscar`.
    return Busca(Procurado->text(), {.maiusculas = Maiusculas->isChecked(),
                                     .palavraInteira = PalavraInteira->isChecked(),
                                     .regex = Regex->isChecked(),
                                     .onde = OndeBuscar(Onde->currentIndex())});
}

QStringList PainelBusca::Linhas() const
{
    return LinhasDoDocumento(*texto_->document());
}

std::pair<int, int> PainelBusca::LinhaColuna(int posicao) const
{
    // E.g. position 45 in block 3, which starts at 40, gives (3, 5).
    const QTextBlock bloco = texto_->document()->findBlock(posicao);
    return {bloco.blockNumber(), posicao - bloco.position()};
}

void PainelBusca::Segue()
{
    // While hidden, edits do not recompute the hits on each keystroke.
    if (isVisible())
        espera_->start(espera);
}

void PainelBusca::Atualiza()
{
    // It can be called directly, so a wait still pending is stopped, or the same update would run
    // again.
    espera_->stop();
    const Busca busca = BuscaAtual();
    const bool achavel = busca.Erro().isEmpty();
    // A search that cannot run empties the list and the count; its reason is shown only when
    // something was typed.
    modelo_->Poe(achavel ? busca.AchaTodos(Linhas()) : QList<Achado>());
    Contagem->setText(achavel ? Ocorrencias(modelo_->rowCount({})) : QString());
    if (!achavel && !Procurado->text().isEmpty())
        Diz(Frase(busca.Erro()), true);
    // Emitted on every update, even when the search could not run.
    emit listaSeguida(Procurado->text());
}

bool PainelBusca::DizErro(const Busca& busca)
{
    if (busca.Erro().isEmpty())
        return false;
    // An empty field gets a prompt instead of the search's reason.
    Diz(Procurado->text().isEmpty() ? QStringLiteral("Escreva o que procurar.") : Frase(busca.Erro()), true);
    return true;
}

void PainelBusca::Diz(const QString& texto, bool erro)
{
    Situacao->setText(texto);
    QPalette cores = Situacao->palette();
    // Red for errors, otherwise the panel's own text colour, which also undoes an earlier red.
    cores.setColor(QPalette::WindowText, erro ? QColor(176, 0, 0) : palette().color(QPalette::WindowText));
    Situacao->setPalette(cores);
}

void PainelBusca::Seleciona(const Achado& achado)
{
    const QTextBlock bloco = texto_->document()->findBlockByNumber(achado.linha);
    // A hit from a list older than the text may name a line that no longer exists; nothing is
    // selected then.
    if (!bloco.isValid())
        return;
    // The block's length counts its line separator, so the selection is kept before it. E.g. "abc"
    // at 10 (length 4) ends at 13: a stale hit at column 5 of size 2 becomes an empty selection at
    // 13 rather than spilling onto the next line.
    const int fimDaLinha = bloco.position() + bloco.length() - 1;
    QTextCursor cursor(bloco);
    cursor.setPosition(std::min(bloco.position() + achado.coluna, fimDaLinha));
    cursor.setPosition(std::min(cursor.position() + achado.tamanho, fimDaLinha), QTextCursor::KeepAnchor);
    texto_->setTextCursor(cursor);
    texto_->centerCursor();
    // The list follows, when it lists this hit.
    const QList<Achado>& achados = modelo_->Achados();
    // A binary search; the list's current row moves only when a hit starts exactly here, which a
    // list not yet updated may lack.
    const auto a = std::lower_bound(achados.begin(), achados.end(), std::pair(achado.linha, achado.coluna), Antes);
    if (a != achados.end() && a->linha == achado.linha && a->coluna == achado.coluna)
        Lista->setCurrentIndex(modelo_->index(int(a - achados.begin())));
}

void PainelBusca::SelecionaDaLista(const QModelIndex& indice)
{
    // Rows outside the list are ignored.
    if (indice.isValid() && indice.row() < modelo_->Achados().size())
        Seleciona(modelo_->Achados()[indice.row()]);
}

void PainelBusca::AchaProxima()
{
    const Busca busca = BuscaAtual();
    if (DizErro(busca))
        return;
    const QStringList linhas = Linhas();
    // The search starts at the selection's end, so the hit already selected is not found again.
    const auto [linha, coluna] = LinhaColuna(texto_->textCursor().selectionEnd());
    std::optional<Achado> achado = busca.AchaProximo(linhas, linha, coluna);
    QString volta;
    // Nothing after the caret: the search runs again from the first line and says it wrapped.
    if (!achado && (achado = busca.AchaProximo(linhas, 0, 0)))
        volta = QStringLiteral("Voltou ao início do livro.");
    if (!achado)
        return Diz(QStringLiteral("Nada encontrado."));
    Seleciona(*achado);
    // With no wrap, `volta` is empty, which clears an earlier message.
    Diz(volta);
}

void PainelBusca::AchaAnterior()
{
    const Busca busca = BuscaAtual();
    if (DizErro(busca))
        return;
    // The hits are found again here rather than taken from the list, which may lag behind the
    // text.
    const QList<Achado> achados = busca.AchaTodos(Linhas());
    if (achados.isEmpty())
        return Diz(QStringLiteral("Nada encontrado."));
    // `lower_bound` gives the first hit at or after the selection's start; the one before it is
    // the previous hit. E.g. with hits at (2,0), (5,3), (9,1), a selection at (5,3) selects (2,0),
    // and one at (1,0) wraps to (9,1).
    const auto seguinte = std::lower_bound(achados.begin(), achados.end(), LinhaColuna(texto_->textCursor().selectionStart()),
                                           Antes);
    const bool volta = seguinte == achados.begin();
    Seleciona(volta ? achados.back() : *(seguinte - 1));
    Diz(volta ? QStringLiteral("Voltou ao fim do livro.") : QString());
}

void PainelBusca::SubstituiAtual()
{
    const Busca busca = BuscaAtual();
    if (DizErro(busca))
        return;
    const QTextCursor cursor = texto_->textCursor();
    const auto [linha, coluna] = LinhaColuna(cursor.selectionStart());
    // The selection is replaced only when it is exactly a hit: searching from its start must give
    // a hit at that same line and column and of its length. Otherwise the press only finds the
    // next, so a first press selects and a second replaces.
    const std::optional<Achado> achado = cursor.hasSelection() ? busca.AchaProximo(Linhas(), linha, coluna) : std::nullopt;
    if (achado && achado->linha == linha && achado->coluna == coluna &&
        achado->tamanho == cursor.selectionEnd() - cursor.selectionStart()) {
        const Substituicoes s = busca.Substitui(*achado, Novo->text());
        if (!s.erro.isEmpty())
            return Diz(Frase(s.erro), true);
        AplicaAoDocumento(*texto_->document(), s.edicoes);
        // Past the new text, so the next hit is sought after it and never inside it.
        QTextCursor depois(texto_->document());
        // E.g. a hit at 50 replaced by "casa" leaves the caret at 54.
        depois.setPosition(cursor.selectionStart() + int(s.edicoes.front().novo.size()));
        texto_->setTextCursor(depois);
    }
    // After a replacement or not, the next hit is selected.
    AchaProxima();
}

void PainelBusca::SubstituiTodas()
{
    const Busca busca = BuscaAtual();
    if (DizErro(busca))
        return;
    const Substituicoes s = busca.SubstituiTodos(Linhas(), Novo->text());
    if (!s.erro.isEmpty())
        return Diz(Frase(s.erro), true);
    // The edited text fires `contentsChanged`, so the list updates after the wait.
    AplicaAoDocumento(*texto_->document(), s.edicoes);
    const qsizetype n = s.edicoes.size();
    // The count is the number of edits the search made; none means nothing was found.
    Diz(n == 0   ? QStringLiteral("Nada encontrado.")
        : n == 1 ? QStringLiteral("1 ocorrência substituída.")
                 : QStringLiteral("%1 ocorrências substituídas.").arg(n));
}

void PainelBusca::Renumera()
{
    const QStringList linhas = Linhas();
    // The page offered is the one holding the caret's line.
    DialogoRenumera dialogo(linhas, PaginaDaLinha(linhas, texto_->textCursor().blockNumber()), this);
    // Nothing is applied when the author cancels or when the plan is refused.
    if (!mostraRenumeracao(dialogo) || dialogo.Plano().Recusada())
        return;
    AplicaAoDocumento(*texto_->document(), dialogo.Plano().edicoes);
    Diz(QStringLiteral("A página %1 passou a ser a %2.").arg(dialogo.De->value()).arg(dialogo.Para->value()));
}

void PainelBusca::Posiciona()
{
    // The panel uses the text's geometry in its parent's coordinates.
    const QRect t = texto_->geometry();
    const int barra = texto_->verticalScrollBar()->sizeHint().width();
    // Half the text's height, at most 200 with the replacement row or 176 without; `isVisibleTo`
    // is used because the panel itself may still be hidden. E.g. text 400 high: 200 with the row,
    // 176 without.
    const int altura = std::min(t.height() / 2, LinhaNovo->isVisibleTo(this) ? 200 : 176);
    // The bottoms line up (`bottom()` is y + height − 1), and the width leaves out the scroll bar
    // so it stays usable. E.g. y 25, height 400, panel 176: the panel's top is 249.
    setGeometry(t.x(), t.bottom() + 1 - altura, t.width() - barra, altura);
}

bool PainelBusca::eventFilter(QObject* alvo, QEvent* evento)
{
    // Returns false, so the text still handles its own moves and resizes.
    if (alvo == texto_ && (evento->type() == QEvent::Move || evento->type() == QEvent::Resize))
        Posiciona();
    return false;
}
