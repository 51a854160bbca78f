// Brazilian Portuguese spelling of a book's prose, by Hunspell and the system's dictionary
// (Debian's hunspell-pt-br), with the author's own words and the words ignored for a session.
//
// Use: make one `Ortografia` per book, early: the dictionary is read on a thread of its own
// (about half a second) and the first question it must answer waits for it. A run that checks
// one book and ends asks for `Leitura::QuandoPrecisar`: `Erradas` then answers the book's words
// from the dictionary cut down to them (DicionarioRecortado.h), and only a suggestion or a word
// met later reads it whole.
// `CarregaPalavras(ArquivoDePalavras(livro))`, then `Erradas(texto, prosa)` for the whole book
// or `ErradasDaLinha` for one line (an editor's highlighter); `Sugestoes` for a word's
// replacements; "Adicionar ao dicionário" is `AdicionaPalavra`, "Ignorar" is `Ignora`.
// Without the dictionary `TemDicionario()` is false, `Aviso()` says so once for the caller to
// show, no word is wrong and everything else works.
// The dictionary's answers (right, or wrong with its suggestions) are remembered per word and,
// given a file of answers (`RespostasGuardadas`), kept there by `GuardaRespostas` for the next
// session, which reads the dictionary only for a word it has not met: reading it costs more
// than checking a whole book. The author's and the ignored words are never in that file.
// Words are asked in UTF-8, the dictionary's encoding. One thread uses an object.
#pragma once
#include "editor/Prosa.h"
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>

class Hunspell;
class TextoLivro;

struct PalavraErrada {
    int linha = 0;  // from 0
    int coluna = 0; // from 0, in characters (one a byte of the book's file)
    QString palavra;
    bool operator==(const PalavraErrada&) const = default;
};

// The system's Brazilian Portuguese dictionary: this, with ".aff" and ".dic".
inline constexpr const char* DicionarioPadrao = "/usr/share/hunspell/pt_BR";
// The largest list of the author's words read, so a wrong file named cannot fill the memory.
inline constexpr qint64 MaximoPalavrasPessoais = 1 << 20;

// The largest file of the dictionary's answers read; a larger one is started again.
inline constexpr qint64 MaximoRespostas = 8 << 20;

// The author's words beside the book: "NOME.palavras" for "NOME.txt".
QString ArquivoDePalavras(const QString& livro);
// The words of a list's bytes (Windows-1252, one a line, blank lines skipped).
QStringList LePalavrasPessoais(const QByteArray& bytes);

// One answer of the dictionary.
struct RespostaDicionario {
    bool certa = true;
    bool sugerida = false; // `sugestoes` were asked
    QStringList sugestoes;
    bool operator==(const RespostaDicionario&) const = default;
};
// The user's cache file of the dictionary `base`'s answers, named for the dictionary's files as
// they are now (path, size, time), so a changed dictionary starts a new one; empty without them.
QString RespostasGuardadas(const QString& base);
// The answers a file holds (UTF-8: a header line, then "+palavra", "-palavra" or
// "-palavra<TAB>sugestão<TAB>..." a line); none from a file of another form.
QHash<QString, RespostaDicionario> LeRespostas(const QByteArray& bytes);
QByteArray BytesDasRespostas(const QHash<QString, RespostaDicionario>& respostas);

class Ortografia {
public:
    // When the whole dictionary is read: at once, on a thread (an editor, which will meet every
    // word), or the first time a question needs it.
    enum class Leitura { Adiantada, QuandoPrecisar };
    // `base` + ".aff" and ".dic" are the dictionary's files; `respostas`, when given, the file of
    // its answers read now and written by `GuardaRespostas`.
    explicit Ortografia(const QString& base = QString::fromLatin1(DicionarioPadrao), const QString& respostas = {},
                        Leitura leitura = Leitura::Adiantada);
    ~Ortografia();
    Ortografia(const Ortografia&) = delete;
    Ortografia& operator=(const Ortografia&) = delete;

    // Whether the dictionary's files are there; known at once.
    bool TemDicionario() const { return temDicionario_; }
    // "sem dicionário: ..." without one, empty with it.
    QString Aviso() const;

    // Whether the dictionary, the author's words or the session's ignored ones hold the word;
    // always true without a dictionary. An author's word in lower case is right capitalised
    // too, and any in capitals, as Hunspell takes a dictionary's words.
    bool Correta(const QString& palavra) const;
    // The dictionary's replacements that the book's encoding can hold; none without it.
    QStringList Sugestoes(const QString& palavra) const;
    // "Ignorar": the word is right until this object ends.
    void Ignora(const QString& palavra);

    // Reads the author's list `arquivo`, which later additions go to; a missing file is an
    // empty list. Returns the Portuguese failure (unreadable, too big), or an empty text.
    QString CarregaPalavras(const QString& arquivo);
    // "Adicionar ao dicionário": appends the word to the list read last (creating the file)
    // and takes it as right. Returns the Portuguese failure, or an empty text.
    QString AdicionaPalavra(const QString& palavra);
    const QStringList& PalavrasPessoais() const { return pessoais_; }

    // Writes the answers to the file given, through a temporary file renamed over it, when they
    // changed; false when it could not (the answers only cost time to ask again).
    bool GuardaRespostas() const;

    // Asks the dictionary about the words it has not answered; before the whole dictionary is
    // read, a cut of it for just these words answers (a tenth of the time), exactly as it would.
    void ConsultaPalavras(const QStringList& palavras) const;

    // The prose words the dictionary does not hold, in line order.
    QList<PalavraErrada> ErradasDaLinha(int i, const QString& linha, const LinhaProsa& prosa) const;
    QList<PalavraErrada> Erradas(const TextoLivro& texto, const ProsaLivro& prosa) const;

private:
    void AceitaPessoal(const QString& palavra);
    bool Pessoal(const QString& palavra) const;
    void ComecaLeitura() const;
    // The dictionary cut down to `palavras`, read; null when it cannot be cut.
    std::unique_ptr<Hunspell> LeRecorte(const QStringList& palavras) const;
    // The dictionary once read (waiting for it); null without one.
    Hunspell* Dicionario() const;
    // The dictionary's answer, asked the first time; `comSugestoes` asks its suggestions too.
    const RespostaDicionario& Resposta(const QString& palavra, bool comSugestoes) const;

    const QString base_;
    bool temDicionario_ = false;
    mutable std::future<std::unique_ptr<Hunspell>> lendo_;
    mutable std::unique_ptr<Hunspell> hunspell_;
    QSet<QString> ignoradas_;
    QStringList pessoais_;
    QSet<QString> pessoaisExatas_, pessoaisMaiusculas_;
    QString arquivo_;
    const QString arquivoRespostas_;
    mutable QHash<QString, RespostaDicionario> respostas_;
    mutable bool respostasNovas_ = false;
};

// One word as editors and terminals read it: `LIVRO:LINHA:COLUNA: ortografia: "palavra"`,
// line and column from 1, then ` (sugestões: a, b)` or ` (sem sugestões)`.
QString FormataErrada(const QString& livro, const PalavraErrada& e, const QStringList& sugestoes);
// {"linha","coluna" (from 1),"palavra","sugestoes":[...]}
QJsonObject ErradaEmJson(const PalavraErrada& e, const QStringList& sugestoes);
