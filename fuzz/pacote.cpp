// Fuzz target: any bytes as a book package, read whole and, once accepted, unpacked into a
// folder that must then hold exactly the files read.
#include "fuzz/Alvo.h"
#include "publicacao/LeitorPacote.h"
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// Small bounds, so the fuzzer reaches each of them with small inputs.
LimitesPacote Pequenos()
{
    LimitesPacote l;
    l.bytes = 1 << 20;
    l.arquivos = 50;
    l.desempacotado = 4 << 20;
    l.livreDeRazao = 64 << 10;
    return l;
}

void ConfereDesempacotado(QByteArrayView pacote, const PacoteLido& lido, const LimitesPacote& limites)
{
    QTemporaryDir dir;
    const LivroDesempacotado d = DesempacotaLivro(pacote, dir.path(), limites);
    if (!d.recusa.isEmpty())
        std::abort(); // the reader accepted what the unpacking refused
    size_t achados = 0;
    for (QDirIterator it(d.pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); ++achados)
        it.next();
    if (achados != lido.arquivos.size())
        std::abort();
    for (const ArquivoDoPacote& a : lido.arquivos) {
        QFile f(d.pasta + a.nome);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != a.bytes)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const QByteArrayView pacote(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    static const LimitesPacote limites = Pequenos();
    const PacoteLido lido = LePacote(pacote, limites);
    if (lido.recusa.isEmpty())
        ConfereDesempacotado(pacote, lido, limites);
    return 0;
}
