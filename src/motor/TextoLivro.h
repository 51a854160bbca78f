// Access to the book text, read line by line from the editor's document.
#pragma once
#include <QMetaObject>
#include <QString>
#include <QTextBlock>

class QTextDocument;

// The text is never copied: each line is read from the document when asked for.
// The last block read is remembered with its position, so reading the next line needs
// no search from the document's root, which keeps a page search linear.
// Each block also carries, in its user state, what its first four characters make of it
// (a page marker and its number, the end marker, or neither), worked out the first time a
// search passes it, so searches read that small number instead of the line's text. An edit
// makes only the blocks it touched be worked out again: the document names them when it has
// a layout, as the editor's always has. Without one, an edit makes every head old, through
// the edit generation stamped beside each class.
class TextoLivro {
public:
    explicit TextoLivro(QTextDocument* documento);
    ~TextoLivro();
    TextoLivro(const TextoLivro&) = delete;
    TextoLivro& operator=(const TextoLivro&) = delete;

    QTextDocument* documento() const { return doc_; }
    // Number of lines; a document with no text holds none.
    int NumLinhas() const;
    // Line i (at most its first 4096 characters), or an empty line outside the text.
    QString LeLinha(int i) const;
    // First character of line i, or a null character for an empty line or outside the text.
    QChar PrimeiroCaractere(int i) const;

    // One of the last three lines is exactly "@FIM".
    bool EhTextoPadrao() const;
    // The page search: `linha` is the page's marker line when found, otherwise the line
    // where the search stopped (the end marker, or the number of lines).
    struct Busca {
        bool achou;
        int linha;
    };
    Busca AchaPagina(int pagina, int inicio) const;

    // What line i's first four characters make of it: 0 to 999 a page marker ("@" and three
    // digits), or one of these.
    enum : int { MarcadorFim = 1000, OutraArroba = 1001, NaoMarcador = 1002 };
    int ClasseLinha(int i) const;

private:
    // Moves the remembered block to line i; false outside the text.
    bool Vai(int i) const;
    // What the remembered block's head makes of it, worked out now if the block lacks it.
    int ClasseAtual() const;
    void EsqueceClasses();
    // The blocks holding the characters from `posicao` to `posicao + quantos`.
    void EsqueceTrecho(int posicao, int quantos);

    // A class is below 2048; the generation fills the user state's bits above it.
    static constexpr int ClassesPorGeracao = 2048;
    static constexpr int GeracoesAteReiniciar = 1 << 19;
    int geracao_ = 0;
    bool trechoVisto_ = false; // the document named the blocks of the edit under way

    QTextDocument* doc_;
    mutable QTextBlock ultimo_;
    mutable int indiceUltimo_ = -1;
    mutable int posicaoUltimo_ = 0; // document position of ultimo_'s first character
    QMetaObject::Connection vigia_, vigiaTrecho_;
};

// Page key: "@" and the number in three digits; other lengths match nothing.
QString ChavePagina(int pagina);
