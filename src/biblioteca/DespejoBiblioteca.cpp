// The library's data as the play tool prints it.
#include "biblioteca/Biblioteca.h"
#include "motor/Numeros.h"
#include <QJsonArray>

namespace {

// The gauge is copied as it stands; DefineMaximo and DefinePosicao already keep posicao within
// minimo and maximo.
QJsonObject DeMedidor(const Progresso& m)
{
    return {{"minimo", m.minimo}, {"maximo", m.maximo}, {"posicao", m.posicao}};
}

} // namespace

QJsonObject DespejaBiblioteca(const Biblioteca& b)
{
    QJsonArray indice, baixas;
    for (const ItemContorno& item : b.ItensCatalogo)
        indice.append(QJsonObject{{"texto", item.texto}, {"nivel", item.nivel}});
    // Downloads of both channels are mixed here in the order they started; canal (2 or 3) tells
    // them apart.
    for (const RegistroBaixa& r : b.Baixas)
        baixas.append(QJsonObject{{"canal", r.canal}, {"url", r.url}, {"arquivo", r.arquivo}, {"estado", r.estado}});
    // Keys ending in 2 show the books channel, and those ending in 3 show the club channel. A null
    // EnderecoInfo becomes JSON null, so "never navigated" stays distinct from an empty address.
    return {{"Indice2", indice},
            {"btInfo", QJsonObject{{"visivel", b.btInfoVisivel}}},
            {"Web3",
             QJsonObject{{"top", b.TopoInfo}, {"endereco", b.EnderecoInfo.isNull() ? QJsonValue() : QJsonValue(b.EnderecoInfo)}}},
            {"Stk2", b.CanalLivros.Legenda},
            {"Stk3", b.CanalClube.Legenda},
            {"Shp2", CorHex(b.CanalLivros.Luz)},
            {"Shp3", CorHex(b.CanalClube.Luz)},
            {"G2", DeMedidor(b.CanalLivros.Medidor)},
            {"G3", DeMedidor(b.CanalClube.Medidor)},
            {"ListaFotos", QJsonArray::fromStringList(b.ListaFotos)},
            {"baixas", baixas}};
}
