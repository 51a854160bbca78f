// A sound player whose engine is a plugin loaded with the first player.
#include "controles/Som.h"
#include "controles/Plugin.h"

std::unique_ptr<Som> NovoSom()
{
    using FazSom = Som* (*)();
    static const auto fabrica = reinterpret_cast<FazSom>(FuncaoDePlugin(QStringLiteral("quelar_motorsom"), "quelar_novo_som"));
    return std::unique_ptr<Som>(fabrica ? fabrica() : nullptr);
}
