// The book checked, spell-checked and counted as the author types: once typing pauses, the
// checker, the spelling and the counts run on a copy of the text off the window's thread; each
// problem and each unknown word is marked in the text with its message on hover, and the
// spelling's suggestions, "Adicionar ao dicionário" and "Ignorar" are on the text's right-click
// menu. A result for a text that has changed since is dropped.
#pragma once
#include "bancada/Verificador.h"
#include "editor/Contagem.h"
#include "editor/Ortografia.h"
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTextEdit>
#include <QThreadPool>
#include <functional>
#include <memory>

class QMenu;
class QPlainTextEdit;
class QTimer;

class RevisaoAoVivo : public QObject {
    Q_OBJECT
public:
    // `pasta` is the book's folder (its pictures and sounds), `arquivo` the book's file (its
    // list of the author's words lies beside it; empty for a book not yet saved).
    RevisaoAoVivo(QPlainTextEdit* texto, std::function<QString()> pasta, std::function<QString()> arquivo,
                  const QString& dicionario = QString::fromLatin1(DicionarioPadrao));
    ~RevisaoAoVivo() override;

    // Another box showing the same document (the text's own window): it gets the marks, the
    // messages on hover and the spelling's menu too.
    void Acompanha(QPlainTextEdit* outra);

    // How long typing must pause before the text is looked at again, in ms.
    void DefineEspera(int ms);
    // Looks at the text again at once (after a pause of no time).
    void Revisa();

    // The last result, for the text as it was when it was made.
    const Verificacao& UltimaVerificacao() const { return verificacao_; }
    const QList<PalavraErrada>& Erradas() const { return erradas_; }
    const ContagemLivro& Contagem() const { return contagem_; }
    // The marks in the text where it is on show: problems (errors and warnings told apart) and
    // unknown words. Only those are given to the text box, so a book with a thousand of them
    // costs no keystroke more than one with a few.
    const QList<QTextEdit::ExtraSelection>& Marcas() const { return marcas_; }
    // "1.234 palavras · 56 páginas · esta página: 87 palavras", for the caret's line.
    QString Resumo(int linha) const;
    // What the marks at a place in the text say; empty where there is none.
    QString DicaEm(int posicao) const;
    // The spelling's entries for the word at `posicao` put at the top of `menu`; whether there
    // was an unknown word there.
    bool PoeSugestoes(QMenu* menu, int posicao);
    // "sem dicionário: ..." when there is none, said once by the page.
    QString AvisoDoDicionario() const;

signals:
    // A result came in and the marks were put in the text.
    void revisado();

private:
    struct Resultado;
    void Comeca();
    void Aplica(const std::shared_ptr<Resultado>& r);
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void MostraMarcasVisiveis();
    // The marks on show in `caixa`.
    QList<QTextEdit::ExtraSelection> MarcasVisiveis(QPlainTextEdit* caixa) const;

    QPlainTextEdit* texto_;
    QList<QPointer<QPlainTextEdit>> outras_; // the other boxes of the same document
    std::function<QString()> pasta_, arquivo_;
    QTimer* espera_;
    QThreadPool trabalho_; // one worker
    // Hunspell answers one thread at a time: the worker, or the menu on the window's thread.
    std::unique_ptr<Ortografia> ortografia_;
    QMutex travaOrtografia_;
    QString palavrasLidas_; // the author's list loaded last
    quint64 versao_ = 0;    // the text's edits counted, so an old result is known
    bool trabalhando_ = false, denovo_ = false;
    Verificacao verificacao_;
    QList<PalavraErrada> erradas_;
    ContagemLivro contagem_;
    std::vector<int> paginaDaLinha_;
    struct MarcaTexto {
        int inicio, fim; // in the document, as the result was applied
        QColor cor;
        QString dica; // what the mark says on hover
    };
    QList<MarcaTexto> todas_;
    QList<QTextEdit::ExtraSelection> marcas_;
};
