// JSON written as text, as QJsonDocument's compact form writes it (keys in order, the same
// escapes): the web reader's one writer of its answers. A fight's frames are hundreds of small
// objects, and QJsonObject's sorted inserts and conversions cost more than the fight itself.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <variant>

// A string as JSON, appended to `saida`.
void EscreveJson(QByteArray& saida, const QString& texto);
// An array of strings, and an array of numbers, as JSON.
QByteArray ListaJson(const QStringList& textos);
QByteArray ListaJson(std::initializer_list<int> numeros);

// An object's members, written in the order QJsonObject keeps them (by key). A value is a
// number, a flag, a string, JSON already written, or null.
class ObjetoJson {
public:
    struct Escrito {
        QByteArray json;
    };
    using Valor = std::variant<int, bool, QString, Escrito, std::nullptr_t>;

    ObjetoJson() = default;
    ObjetoJson(std::initializer_list<std::pair<QString, Valor>> membros) : membros_(membros) {}
    void insert(const QString& chave, Valor valor) { membros_.append({chave, std::move(valor)}); }
    bool Vazio() const { return membros_.isEmpty(); }
    void Escreve(QByteArray& saida);
    // The members alone, without the braces around them.
    void EscreveMembros(QByteArray& saida);
    QByteArray Texto();

private:
    QVarLengthArray<std::pair<QString, Valor>, 8> membros_;
};
