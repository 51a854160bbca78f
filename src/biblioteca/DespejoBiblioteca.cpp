// The library's data as the play tool prints it.
#include "biblioteca/Biblioteca.h"
#include "motor/Numeros.h"
#include <QJsonArray>

namespace {

QJsonObject DeMedidor(const Progresso& m)
{
    return {{"minimo", m.minimo}, {"maximo", m.maximo}, {"posicao", m.posicao}};
}

} // namespace

QJsonObject DespejaBiblioteca(const Biblioteca& b)
{
    QJsonArray indice, baixas;
    for (const ItemContorno& item : b.Indice2)
        indice.append(QJsonObject{{"texto", item.texto}, {"nivel", item.nivel}});
    for (const RegistroBaixa& r : b.Baixas)
        baixas.append(QJsonObject{{"canal", r.canal}, {"url", r.url}, {"arquivo", r.arquivo}, {"estado", r.estado}});
    return {{"Indice2", indice},
            {"btInfo", QJsonObject{{"visivel", b.btInfoVisivel}}},
            {"Web3", QJsonObject{{"top", b.Web3Top},
                                 {"endereco", b.Web3Endereco.isNull() ? QJsonValue() : QJsonValue(b.Web3Endereco)}}},
            {"Stk2", b.Canal2.Legenda},
            {"Stk3", b.Canal3.Legenda},
            {"Shp2", CorHex(b.Canal2.Luz)},
            {"Shp3", CorHex(b.Canal3.Luz)},
            {"G2", DeMedidor(b.Canal2.Medidor)},
            {"G3", DeMedidor(b.Canal3.Medidor)},
            {"ListaFotos", QJsonArray::fromStringList(b.ListaFotos)},
            {"baixas", baixas}};
}
