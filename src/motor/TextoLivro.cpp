// Access to the book text, read line by line from the editor's document.
#include "motor/TextoLivro.h"
#include <QTextDocument>

namespace {

constexpr int MarcadorFim = TextoLivro::MarcadorFim;
constexpr int OutraArroba = TextoLivro::OutraArroba;
constexpr int NaoMarcador = TextoLivro::NaoMarcador;

// A block's class, kept in its user state (-1, the document's default, means not worked out yet).
int Classe(const QTextBlock& bloco)
{
    const QString linha = bloco.text();
    if (linha.size() < 4 || linha[0] != u'@')
        return NaoMarcador;
    if (QStringView(linha).left(4) == u"@FIM")
        return MarcadorFim;
    int numero = 0;
    for (int k = 1; k <= 3; ++k) {
        if (linha[k] < u'0' || linha[k] > u'9')
            return OutraArroba;
        numero = numero * 10 + (linha[k].unicode() - u'0');
    }
    return numero;
}

} // namespace

TextoLivro::TextoLivro(QTextDocument* documento) : doc_(documento)
{
    EsqueceClasses();
    // Any edit moves the remembered block. The precise signal comes first, and only from a
    // document with a layout; the general one always follows.
    vigiaTrecho_ = QObject::connect(doc_, &QTextDocument::contentsChange, doc_, [this](int posicao, int, int adicionados) {
        indiceUltimo_ = -1;
        EsqueceTrecho(posicao, adicionados);
        trechoVisto_ = true;
    });
    vigia_ = QObject::connect(doc_, &QTextDocument::contentsChanged, doc_, [this] {
        indiceUltimo_ = -1;
        if (!trechoVisto_ && ++geracao_ == GeracoesAteReiniciar)
            EsqueceClasses();
        trechoVisto_ = false;
    });
}

void TextoLivro::EsqueceClasses()
{
    geracao_ = 0;
    for (QTextBlock b = doc_->firstBlock(); b.isValid(); b = b.next())
        b.setUserState(-1);
}

void TextoLivro::EsqueceTrecho(int posicao, int quantos)
{
    // The block where the change ends counts too: a line break typed at a line's end
    // starts the next block there.
    const QTextBlock fim = doc_->findBlock(posicao + quantos);
    QTextBlock b = doc_->findBlock(posicao);
    if (!b.isValid())
        b = doc_->lastBlock();
    for (; b.isValid(); b = b.next()) {
        b.setUserState(-1);
        if (b == fim)
            break;
    }
}

int TextoLivro::ClasseAtual() const
{
    // The user state holds the class and the edit generation it was worked out in.
    const int estado = ultimo_.userState();
    if (estado >= 0 && estado / ClassesPorGeracao == geracao_)
        return estado % ClassesPorGeracao;
    // Most lines are prose: their length or first character settles them without the text.
    const bool marcador = ultimo_.length() > 4 && doc_->characterAt(posicaoUltimo_) == u'@';
    const int classe = marcador ? Classe(ultimo_) : NaoMarcador;
    ultimo_.setUserState(geracao_ * ClassesPorGeracao + classe);
    return classe;
}

TextoLivro::~TextoLivro()
{
    QObject::disconnect(vigia_);
    QObject::disconnect(vigiaTrecho_);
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

int TextoLivro::ClasseLinha(int i) const
{
    return Vai(i) ? ClasseAtual() : NaoMarcador;
}

TextoLivro::Busca TextoLivro::AchaPagina(int pagina, int inicio) const
{
    // Numbers 0 to 999 have three-digit keys; any other key can only equal an odd head
    // such as "@0-5", which is then compared as text.
    const bool tresDigitos = pagina >= 0 && pagina <= 999;
    const QString chave = ChavePagina(pagina);
    const int n = NumLinhas();
    int i = std::max(inicio, 0);
    for (; i < n && Vai(i); ++i) {
        const int classe = ClasseAtual();
        if (classe == NaoMarcador)
            continue;
        if (classe == MarcadorFim)
            return {false, i};
        if (tresDigitos ? classe == pagina : classe == OutraArroba && LeLinha(i).left(4) == chave)
            return {true, i};
    }
    return {false, i};
}
