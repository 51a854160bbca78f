// Replays saved inputs through a fuzz target, so every crash once found stays a test.
#include "fuzz/Alvo.h"
#include <QDirIterator>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    int lidos = 0;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray dados = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(dados.constData()), size_t(dados.size()));
            ++lidos;
        }
    }
    std::printf("%d entradas repetidas\n", lidos);
    return lidos > 0 ? 0 : 1;
}
