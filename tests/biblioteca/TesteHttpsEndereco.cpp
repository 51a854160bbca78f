// An https address without a server: its scheme, port and request, and no proxy in between.
#include "biblioteca/Http.h"
#include <gtest/gtest.h>

TEST(HttpsEndereco, EsquemaPortaEProxy)
{
    const EnderecoUrl u = DivideUrl(QStringLiteral("https://livros.exemplo/ler/"));
    EXPECT_TRUE(u.valido);
    EXPECT_TRUE(u.tls);
    EXPECT_EQ(u.porta, 443);
    EXPECT_EQ(DivideUrl(QStringLiteral("HTTPS://h:8443/")).porta, 8443);
    EXPECT_FALSE(DivideUrl(QStringLiteral("http://h/")).tls);
    EXPECT_FALSE(DivideUrl(QStringLiteral("h/")).tls);
    EXPECT_FALSE(DivideUrl(QStringLiteral("ftp://h/")).valido);
    const Conexao c = PreparaPedido({QStringLiteral("https://h:8443/a"), {}, {}, {}, {}});
    EXPECT_TRUE(c.valida);
    EXPECT_TRUE(c.tls);
    EXPECT_EQ(c.nomeTls, QStringLiteral("h"));
    EXPECT_EQ(c.pedido, "GET /a HTTP/1.0\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
                        "User-Agent: Mozilla/3.0 (compatible)\r\nHost: h\r\n\r\n");
    // A proxy would see the request in clear: no connection is made.
    EXPECT_FALSE(PreparaPedido({QStringLiteral("https://h/a"), QStringLiteral("proxy"), QStringLiteral("80"), {}, {}}).valida);
}
