// The answers' JSON written as text: the same bytes QJsonDocument writes.
#include "web/TextoJson.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(TextoJson, EscreveComoOQJsonDocument)
{
    // An unpaired high surrogate between two letters, and a proper surrogate pair.
    const char16_t sozinho[] = {u'a', 0xD800, u'b'}, parDeSubstitutos[] = {0xD83D, 0xDE00};
    const QString textos[] = {QString(),
                              QStringLiteral(""),
                              QStringLiteral("Seguir em frente"),
                              QStringLiteral("aspas \" e barra \\ e / barra"),
                              QStringLiteral("linhas\n\r\t\b\f e \x01\x1f\x7f"),
                              QStringLiteral("Tomé, ação, € e ñ"),
                              QString(reinterpret_cast<const QChar*>(parDeSubstitutos), 2),
                              QString(reinterpret_cast<const QChar*>(sozinho), 3)};
    for (const QString& t : textos) {
        // The keys are given out of order, yet QJsonObject writes them sorted, "Maiuscula" first,
        // so ObjetoJson must order its keys the same way.
        ObjetoJson escrito{{QStringLiteral("texto"), t},
                           {QStringLiteral("numero"), -42},
                           {QStringLiteral("sim"), true},
                           {QStringLiteral("nada"), nullptr},
                           {QStringLiteral("Maiuscula"), false},
                           {QStringLiteral("lista"), ObjetoJson::Escrito{ListaJson(QStringList{t, QStringLiteral("x")})}},
                           {QStringLiteral("numeros"), ObjetoJson::Escrito{ListaJson({0, 7, -1, 2147483647})}}};
        const QJsonObject esperado{{"texto", t},
                                   {"numero", -42},
                                   {"sim", true},
                                   {"nada", QJsonValue()},
                                   {"Maiuscula", false},
                                   {"lista", QJsonArray{t, QStringLiteral("x")}},
                                   {"numeros", QJsonArray{0, 7, -1, 2147483647}}};
        // Compact mode writes no whitespace, so the bytes must match exactly.
        EXPECT_EQ(escrito.Texto(), QJsonDocument(esperado).toJson(QJsonDocument::Compact)) << t.toStdString();
    }
    EXPECT_EQ(ObjetoJson().Texto(), QByteArray("{}"));
    // An empty list writes as "[]", just as an empty object writes as "{}".
    EXPECT_EQ(ListaJson(QStringList()), QByteArray("[]"));
}
