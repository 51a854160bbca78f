// The named games window "Jogos salvos".
#include "motor/janelas/JanelaSalvos.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The list's line of a game: its name, where it stands, when it was saved.
QString Legenda(const SalvoComNome& s)
{
    // A damaged file has no page or character to show, so a note takes their place.
    const QString onde = s.danificado ? QStringLiteral("(arquivo danificado)")
                                      : QStringLiteral("Página %1 · %2").arg(s.pagina).arg(s.nomePers);
    // Three lines per entry: name, page and character (or the note), and the save time.
    return s.nome + u'\n' + onde + u'\n' + s.data.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Without a thumbnail, a dark grey square of the same size keeps all rows aligned.
QIcon Icone(const SalvoComNome& s)
{
    if (!s.miniatura.isNull())
        return QIcon(QPixmap::fromImage(s.miniatura));
    QPixmap vazio(TamanhoMiniatura);
    vazio.fill(Qt::darkGray);
    return QIcon(vazio);
}

} // namespace

JanelaSalvos::JanelaSalvos(QWidget* pai)
    : QWidget(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Jogos salvos"));
    resize(440, 460);
    Lista = new QListWidget(this);
    Lista->setIconSize(QSize(120, 80));
    Lista->setSpacing(2);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Nome = new QLineEdit(this);
    // The name field's length is capped at MaximoNomeSalvo.
    Nome->setMaxLength(MaximoNomeSalvo);
    Nome->setPlaceholderText(QStringLiteral("Nome do jogo"));
    btSalvar = new QPushButton(QStringLiteral("Salvar o jogo atual"), this);
    btAbrir = new QPushButton(QStringLiteral("Abrir"), this);
    btRenomear = new QPushButton(QStringLiteral("Renomear"), this);
    btApagar = new QPushButton(QStringLiteral("Apagar"), this);
    // A Yes answer means true; any other answer, closing the box included, means false.
    confirma = [this](const QString& pergunta) {
        return QMessageBox::question(this, windowTitle(), pergunta) == QMessageBox::Yes;
    };

    auto* nomeLinha = new QHBoxLayout;
    nomeLinha->addWidget(new QLabel(QStringLiteral("Nome:"), this));
    nomeLinha->addWidget(Nome, 1);
    nomeLinha->addWidget(btSalvar);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btAbrir, btRenomear, btApagar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Lista, 1);
    tudo->addLayout(botoes);
    tudo->addLayout(nomeLinha);

    // Choosing a row copies its name into the field, so renaming starts from the current name.
    connect(Lista, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha >= 0 && linha < salvos_.size())
            Nome->setText(salvos_[linha].nome);
        AtualizaBotoes();
    });
    connect(Nome, &QLineEdit::textChanged, this, &JanelaSalvos::AtualizaBotoes);
    connect(Lista, &QListWidget::itemDoubleClicked, btAbrir, &QPushButton::click);
    connect(btAbrir, &QPushButton::clicked, this, [this] { emit abrir(Selecionado()); });
    connect(btRenomear, &QPushButton::clicked, this, [this] { emit renomear(Selecionado(), Nome->text()); });
    // Deleting asks first; declining emits nothing.
    connect(btApagar, &QPushButton::clicked, this, [this] {
        const QString nome = Selecionado();
        if (confirma(QStringLiteral("Apagar o jogo salvo \"%1\"?").arg(nome)))
            emit apagar(nome);
    });
    // The name is trimmed before use, and the question appears only when a listed game already has
    // that trimmed name.
    connect(btSalvar, &QPushButton::clicked, this, [this] {
        const QString nome = Nome->text().trimmed();
        if (!Existe(nome) || confirma(QStringLiteral("Já há um jogo salvo com o nome \"%1\". Substituir?").arg(nome)))
            emit salvar(nome);
    });
    AtualizaBotoes();
}

// Refreshes the list while keeping the selection by name: a row whose name matches becomes
// current, and if none matches, no row is.
void JanelaSalvos::Mostra(const QList<SalvoComNome>& salvos)
{
    const QString selecionado = Selecionado();
    salvos_ = salvos;
    // With Lista's signals blocked, clearing and refilling it cannot fire the row handler, which
    // would rewrite the name field; that is why AtualizaBotoes is called by hand at the end.
    const QSignalBlocker quieta(Lista);
    Lista->clear();
    for (const SalvoComNome& s : salvos) {
        Lista->addItem(new QListWidgetItem(Icone(s), Legenda(s)));
        if (s.nome == selecionado)
            Lista->setCurrentRow(Lista->count() - 1);
    }
    AtualizaBotoes();
}

// An empty string means no row is chosen.
QString JanelaSalvos::Selecionado() const
{
    const int linha = Lista->currentRow();
    return linha >= 0 && linha < salvos_.size() ? salvos_[linha].nome : QString();
}

bool JanelaSalvos::Existe(const QString& nome) const
{
    return std::any_of(salvos_.cbegin(), salvos_.cend(), [&](const SalvoComNome& s) { return s.nome == nome; });
}

// Abrir needs a chosen, undamaged game; Renomear needs a chosen game and a non-blank name; Apagar
// needs only a chosen game; Salvar needs only a non-blank name.
void JanelaSalvos::AtualizaBotoes()
{
    const int linha = Lista->currentRow();
    const bool escolhido = linha >= 0 && linha < salvos_.size();
    // The range test comes first, so salvos_ is indexed only for a valid row.
    btAbrir->setEnabled(escolhido && !salvos_[linha].danificado);
    btRenomear->setEnabled(escolhido && !Nome->text().trimmed().isEmpty());
    btApagar->setEnabled(escolhido);
    btSalvar->setEnabled(!Nome->text().trimmed().isEmpty());
}
