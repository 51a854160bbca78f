// Fuzz target: any bytes as the settings file "vorpek.ini", read and written back.
#include "arquivos/Configuracao.h"
#include "fuzz/Alvo.h"
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    static QTemporaryDir pasta;
    const QString caminho = pasta.filePath(NomeConfiguracao);
    QFile ini(caminho);
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    ini.close();
    Configuracao c;
    CarregaConfiguracao(caminho, c);
    GravaConfiguracao(caminho, c);
    Configuracao relida;
    CarregaConfiguracao(caminho, relida);
    // What was read survives a save: no value gains or loses a character.
    if (relida.Server != c.Server || relida.Senha != c.Senha || relida.FonteEditor != c.FonteEditor || relida.Dados != c.Dados)
        __builtin_trap();
    return 0;
}
