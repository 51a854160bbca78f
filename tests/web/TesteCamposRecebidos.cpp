// The fields quelar-web's server takes from a request's query and body: decoded as browsers
// encode them, and a multipart form read whole or not at all.
#include "web/http/PedidoRecebido.h"
#include <gtest/gtest.h>

// The query cases show the decoding rules. "%3A" becomes ':', '+' becomes a space and "%2B"
// becomes '+'. A key without '=' gets an empty value. Empty pieces between '&' are dropped, and a
// repeated key keeps both values in order. Broken escapes such as "%zz" and a cut-off "%4" stay as
// written. An empty query gives no fields.
TEST(CamposRecebidos, ConsultaDecodificada)
{
    const struct {
        const char* consulta;
        ParesHttp campos;
    } casos[] = {
        {"acao=escolha%3A2&estado=a+b%2Bc", {{"acao", "escolha:2"}, {"estado", "a b+c"}}},
        {"abertura", {{"abertura", ""}}},
        {"&&a=1&&a=2&", {{"a", "1"}, {"a", "2"}}},
        {"x=%zz%4", {{"x", "%zz%4"}}},
        {"", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CamposDaConsulta(c.consulta), c.campos) << c.consulta;
    // With false as the second argument, '+' in a path stays a plus and only "%20" becomes a
    // space.
    EXPECT_EQ(DecodificaUrl("/ler/a+b%20c", false), "/ler/a+b c");
}

TEST(CamposRecebidos, FormularioInteiroOuNada)
{
    // The boundary is quoted and holds a ';', so the quotes must be stripped and the ';' must not
    // end the parameter: the delimiter is "--b;1".
    const std::string tipo = "multipart/form-data; boundary=\"b;1\"";
    const std::string parte = "--b;1\r\nContent-Disposition: form-data; name=\"acao\"\r\n\r\nabrir\r\n";
    // The file part puts filename before name, and its value has a CR LF inside it. Only the CR LF
    // right before the next delimiter is dropped, which leaves "\x01\r\n\x02".
    const std::string arquivo = "--b;1\r\nContent-Disposition: form-data; filename=\"jogo.rec\"; name=\"arquivo\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n\x01\r\n\x02\r\n";
    // Text before the first delimiter is skipped, and a closing delimiter without CR LF is
    // accepted. A missing close, a part with no name, a disposition that is not form-data, or a
    // boundary that is absent or does not match refuses the whole form.
    const struct {
        const char* caso;
        std::string tipo, corpo;
        std::optional<ParesHttp> campos;
    } casos[] = {
        {"campo e arquivo", tipo, parte + arquivo + "--b;1--\r\n", ParesHttp{{"acao", "abrir"}, {"arquivo", "\x01\r\n\x02"}}},
        {"preambulo", tipo, "lixo\r\n" + parte + "--b;1--", ParesHttp{{"acao", "abrir"}}},
        {"vazio", tipo, "--b;1--\r\n", ParesHttp{}},
        {"sem fim", tipo, parte, std::nullopt},
        {"parte sem nome", tipo, "--b;1\r\nContent-Type: text/plain\r\n\r\nx\r\n--b;1--", std::nullopt},
        {"nao form-data", tipo, "--b;1\r\nContent-Disposition: attachment; name=\"a\"\r\n\r\nx\r\n--b;1--", std::nullopt},
        {"sem fronteira", "multipart/form-data", parte + "--b;1--", std::nullopt},
        {"outra fronteira", "multipart/form-data; boundary=c", parte + "--b;1--", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CamposDoFormulario(c.tipo, c.corpo), c.campos) << c.caso;
}
