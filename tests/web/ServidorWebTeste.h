// The web reader served in-process on a free loopback port, and a client for it.
#pragma once
#include "web/http/ServidorWeb.h"
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <thread>

inline const QString RaizFonte = QStringLiteral(QUELAR_FIXTURES "/..");
inline const QString BibliotecaExemplo = RaizFonte + QStringLiteral("/assets/biblioteca");
inline const QByteArray ChaveTeste(32, 'k');
inline const std::string Caverna = "/ler/exemplos/caverna/caverna";

// One server: a reader over a library with a key, its HTTP side on a thread of its own.
class ServidorWebTeste {
public:
    explicit ServidorWebTeste(const QString& biblioteca = BibliotecaExemplo, const QByteArray& chave = ChaveTeste,
                              uint64_t semente = 7, int linhas = 4, const LimitesHttp& limites = {})
        : leitor_(OpcoesLeitor{biblioteca, chave, semente}), servidor_(leitor_, linhas, limites)
    {
        porta = servidor_.Escuta(QStringLiteral("127.0.0.1"), 0);
        linha_ = std::thread([this] { servidor_.Serve(); });
    }
    ~ServidorWebTeste()
    {
        servidor_.Para();
        linha_.join();
    }
    int porta = -1;

private:
    Leitor leitor_;
    ServidorWeb servidor_;
    std::thread linha_;
};

// A client of one server; every answer read whole.
struct ClienteWeb {
    explicit ClienteWeb(int porta) : http("127.0.0.1", porta) { http.set_read_timeout(30, 0); }

    httplib::Result Joga(const std::string& caminho, const std::string& acao, const std::string& estado = {})
    {
        httplib::Params campos{{"acao", acao}};
        if (!estado.empty())
            campos.emplace("estado", estado);
        return http.Post(caminho, campos);
    }
    httplib::Client http;
};

inline QJsonObject Json(const httplib::Result& r)
{
    return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
}

// The screen's picture an answer names, posted for with its state as the page does, from the
// server `c` talks to.
inline QImage Tela(ClienteWeb& c, const QJsonObject& o)
{
    auto r = c.http.Post(o.value("tela").toString().toStdString(),
                         httplib::MultipartFormDataItems{{"estado", o.value("estado").toString().toStdString(), "", ""}});
    if (!r || r->status != 200)
        return {};
    return QImage::fromData(QByteArray::fromStdString(r->body), "PNG").convertToFormat(QImage::Format_RGB32);
}
