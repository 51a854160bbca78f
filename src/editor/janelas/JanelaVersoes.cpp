// The versions window: a list, two panes scrolling together, and the restore button.
#include "editor/janelas/JanelaVersoes.h"
#include "editor/Edicoes.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A pane of text a row a line, read-only and unwrapped so its rows stay beside the other's.
QPlainTextEdit* NovoPainel(QWidget* pai)
{
    // Undo is off because the pane is read-only and only ever replaced whole.
    auto* p = new QPlainTextEdit(pai);
    p->setReadOnly(true);
    p->setLineWrapMode(QPlainTextEdit::NoWrap);
    p->setUndoRedoEnabled(false);
    // A fixed-width font keeps the columns of both panes aligned.
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPointSize(10);
    p->setFont(fonte);
    return p;
}

// Each pane's scroll bar moves the other's.
void RolamJuntos(QScrollBar* a, QScrollBar* b)
{
    // The two connections do not loop: a scroll bar emits `valueChanged` only when its value
    // actually changes. The panes line up row for row only because `PoeLado` pads both to the same
    // length.
    QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}

QString Data(const QDateTime& quando)
{
    // Shown in local time, whatever zone the version's time was stored in.
    return quando.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// A pane's rows, their text and how each stands, built together.
struct Lado {
    // `Poe` adds to both lists at once, so row i of `linhas` is always described by `como[i]`.
    QStringList linhas;
    QList<JanelaVersoes::Linha> como;
    void Poe(const QString& linha, JanelaVersoes::Linha c)
    {
        linhas << linha;
        como << c;
    }
    void Mostra(QPlainTextEdit* painel) const
    {
        // Joining with newlines makes each row one block, so the loop can walk blocks and `como`
        // in step; it stops at whichever ends first.
        painel->setPlainText(linhas.join(u'\n'));
        QTextDocument* doc = painel->document();
        QTextBlock bloco = doc->begin();
        for (int i = 0; i < como.size() && bloco.isValid(); ++i, bloco = bloco.next()) {
            // Equal rows keep the pane's own background.
            if (como[i] == JanelaVersoes::Linha::Igual)
                continue;
            QTextBlockFormat f = bloco.blockFormat();
            f.setBackground(JanelaVersoes::CorDa(como[i]));
            // `setPlainText` has already discarded the old blocks, so only this version's marks
            // remain.
            QTextCursor(bloco).setBlockFormat(f);
        }
    }
};

} // namespace

QColor JanelaVersoes::CorDa(Linha linha)
{
    // Only the kinds that differ get a tint; Igual, never painted by `Mostra`, falls to white.
    switch (linha) {
    case Linha::Mudada: return {255, 240, 170};
    case Linha::Removida: return {255, 205, 205};
    case Linha::Acrescentada: return {200, 240, 200};
    case Linha::Vazia: return {232, 232, 232};
    case Linha::Igual: break;
    }
    return Qt::white;
}

// `hoje_` is the editor's live document, read again each time a version is shown, so the
// comparison always uses the text as it stands then.
JanelaVersoes::JanelaVersoes(const QTextDocument* hoje, QWidget* pai) : QWidget(pai, Qt::Window), hoje_(hoje)
{
    setWindowTitle(QStringLiteral("Quelar: versões do livro"));
    Livro = new QLabel(this);
    Livro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Lista = new QTreeWidget(this);
    Lista->setRootIsDecorated(false);
    // Short headings keep the counts in sight beside the panes; their tooltips say the rest.
    Lista->setHeaderLabels(
        {QStringLiteral("Substituída em"), QStringLiteral("Palavras"), QStringLiteral("+"), QStringLiteral("−")});
    Lista->headerItem()->setToolTip(2, QStringLiteral("Palavras que a versão seguinte acrescentou"));
    Lista->headerItem()->setToolTip(3, QStringLiteral("Palavras que a versão seguinte removeu"));
    Lista->setToolTip(QStringLiteral("Cada gravação guarda a versão que ela substitui; as palavras acrescentadas e "
                                     "removidas são as da versão seguinte"));
    Lista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Aviso = new QLabel(this);
    TituloVersao = new QLabel(this);
    TituloHoje = new QLabel(QStringLiteral("O texto de hoje, no editor"), this);
    Resumo = new QLabel(this);
    for (QLabel* rotulo : {Livro, Aviso, TituloVersao, TituloHoje, Resumo})
        rotulo->setWordWrap(true); // long paths and messages wrap instead of widening the window
    Versao = NovoPainel(this);
    Hoje = NovoPainel(this);
    RolamJuntos(Versao->verticalScrollBar(), Hoje->verticalScrollBar());
    RolamJuntos(Versao->horizontalScrollBar(), Hoje->horizontalScrollBar());
    btProxima = new QPushButton(QStringLiteral("Próxima mudança"), this);
    btRestaurar = new QPushButton(QStringLiteral("Restaurar"), this);
    btRestaurar->setToolTip(
        QStringLiteral("Restaura esta versão: põe-na no editor no lugar do texto de hoje; Ctrl+Z desfaz, e nada "
                       "é gravado até você gravar"));
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Lista, 1);
    esquerda->addWidget(Aviso);
    auto* titulos = new QHBoxLayout;
    titulos->addWidget(TituloVersao, 1);
    titulos->addWidget(TituloHoje, 1);
    auto* paineis = new QHBoxLayout;
    paineis->addWidget(Versao);
    paineis->addWidget(Hoje);
    // The buttons in a row of their own under both columns, so the window fits a small screen.
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btProxima);
    botoes->addWidget(btRestaurar);
    botoes->addWidget(btFechar);
    auto* direita = new QVBoxLayout;
    direita->addLayout(titulos);
    direita->addLayout(paineis, 1);
    direita->addWidget(Resumo);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 2);
    corpo->addLayout(direita, 5);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(Livro);
    coluna->addLayout(corpo, 1);
    coluna->addLayout(botoes);

    connect(Lista, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { MostraVersao(item ? Lista->indexOfTopLevelItem(item) : -1); });
    connect(btProxima, &QPushButton::clicked, this, &JanelaVersoes::VaiAProximaMudanca);
    connect(btRestaurar, &QPushButton::clicked, this, [this] {
        // Sends the bytes of the version on screen, then shows it again, because the text it is
        // compared with has changed.
        emit restaurar(bytes_);
        MostraVersao(Lista->indexOfTopLevelItem(Lista->currentItem())); // today's text changed
    });
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    resize(1100, 700);
}

void JanelaVersoes::Mostra(const QString& arquivoDoLivro, const ListaDeVersoes& lista)
{
    Livro->setText(arquivoDoLivro.isEmpty()
                       ? QStringLiteral("Livro novo, sem arquivo")
                       : QStringLiteral("Versões de %1").arg(lista.livro.isEmpty() ? arquivoDoLivro : lista.livro));
    versoes_ = lista.versoes;
    Lista->clear();
    for (const VersaoGuardada& v : versoes_) {
        // Columns: when it was replaced, its word count, and the words the next version added and
        // removed.
        auto* item = new QTreeWidgetItem(Lista,
                                         {Data(v.quando), QString::number(v.palavras), QStringLiteral("+%1").arg(v.acrescentadas),
                                          QStringLiteral("−%1").arg(v.removidas)});
        // Only the three count columns are right-aligned; the date stays left-aligned.
        for (int coluna = 1; coluna < 4; ++coluna)
            item->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
    }
    QStringList aviso;
    if (arquivoDoLivro.isEmpty())
        aviso << QStringLiteral("Este livro ainda não tem arquivo: grave-o, e cada gravação seguinte guardará aqui a "
                                "versão que substituir.");
    else if (versoes_.empty())
        aviso << QStringLiteral("Ainda não há versões deste livro: cada gravação guarda aqui a versão que ela substitui.");
    // Stray files in the versions folder are only counted here, not listed.
    if (lista.ignorados > 0)
        aviso << QStringLiteral("%1 arquivo(s) estranho(s) na pasta das versões foram deixados de lado.").arg(lista.ignorados);
    Aviso->setText(aviso.join(u' '));
    Aviso->setVisible(!aviso.isEmpty());
    // After `clear` no row is current, so selecting row 0 does emit `currentItemChanged` and shows
    // the newest entry; with no versions the panes are emptied directly.
    if (versoes_.empty())
        MostraVersao(-1);
    else
        Lista->setCurrentItem(Lista->topLevelItem(0));
}

void JanelaVersoes::MostraVersao(int i)
{
    // An index outside the list, -1 included, reads nothing and only clears.
    const bool ha = i >= 0 && i < int(versoes_.size());
    const std::optional<QByteArray> bytes = ha ? Versoes::Le(versoes_[size_t(i)]) : std::nullopt;
    btRestaurar->setEnabled(bytes.has_value());
    btProxima->setEnabled(false);
    // `bytes_` holds what "Restaurar" will send; it is emptied whenever nothing was read, and the
    // button is off then.
    bytes_ = bytes.value_or(QByteArray());
    if (!bytes) {
        // The reason is shown only for a real row whose file could not be read; with no row the
        // title is simply blank.
        TituloVersao->setText(ha ? QStringLiteral("Não consegui ler esta versão (%1): ela pode ter sido apagada ou "
                                                  "estar sem permissão de leitura. Escolha outra.")
                                       .arg(QFileInfo(versoes_[size_t(i)].arquivo).fileName())
                                 : QString());
        Versao->clear();
        Hoje->clear();
        Resumo->clear();
        return;
    }
    TituloVersao->setText(QStringLiteral("A versão substituída em %1").arg(Data(versoes_[size_t(i)].quando)));
    const QStringList versao = LinhasDosBytes(*bytes), hoje = LinhasDoDocumento(*hoje_);
    const QList<Mudanca> mudancas = ComparaLinhas(versao, hoje);
    PoeLado(versao, hoje, mudancas);
    int removidas = 0, acrescentadas = 0;
    // Sums the lines of every changed stretch across the whole comparison for the summary.
    for (const Mudanca& m : mudancas)
        removidas += m.removidas, acrescentadas += m.acrescentadas;
    Resumo->setText(mudancas.isEmpty() ? QStringLiteral("Igual ao texto de hoje.")
                                       : QStringLiteral("%1 trecho(s) diferente(s): %2 linha(s) na versão, %3 no texto de hoje")
                                             .arg(mudancas.size())
                                             .arg(removidas)
                                             .arg(acrescentadas));
    btProxima->setEnabled(!mudancas.isEmpty());
}

// Each Mudanca starts at `m.antes` in the version and replaces `removidas` lines there with
// `acrescentadas` lines of today's text. For {antes 2, removidas 3, acrescentadas 1}, rows 0 and 1
// are copied as equal, row 2 is Mudada on both sides, and rows 3 and 4 are Removida in the version
// and Vazia today. `a` then becomes 5 and `b` becomes 3.
void JanelaVersoes::PoeLado(const QStringList& versao, const QStringList& hoje, const QList<Mudanca>& mudancas)
{
    Lado antes, depois;
    inicios_.clear();
    int a = 0, b = 0;
    // Copies the version's and today's lines in step up to row `ate` of the version, taking the
    // lines between changes to be equal on both sides, so `a` and `b` advance together.
    const auto iguais = [&](int ate) {
        for (; a < ate; ++a, ++b) {
            antes.Poe(versao[a], Linha::Igual);
            depois.Poe(hoje[b], Linha::Igual);
        }
    };
    for (const Mudanca& m : mudancas) {
        iguais(m.antes);
        // The row where each change starts on the aligned sides. Rows only grow, so the list is
        // ascending, which `upper_bound` needs.
        inicios_ << antes.linhas.size();
        const int mudadas = std::min(m.removidas, m.acrescentadas);
        // Paired rows count as changed; the longer side's extra rows are removed or added, faced
        // by an empty row.
        for (int r = 0; r < std::max(m.removidas, m.acrescentadas); ++r) {
            const Linha aqui = r < mudadas ? Linha::Mudada : r < m.removidas ? Linha::Removida : Linha::Acrescentada;
            antes.Poe(r < m.removidas ? versao[a + r] : QString(), r < m.removidas ? aqui : Linha::Vazia);
            depois.Poe(r < m.acrescentadas ? hoje[b + r] : QString(), r < m.acrescentadas ? aqui : Linha::Vazia);
        }
        a += m.removidas;
        b += m.acrescentadas;
    }
    // The equal lines after the last change, to the end of the version.
    iguais(int(versao.size()));
    antes.Mostra(Versao);
    depois.Mostra(Hoje);
    // Opens at the first change with three rows of context above it; the other pane follows
    // through `RolamJuntos`.
    if (!inicios_.isEmpty())
        Versao->verticalScrollBar()->setValue(std::max(inicios_.first() - 3, 0));
}

void JanelaVersoes::VaiAProximaMudanca()
{
    // A pane scrolls a row a step; the change goes a few rows below the top, its context above.
    const int topo = Versao->verticalScrollBar()->value() + 3;
    // The first start strictly past that row, so the change already in place is skipped. With
    // starts 10 and 40 and the bar at 7: the top row is 10, the next start is 40, and the bar
    // moves to 37.
    const auto proxima = std::upper_bound(inicios_.begin(), inicios_.end(), topo);
    // Past the last change it wraps to the first: from 37 the row is 40, nothing lies beyond it,
    // and the bar goes back to 7. The button is off when `inicios_` is empty.
    const int linha = proxima == inicios_.end() ? inicios_.value(0) : *proxima;
    Versao->verticalScrollBar()->setValue(std::max(linha - 3, 0));
}
