// The bounds and names of a book package.
#include "publicacao/RegrasPacote.h"
#include "arquivos/PastaJogo.h"
#include "biblioteca/Biblioteca.h"
#include <algorithm>

namespace {

const QString ExtensaoTexto = QStringLiteral(".txt");
constexpr qsizetype MaiorParte = 255; // bytes of one file name on Linux file systems
constexpr qsizetype MaiorNome = 1024; // bytes of a whole name, well inside a path's bounds
constexpr qsizetype MaiorNaMensagem = 80;

QString Tamanho(qint64 bytes)
{
    constexpr qint64 mib = 1024 * 1024;
    return bytes % mib == 0 ? QStringLiteral("%1 MiB").arg(bytes / mib) : QStringLiteral("%1 bytes").arg(bytes);
}

bool Controle(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Why one part of a name between "/" cannot be; empty when it can.
QString MotivoDaParte(QStringView parte, const QString& nome)
{
    const QString citado = NomeNaMensagem(nome);
    if (parte == u"..")
        return QStringLiteral("o nome \"%1\" sai da pasta do livro (\"..\")").arg(citado);
    if (parte.isEmpty() || parte == u".")
        return QStringLiteral("o nome \"%1\" tem uma parte vazia ou \".\"").arg(citado);
    if (parte.toUtf8().size() > MaiorParte)
        return QStringLiteral("o nome \"%1\" tem uma parte longa demais").arg(citado);
    // The book's folder holds its own album and dice strips; the program's names go no further.
    if (NomeDoPrograma(parte) && !(parte.size() == nome.size() && FigurasDaPasta.contains(nome)))
        return QStringLiteral("o nome \"%1\" é de um arquivo do programa").arg(citado);
    return {};
}

} // namespace

bool LimitesPacote::DentroDaRazao(qint64 bytes, qint64 comprimido) const
{
    // Compressed sizes never pass the package's bytes, so this cannot overflow.
    return bytes <= livreDeRazao + qint64(razao) * comprimido;
}

QString LimitesPacote::PassaDosBytes() const
{
    return QStringLiteral("o pacote passa de %1").arg(Tamanho(bytes));
}

QString LimitesPacote::PassaDosArquivos() const
{
    return QStringLiteral("o pacote tem mais de %1 arquivos").arg(arquivos);
}

QString LimitesPacote::PassaDoDesempacotado() const
{
    return QStringLiteral("o pacote desempacotado passa de %1").arg(Tamanho(desempacotado));
}

QString LimitesPacote::PassaDoTexto() const
{
    return QStringLiteral("o texto do livro passa de %1, o maior que os leitores da biblioteca abrem").arg(Tamanho(texto));
}

QString MotivoDoNome(const QString& nome)
{
    if (nome.isEmpty())
        return QStringLiteral("o pacote tem um arquivo sem nome");
    const QString citado = NomeNaMensagem(nome);
    if (nome.startsWith(u'/'))
        return QStringLiteral("o nome \"%1\" é absoluto").arg(citado);
    if (nome.contains(u'\\'))
        return QStringLiteral("o nome \"%1\" tem uma barra invertida").arg(citado);
    if (nome.contains(u':') || std::any_of(nome.begin(), nome.end(), Controle))
        return QStringLiteral("o nome \"%1\" tem um caractere que um nome de arquivo não pode ter").arg(citado);
    for (QStringView parte : QStringView(nome).split(u'/'))
        if (QString motivo = MotivoDaParte(parte, nome); !motivo.isEmpty())
            return motivo;
    if (nome.toUtf8().size() > MaiorNome)
        return QStringLiteral("o nome \"%1\" é longo demais").arg(citado);
    return {};
}

bool TextoDeLivro(const QString& nome)
{
    return !nome.contains(u'/') && nome.endsWith(ExtensaoTexto, Qt::CaseInsensitive);
}

QString MotivoDoLivro(const QString& texto)
{
    if (!TextoDeLivro(texto))
        return QStringLiteral("o texto do livro \"%1\" não termina em \".txt\"").arg(NomeNaMensagem(texto));
    if (QString motivo = MotivoDoNome(texto); !motivo.isEmpty())
        return motivo;
    const QString nome = LivroDoTexto(texto);
    if (nome.isEmpty())
        return QStringLiteral("o texto do livro não tem nome antes de \".txt\"");
    // The book's folder, named after it, lies beside the program's own files.
    if (NomeDoPrograma(nome))
        return QStringLiteral("o livro \"%1\" tem o nome de um arquivo do programa").arg(NomeNaMensagem(nome));
    return {};
}

QString LivroDoTexto(const QString& texto)
{
    return texto.chopped(ExtensaoTexto.size());
}

QString NomeNaMensagem(const QString& nome)
{
    QString visivel = nome.left(MaiorNaMensagem);
    for (QChar& c : visivel)
        if (Controle(c))
            c = u'?';
    return nome.size() > MaiorNaMensagem ? visivel + QStringLiteral("…") : visivel;
}
