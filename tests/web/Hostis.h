// What the hostile-request tests share: a raw client that writes exact bytes from a loopback
// address of its choosing, a gzip body, the page's multipart form, and a book whose state is long.
#pragma once
#include "ServidorWebTeste.h"
#include <QDirIterator>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

// A raw connection to `porta` on 127.0.0.1 from the loopback address `origem`. Reads give up
// after five seconds, a safety net only: the server answers and closes first.
struct Soquete {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    explicit Soquete(int porta, const char* origem = "127.0.0.1")
    {
        const timeval espera{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, origem, &a.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        a.sin_port = htons(uint16_t(porta));
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~Soquete() { ::close(fd); }
    void Envia(const std::string& bytes)
    {
        EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Everything the server sends until it closes the connection; empty when it kept it open.
    std::string LeAteFechar()
    {
        std::string lido;
        char buffer[65536];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) != 0;) {
            if (n < 0)
                return {};
            lido.append(buffer, size_t(n));
        }
        return lido;
    }
};

// The status of a raw answer, 0 when there was none.
inline int Status(const std::string& resposta)
{
    return resposta.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(resposta.substr(9, 3)) : 0;
}

inline std::string Gzip(const std::string& dados)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string saida(deflateBound(&z, uLong(dados.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(z.total_out);
    deflateEnd(&z);
    return saida;
}

// A form of 20 MB that starts a game ("acao=abrir"), compressed into about 20 KB, with its type.
inline const std::string TipoBomba = "multipart/form-data; boundary=b";
inline std::string Bomba()
{
    return Gzip("--b\r\nContent-Disposition: form-data; name=\"acao\"\r\n\r\nabrir\r\n"
                "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n" +
                std::string(20 << 20, 'a') + "\r\n--b--\r\n");
}

// A multipart form with `campos`, as the page posts it.
inline httplib::MultipartFormDataItems Formulario(const std::vector<std::pair<std::string, std::string>>& campos)
{
    httplib::MultipartFormDataItems itens;
    for (const auto& [nome, valor] : campos)
        itens.push_back({nome, valor, "", ""});
    return itens;
}

// A book at "longo/longo" in the library at `raiz` (its catalogue made or added to) whose choices
// have captions of thousands of characters, which the state carries.
inline void LivroDeLegendasLongas(const QString& raiz)
{
    const QString pasta = raiz + QStringLiteral("/vorpek/longo/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const auto legenda = [](int k) {
        QStringList palavras;
        for (int i = 0; i < 350; ++i)
            palavras << QString::number((quint64(i * 7919 + k * 104729) * 2654435761u) % 4294967291u, 36);
        return palavras.join(u' ');
    };
    QStringList linhas{"/@<abr=abertura.bmp>", "", "@000", "Inicio"};
    for (int k = 0; k < 4; ++k)
        linhas << QStringLiteral("/%1 :1").arg(legenda(k));
    linhas << ""
           << "@001"
           << "Um";
    for (int k = 4; k < 8; ++k)
        linhas << QStringLiteral("/%1 :0").arg(legenda(k));
    linhas << ""
           << "@FIM";
    QFile catalogo(raiz + QStringLiteral("/vorpek/avents.txt"));
    const bool novo = !catalogo.exists();
    ASSERT_TRUE(catalogo.open(QIODevice::Append));
    catalogo.write(QByteArray(novo ? "Teste\r\n" : "") + " Longo:longo/longo\r\n");
    const std::pair<QString, QByteArray> arquivos[] = {
        {QStringLiteral("longo.inf"), "longo.txt\r\nabertura.bmp\r\n"},
        {QStringLiteral("longo.txt"), linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"}};
    for (const auto& [nome, texto] : arquivos) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    ASSERT_TRUE(QFile::copy(BibliotecaExemplo + QStringLiteral("/vorpek/exemplos/caverna/abertura.bmp"),
                            pasta + QStringLiteral("abertura.bmp")));
}
