/*
 * Edits to the text box raise a version counter and restart a single-shot timer. When the timer
 * fires, Comeca copies the lines and hands them to a one-thread pool. The worker builds its own
 * document, runs the check, the prose count and, under the spelling mutex, the spelling pass, then
 * posts the result back to the application's thread. Aplica drops a result whose version is stale,
 * or that another pass was requested after; otherwise it stores the result and turns problems and
 * unknown words into document-position marks, and MostraMarcasVisiveis gives each box only the
 * marks near its view. An event filter on the main box and each followed box answers tooltips from
 * the marks and adds spelling entries to the context menu.
 */
#include "editor/janelas/RevisaoAoVivo.h"
#include "editor/Edicoes.h"
#include "motor/ArquivoLivro.h"
#include "motor/TextoLivro.h"
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {

const QColor CorErro(0xc0, 0, 0), CorAviso(0xd0, 0x80, 0), CorOrtografia(0x30, 0x50, 0xe0);

// A wavy underline over [inicio, fim) in document positions: the anchor stays at inicio and the
// cursor moves to fim.
QTextEdit::ExtraSelection Marca(QTextDocument* documento, int inicio, int fim, const QColor& cor)
{
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(documento);
    s.cursor.setPosition(inicio);
    s.cursor.setPosition(fim, QTextCursor::KeepAnchor);
    s.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    s.format.setUnderlineColor(cor);
    return s;
}

} // namespace

// What the worker makes of one copy of the text.
struct RevisaoAoVivo::Resultado {
    // The value of versao_ when the lines were copied; Aplica compares it with the current count
    // to spot a stale result.
    quint64 versao = 0;
    Verificacao verificacao;
    QList<PalavraErrada> erradas;
    ContagemLivro contagem;
    // The page of each prose line, indexed by line, read by Resumo for the caret's page.
    std::vector<int> paginaDaLinha;
};

RevisaoAoVivo::RevisaoAoVivo(QPlainTextEdit* texto, std::function<QString()> pasta, std::function<QString()> arquivo,
                             const QString& dicionario)
    : QObject(texto), texto_(texto), pasta_(std::move(pasta)), arquivo_(std::move(arquivo)), espera_(new QTimer(this)),
      ortografia_(std::make_unique<Ortografia>(dicionario, RespostasGuardadas(dicionario)))
{
    // One thread, so at most one worker runs; Comeca also refuses to start a second while
    // trabalhando_ is set.
    trabalho_.setMaxThreadCount(1);
    espera_->setSingleShot(true);
    espera_->setInterval(300);
    connect(espera_, &QTimer::timeout, this, &RevisaoAoVivo::Comeca);
    // Each content change counts as a new version and restarts the timer, so a burst of typing
    // starts one pass, 300 ms after the last keystroke by default.
    connect(texto_->document(), &QTextDocument::contentsChanged, this, [this] {
        ++versao_;
        espera_->start();
    });
    connect(texto_->verticalScrollBar(), &QScrollBar::valueChanged, this, &RevisaoAoVivo::MostraMarcasVisiveis);
    // Filters on both: mouse tooltips and right-clicks arrive on the viewport, while the
    // keyboard's menu key arrives on the box itself.
    texto_->viewport()->installEventFilter(this);
    texto_->installEventFilter(this);
}

RevisaoAoVivo::~RevisaoAoVivo()
{
    // A worker still running holds the spelling: it finishes before the spelling goes.
    trabalho_.waitForDone();
    // After waitForDone no worker is left, so the answers are saved with nothing else using the
    // spelling.
    QMutexLocker trava(&travaOrtografia_);
    ortografia_->GuardaRespostas();
}

void RevisaoAoVivo::DefineEspera(int ms)
{
    espera_->setInterval(ms);
}

void RevisaoAoVivo::Revisa()
{
    // Stopping the timer keeps a pending pause from starting another pass right after this one.
    espera_->stop();
    Comeca();
}

void RevisaoAoVivo::Comeca()
{
    if (trabalhando_) {
        denovo_ = true; // one worker at a time; the newest text is looked at when it ends
        return;
    }
    trabalhando_ = true;
    // The worker never reads the box's document; it gets a copy of its lines taken here on the
    // window's thread.
    QStringList linhas = LinhasDoDocumento(*texto_->document());
    const quint64 versao = versao_;
    const QString pasta = pasta_(), arquivo = arquivo_();
    // Tracks whether this object still exists when the queued result arrives.
    QPointer<RevisaoAoVivo> eu(this);
    trabalho_.start([this, eu, linhas = std::move(linhas), versao, pasta, arquivo] {
        auto r = std::make_shared<Resultado>();
        r->versao = versao;
        // A private document rebuilt from the copied lines, read only by this worker.
        QTextDocument documento;
        PoeLinhas(documento, linhas);
        TextoLivro livro(&documento);
        r->verificacao = VerificaLivro(livro, pasta);
        const ProsaLivro prosa = ProsaDoLivro(livro);
        r->contagem = ContaLivro(livro, prosa);
        for (const LinhaProsa& l : prosa.linhas)
            r->paginaDaLinha.push_back(l.pagina);
        {
            QMutexLocker trava(&travaOrtografia_);
            // The author's word list is reloaded only when the book's file name differs from the
            // one loaded last; an empty name loads an empty path.
            if (arquivo != palavrasLidas_) {
                ortografia_->CarregaPalavras(arquivo.isEmpty() ? QString() : ArquivoDePalavras(arquivo));
                palavrasLidas_ = arquivo;
            }
            // Done under the lock because the menu on the window's thread also asks the spelling
            // for suggestions and new words.
            r->erradas = ortografia_->Erradas(livro, prosa);
        }
        // Queued to qApp so Aplica runs on the window's thread; if the object is gone by then, eu
        // is null and the result is dropped.
        QMetaObject::invokeMethod(
            qApp,
            [eu, r] {
                if (eu)
                    eu->Aplica(r);
            },
            Qt::QueuedConnection);
    });
}

void RevisaoAoVivo::Aplica(const std::shared_ptr<Resultado>& r)
{
    // Cleared first so the Comeca below can start a new worker.
    trabalhando_ = false;
    // Example: the worker ran on version 5 while typing raised versao_ to 7, so the result is
    // dropped and a pass on the current text is started.
    if (denovo_ || r->versao != versao_) {
        // Made for a text that has changed since: the newer one is looked at instead.
        denovo_ = false;
        // If the pause timer is still counting, its timeout will start the pass; starting now
        // would look at text still being typed.
        if (!espera_->isActive())
            Comeca();
        return;
    }
    verificacao_ = std::move(r->verificacao);
    erradas_ = std::move(r->erradas);
    contagem_ = std::move(r->contagem);
    paginaDaLinha_ = std::move(r->paginaDaLinha);

    QTextDocument* documento = texto_->document();
    // Marks are rebuilt from scratch; their positions hold for the document as it stands now,
    // which matches this result's version.
    todas_.clear();
    for (const Problema& p : verificacao_.problemas) {
        const QTextBlock b = documento->findBlockByNumber(p.linha);
        if (b.isValid())
            todas_.append({b.position(), b.position() + std::max(1, b.length() - 1), p.erro ? CorErro : CorAviso,
                           (p.erro ? QStringLiteral("erro: ") : QStringLiteral("aviso: ")) + p.mensagem});
    }
    for (const PalavraErrada& e : erradas_) {
        const QTextBlock b = documento->findBlockByNumber(e.linha);
        if (b.isValid())
            todas_.append({b.position() + e.coluna, b.position() + e.coluna + int(e.palavra.size()), CorOrtografia,
                           QStringLiteral("ortografia: \"%1\" não está no dicionário").arg(e.palavra)});
    }
    MostraMarcasVisiveis();
    emit revisado();
}

QList<QTextEdit::ExtraSelection> RevisaoAoVivo::MarcasVisiveis(QPlainTextEdit* caixa) const
{
    // What is on show, and a screenful either side so a short scroll finds its marks there.
    const QRect area = caixa->viewport()->rect();
    // Positions under points one screen above the top and two screens down from it; a mark is kept
    // if it overlaps that range, touching ends included.
    const int inicio = caixa->cursorForPosition(QPoint(0, -area.height())).position();
    const int fim = caixa->cursorForPosition(QPoint(area.width(), 2 * area.height())).position();
    QList<QTextEdit::ExtraSelection> marcas;
    for (const MarcaTexto& m : todas_)
        if (m.fim >= inicio && m.inicio <= fim)
            marcas << Marca(caixa->document(), m.inicio, m.fim, m.cor);
    return marcas;
}

void RevisaoAoVivo::MostraMarcasVisiveis()
{
    // marcas_ keeps the main box's set for Marcas(); each other box computes its own because its
    // scroll differs.
    marcas_ = MarcasVisiveis(texto_);
    texto_->setExtraSelections(marcas_);
    // Entries become null once their box is destroyed and are skipped.
    for (QPlainTextEdit* outra : std::as_const(outras_))
        if (outra)
            outra->setExtraSelections(MarcasVisiveis(outra));
}

void RevisaoAoVivo::Acompanha(QPlainTextEdit* outra)
{
    // A box already followed is ignored, so its connections and filters are not doubled.
    if (outras_.contains(outra))
        return;
    outras_.append(outra);
    connect(outra->verticalScrollBar(), &QScrollBar::valueChanged, this, &RevisaoAoVivo::MostraMarcasVisiveis);
    outra->viewport()->installEventFilter(this);
    outra->installEventFilter(this);
    // The box gets the current marks at once instead of waiting for the next result.
    outra->setExtraSelections(MarcasVisiveis(outra));
}

QString RevisaoAoVivo::Resumo(int linha) const
{
    // The Brazilian locale groups thousands with dots: 1234 becomes "1.234".
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QString resumo = QStringLiteral("%1 palavras · %2 páginas")
                         .arg(pt.toString(contagem_.palavras), pt.toString(qulonglong(contagem_.paginas.size())));
    // A line outside the table, or a negative one, gives page -1; a page missing from the count
    // leaves the per-page part out.
    const int pagina = linha >= 0 && size_t(linha) < paginaDaLinha_.size() ? paginaDaLinha_[size_t(linha)] : -1;
    if (const auto it = contagem_.paginas.find(pagina); it != contagem_.paginas.end())
        resumo += QStringLiteral(" · página %1: %2 palavras")
                      .arg(pagina, 3, 10, QLatin1Char('0'))
                      .arg(pt.toString(it->second.palavras));
    return resumo;
}

QString RevisaoAoVivo::DicaEm(int posicao) const
{
    QStringList dicas;
    // Every mark covering the position, half-open at its end; overlapping marks give one line
    // each.
    for (const MarcaTexto& m : todas_)
        if (m.inicio <= posicao && posicao < m.fim)
            dicas << m.dica;
    return dicas.join(u'\n');
}

bool RevisaoAoVivo::PoeSugestoes(QMenu* menu, int posicao)
{
    const QTextBlock b = texto_->document()->findBlock(posicao);
    const auto errada = std::find_if(erradas_.begin(), erradas_.end(), [&](const PalavraErrada& e) {
        const int inicio = b.position() + e.coluna;
        // The end is inclusive here, so a caret just after the word still counts. Example: "casa"
        // at column 3 of a block at 100 matches positions 103 to 107.
        return e.linha == b.blockNumber() && inicio <= posicao && posicao <= inicio + e.palavra.size();
    });
    if (errada == erradas_.end())
        return false;
    // A copy, which the menu's handlers capture, so they do not depend on erradas_ after a later
    // result replaces it.
    const PalavraErrada e = *errada;
    QStringList sugestoes;
    {
        // Locked because the worker may be using the spelling at the same moment.
        QMutexLocker trava(&travaOrtografia_);
        sugestoes = ortografia_->Sugestoes(e.palavra);
    }
    // Each entry is inserted before the menu's first action, so the spelling's entries end up at
    // the top in order; an empty menu gives null, which appends.
    QAction* primeira = menu->actions().value(0);
    const auto poe = [&](QAction* acao) { menu->insertAction(primeira, acao); };
    // At most eight suggestions are offered.
    for (const QString& s : sugestoes.mid(0, 8)) {
        auto* acao = new QAction(s, menu);
        // The word's span is recomputed from the block and column captured when the menu opened
        // and replaced by the suggestion; the change itself sets off a new pass.
        connect(acao, &QAction::triggered, this, [this, b, e, s] {
            QTextCursor c(texto_->document());
            c.setPosition(b.position() + e.coluna);
            c.setPosition(b.position() + e.coluna + int(e.palavra.size()), QTextCursor::KeepAnchor);
            c.insertText(s);
        });
        poe(acao);
    }
    if (sugestoes.isEmpty()) {
        auto* nenhuma = new QAction(QStringLiteral("(sem sugestões)"), menu);
        nenhuma->setEnabled(false);
        poe(nenhuma);
    }
    auto* adiciona = new QAction(QStringLiteral("Adicionar ao dicionário"), menu);
    // Without a saved book there is no word list beside it, so adding is disabled and the tooltip
    // says why.
    if (arquivo_().isEmpty()) {
        adiciona->setEnabled(false);
        adiciona->setToolTip(QStringLiteral("Grave o livro com um nome: a lista de palavras fica ao lado dele"));
    }
    connect(adiciona, &QAction::triggered, this, [this, e] {
        QMutexLocker trava(&travaOrtografia_);
        ortografia_->AdicionaPalavra(e.palavra);
        // Released before Revisa, so the pass it starts does not wait on this handler's lock.
        trava.unlock();
        // An immediate pass removes the marks of the word just added; the same happens for
        // "Ignorar" below.
        Revisa();
    });
    poe(adiciona);
    auto* ignora = new QAction(QStringLiteral("Ignorar"), menu);
    connect(ignora, &QAction::triggered, this, [this, e] {
        QMutexLocker trava(&travaOrtografia_);
        ortografia_->Ignora(e.palavra);
        trava.unlock();
        Revisa();
    });
    poe(ignora);
    // Separates the spelling's entries from the box's standard ones.
    menu->insertSeparator(primeira);
    return true;
}

QString RevisaoAoVivo::AvisoDoDicionario() const
{
    // Empty when a dictionary is loaded; otherwise the spelling's own message.
    return ortografia_->TemDicionario() ? QString() : ortografia_->Aviso();
}

bool RevisaoAoVivo::eventFilter(QObject* alvo, QEvent* evento)
{
    // Every event of the boxes passes here (paints, keys): only these two are looked at.
    if (evento->type() != QEvent::ToolTip && evento->type() != QEvent::ContextMenu)
        return QObject::eventFilter(alvo, evento);
    // Works out which box the event belongs to: the main box or a followed one, matched either by
    // the box or by its viewport.
    QPlainTextEdit* caixa = alvo == texto_ || alvo == texto_->viewport() ? texto_ : nullptr;
    for (QPlainTextEdit* c : std::as_const(outras_))
        if (c && (alvo == c || alvo == c->viewport()))
            caixa = c;
    if (!caixa)
        return QObject::eventFilter(alvo, evento);
    // Tooltips are answered only from the viewport, where the event's position is in the
    // viewport's coordinates.
    if (alvo == caixa->viewport() && evento->type() == QEvent::ToolTip) {
        const auto* ajuda = static_cast<QHelpEvent*>(evento);
        const QString dica = DicaEm(caixa->cursorForPosition(ajuda->pos()).position());
        if (dica.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ajuda->globalPos(), dica, caixa->viewport());
        // Consumed even when hidden, so the box's own tooltip handling does not run.
        return true;
    }
    if (evento->type() == QEvent::ContextMenu) {
        // From the mouse, on the viewport; from the keyboard's menu key, on the text box.
        const auto* pedido = static_cast<QContextMenuEvent*>(evento);
        // The keyboard's event carries box coordinates, which are mapped to the viewport's for
        // cursorForPosition.
        const QPoint ponto = alvo == caixa ? caixa->viewport()->mapFrom(caixa, pedido->pos()) : pedido->pos();
        // The menu is deleted when exec returns, and the actions parented to it go with it.
        std::unique_ptr<QMenu> menu(caixa->createStandardContextMenu());
        // The standard menu is shown whether or not an unknown word was found there.
        PoeSugestoes(menu.get(), caixa->cursorForPosition(ponto).position());
        menu->exec(pedido->globalPos());
        return true;
    }
    return QObject::eventFilter(alvo, evento);
}
