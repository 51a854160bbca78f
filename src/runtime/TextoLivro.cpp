// Access to the book text, read line by line from the editor's document.
#include "runtime/TextoLivro.h"
#include <QTextDocument>

TextoLivro::TextoLivro(QTextDocument* documento) : doc_(documento)
{
    // An edit invalidates the remembered block.
    vigia_ = QObject::connect(doc_, &QTextDocument::contentsChanged, doc_, [this] { indiceUltimo_ = -1; });
}

TextoLivro::~TextoLivro()
{
    QObject::disconnect(vigia_);
}

int TextoLivro::NumLinhas() const
{
    // An empty document still holds one empty block; the editor counts it as no line.
    if (doc_->blockCount() == 1 && doc_->firstBlock().length() <= 1)
        return 0;
    return doc_->blockCount();
}

bool TextoLivro::Vai(int i) const
{
    // An empty last block reads as an empty line either way, so blockCount bounds the text.
    if (i < 0 || i >= doc_->blockCount())
        return false;
    // The document may have changed since the last read; the watcher then dropped the cache.
    if (indiceUltimo_ >= 0 && i == indiceUltimo_)
        return true;
    if (indiceUltimo_ >= 0 && i == indiceUltimo_ + 1) {
        posicaoUltimo_ += ultimo_.length();
        ultimo_ = ultimo_.next();
    } else {
        ultimo_ = doc_->findBlockByNumber(i);
        posicaoUltimo_ = ultimo_.position();
    }
    indiceUltimo_ = i;
    return true;
}

QString TextoLivro::LeLinha(int i) const
{
    if (!Vai(i))
        return QString();
    QString linha = ultimo_.text();
    linha.truncate(4096);
    return linha;
}

QChar TextoLivro::PrimeiroCaractere(int i) const
{
    if (!Vai(i) || ultimo_.length() <= 1)
        return QChar();
    return doc_->characterAt(posicaoUltimo_);
}

bool TextoLivro::EhTextoPadrao() const
{
    const int n = NumLinhas();
    for (int i = n - 3; i < n; ++i)
        if (LeLinha(i) == QLatin1String("@FIM"))
            return true;
    return false;
}

QString ChavePagina(int pagina)
{
    const QString numero = QString::number(pagina);
    // Four or more characters after "@" can never equal a four-character line head.
    const qsizetype zeros = std::max<qsizetype>(0, 3 - numero.size());
    return QLatin1Char('@') + QString(zeros, QLatin1Char('0')) + numero;
}

TextoLivro::Busca TextoLivro::AchaPagina(int pagina, int inicio) const
{
    const QString chave = ChavePagina(pagina);
    const int n = NumLinhas();
    int i = std::max(inicio, 0);
    for (; i < n; ++i) {
        // Reading a character costs a walk through the document's tree; a line shorter than
        // four characters can be neither the end marker nor a page key, so its length decides.
        if (!Vai(i) || ultimo_.length() <= 4 || doc_->characterAt(posicaoUltimo_) != u'@')
            continue;
        const QString cabeca = LeLinha(i).left(4);
        if (cabeca == QLatin1String("@FIM"))
            return {false, i};
        if (cabeca == chave)
            return {true, i};
    }
    return {false, i};
}
