// Fuzz target: the book traffic of a hostile room through the reception of books, one event a
// line: "l" a participant list, "a" a room notice, "t" time passing, "r" the data of a "clx"
// message the reader found cut, anything else the data of a "clx" message. The first four bytes pick small limits, so that every
// cap is met.
#include "chat/RecepcaoLivros.h"
#include "fuzz/Alvo.h"
#include "motor/ArquivoLivro.h"
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    if (tamanho < 4)
        return 0;
    QTemporaryDir pasta; // books received are saved here
    const QString dirProg = pasta.path() + QLatin1Char('/');
    RecepcaoLivros r(dirProg);
    RecepcaoLivros::Limites& l = r.limites;
    l.linhas = 1 + dados[0] % 64;
    l.memoria = 256 + qsizetype(dados[1]) * 64;
    l.transferencias = 1 + dados[2] % 4;
    l.livros = 1 + dados[3] % 8;
    l.livrosPorRemetente = 1 + dados[3] / 8 % 4;
    l.prazoMs = 1000;

    qint64 agora = 0;
    const QString texto = DeWindows1252(QByteArray(reinterpret_cast<const char*>(dados) + 4, qsizetype(tamanho) - 4));
    for (const QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.isEmpty())
            continue;
        const QStringView resto = linha.mid(1);
        if (linha[0] == u'l') {
            r.FicamNaLista(resto);
        } else if (linha[0] == u'a') {
            r.SaemPeloAviso(resto);
        } else if (linha[0] == u'r') {
            r.Cortada(resto.toString());
        } else if (linha[0] == u't') {
            agora += 100 * (resto.size() + 1);
            r.Expira(agora);
            if (r.EmCurso() > 0 && r.ProximoPrazo() <= agora)
                __builtin_trap(); // a transfer outlived its time
        } else {
            r.Trata(resto.toString(), agora);
        }
        if (r.Memoria() < 0 || r.Memoria() > l.memoria || r.EmCurso() > l.transferencias ||
            (r.EmCurso() == 0 && r.Memoria() != 0) || r.recebidos.size() > l.livros)
            __builtin_trap();
    }
    // Every book went to the folder of received books, at most so many from one nick.
    std::map<QString, size_t> porRemetente;
    for (const LivroRecebido& livro : r.recebidos)
        if (!livro.pasta.startsWith(dirProg + QStringLiteral("recebidos/")) ||
            ++porRemetente[livro.de.toCaseFolded()] > l.livrosPorRemetente)
            __builtin_trap();
    // Time ends every transfer, and frees all it held.
    r.Expira(agora + l.prazoMs);
    if (r.EmCurso() != 0 || r.Memoria() != 0)
        __builtin_trap();
    return 0;
}
