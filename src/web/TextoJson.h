// JSON written as text, as QJsonDocument's compact form writes it (keys in order, the same
// escapes), for the answers' many small objects: a fight's frames are hundreds of them, and
// QJsonObject's sorted inserts and conversions cost more than the fight itself.
#pragma once
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

// A value as JSON text.
QByteArray TextoJson(const QString& texto);
QByteArray TextoJson(int numero);
QByteArray TextoJson(bool valor);

// An object's members, written in the order QJsonObject keeps them (by key).
class ObjetoJson {
public:
    ObjetoJson() = default;
    ObjetoJson(std::initializer_list<std::pair<QString, QByteArray>> membros) : membros_(membros) {}
    void insert(const QString& chave, const QString& valor) { membros_.emplace_back(chave, TextoJson(valor)); }
    void insert(const QString& chave, int valor) { membros_.emplace_back(chave, TextoJson(valor)); }
    void insert(const QString& chave, bool valor) { membros_.emplace_back(chave, TextoJson(valor)); }
    bool Vazio() const { return membros_.empty(); }
    void Escreve(QByteArray& saida);
    QByteArray Texto();

private:
    std::vector<std::pair<QString, QByteArray>> membros_; // each value already JSON
};
