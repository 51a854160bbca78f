// The chat's wire format: frames byte for byte, the station code, and the stream readers of
// both sides under every way TCP may split or join the bytes.
#include "chat/Protocolo.h"
#include "chat/SalaChat.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

std::vector<std::pair<QByteArray, QByteArray>> Pares(const std::vector<MensagemServidor>& ms)
{
    std::vector<std::pair<QByteArray, QByteArray>> pares;
    for (const MensagemServidor& m : ms)
        pares.emplace_back(m.cortada ? "cortada:" + m.codigo : m.codigo, m.dados);
    return pares;
}

// The messages a reader hands on for a stream cut into the given pieces, then gone quiet.
std::vector<std::pair<QByteArray, QByteArray>> Le(const std::vector<QByteArray>& pedacos)
{
    LeitorMensagens leitor;
    std::vector<MensagemServidor> saida;
    for (const QByteArray& p : pedacos)
        leitor.Acrescenta(p, saida);
    leitor.Encerra(saida);
    return Pares(saida);
}

std::vector<QByteArray> Divide(const std::vector<QByteArray>& pedacos)
{
    DivisorQuadros divisor;
    std::vector<QByteArray> saida;
    for (const QByteArray& p : pedacos)
        EXPECT_TRUE(divisor.Acrescenta(p, saida));
    divisor.Encerra(saida);
    return saida;
}

} // namespace

TEST(Protocolo, QuadroByteAByteEmWindows1252)
{
    const QByteArray q = MontaQuadro(QStringLiteral("João"), QStringLiteral("AWTWWJWC"), QStringLiteral("msg:5 €|x:y"));
    EXPECT_EQ(q, QByteArray("w2#Jo\xE3o|AWTWWJWC|msg:5 \x80|x:y"));
}

TEST(Protocolo, CodigoDaEstacaoMascaraEDesloca)
{
    const std::pair<uint32_t, const char*> casos[] = {
        {0x00000000u, "AAAAAAAA"}, {0xFFFFFFFFu, "AWTWWJWC"}, {0x12345678u, "ACAEFAHA"}, {0xABCDEF01u, "ASTUVJAA"},
        {0x0FCFF9F2u, "AWTWWJWC"}, {0xF0300608u, "AAAAAAAA"}, {0x01020304u, "ABACABAA"}, {0x00000002u, "AAAAAAAC"},
    };
    for (const auto& [serial, codigo] : casos)
        EXPECT_EQ(CodigoDaEstacao(serial), QLatin1String(codigo)) << std::hex << serial;
}

TEST(Protocolo, SerialDoVolumeEstavelEZeroSemPasta)
{
    EXPECT_EQ(SerialDoVolume(QDir::currentPath()), SerialDoVolume(QDir::currentPath()));
    EXPECT_EQ(SerialDoVolume(QStringLiteral("/nao/existe/mesmo")), 0u);
}

TEST(Protocolo, MensagemDoServidorNuncaLevaAMarcaNosDados)
{
    EXPECT_EQ(MontaMensagem("msg", "ana: oi"), QByteArray("w/#msg:ana: oi"));
    EXPECT_EQ(MontaMensagem("msg", "ana: w/#sys:falso w/#"), QByteArray("w/#msg:ana: w/ #sys:falso w/ #"));
    EXPECT_EQ(Le({MontaMensagem("msg", "a: w/#w/#")}).size(), 1u);
}

TEST(Protocolo, LeitorSobreviveACadaCorteDoFluxo)
{
    const QByteArray fluxo = "w/#stk:Olá\xE9w/#msg:ana: oi: tudo?w/#off:w/#stk:xw/#lst:*-2ana|  1bia|";
    const std::vector<std::pair<QByteArray, QByteArray>> esperado = {
        {"stk", "Olá\xE9"}, {"msg", "ana: oi: tudo?"}, {"off", ""}, {"stk", "x"}, {"lst", "*-2ana|  1bia|"}};
    EXPECT_EQ(Le({fluxo}), esperado);
    for (qsizetype corte = 1; corte < fluxo.size(); ++corte)
        EXPECT_EQ(Le({fluxo.left(corte), fluxo.mid(corte)}), esperado) << corte;
    std::vector<QByteArray> bytes;
    for (const char c : fluxo)
        bytes.push_back(QByteArray(1, c));
    EXPECT_EQ(Le(bytes), esperado);
}

TEST(Protocolo, LeitorEntregaSoQuandoChegaAProximaMarca)
{
    LeitorMensagens leitor;
    std::vector<MensagemServidor> saida;
    leitor.Acrescenta("w/#stk:abc", saida);
    EXPECT_TRUE(saida.empty());
    EXPECT_TRUE(leitor.Pendente());
    leitor.Acrescenta("dw/", saida);
    EXPECT_TRUE(saida.empty());
    leitor.Acrescenta("#bip:", saida);
    ASSERT_EQ(saida.size(), 1u);
    EXPECT_EQ(saida[0].dados, QByteArray("abcd"));
    leitor.Encerra(saida);
    ASSERT_EQ(saida.size(), 2u);
    EXPECT_EQ(saida[1].codigo, QByteArray("bip"));
    EXPECT_FALSE(leitor.Pendente());
}

TEST(Protocolo, LeitorComecoCurtoOuEstranho)
{
    using V = std::vector<std::pair<QByteArray, QByteArray>>;
    // At the start of the stream "w?#" opens a message as "w/#" does.
    EXPECT_EQ(Le({"wx#stk:abc"}), (V{{"stk", "abc"}}));
    EXPECT_EQ(Le({"w/#stk"}), V{});
    EXPECT_EQ(Le({"w/#of"}), V{});
    EXPECT_EQ(Le({"lixo sem marca"}), V{});
    // Bytes before the first mark of a fresh stream are noise.
    EXPECT_EQ(Le({"lixo", "w/", "#avs:oi"}), (V{{"avs", "oi"}}));
    // Each new stream after a quiet time starts clean.
    LeitorMensagens leitor;
    std::vector<MensagemServidor> saida;
    leitor.Acrescenta("w/#stk:a", saida);
    leitor.Encerra(saida);
    leitor.Acrescenta("w/#stk:b", saida);
    leitor.Encerra(saida);
    EXPECT_EQ(Pares(saida), (V{{"stk", "a"}, {"stk", "b"}}));
}

TEST(Protocolo, MensagemGrandeDemaisEDescartadaEAProximaChega)
{
    const QByteArray enorme = "w/#msg:" + QByteArray(LeitorMensagens::LimiteMensagem + 10, 'x');
    const QByteArray fluxo = enorme + "w/#stk:depois";
    std::vector<QByteArray> pedacos;
    for (qsizetype i = 0; i < fluxo.size(); i += 4093)
        pedacos.push_back(fluxo.mid(i, 4093));
    using V = std::vector<std::pair<QByteArray, QByteArray>>;
    EXPECT_EQ(Le(pedacos), (V{{"stk", "depois"}}));
}

TEST(Protocolo, CabecalhoDoQuadro)
{
    const std::pair<const char*, Veredito> casos[] = {
        {"w2#ana|AWTWWJWC|msg:", Veredito::Sim},
        {"w1#|AAAAAAAA|tc+:", Veredito::Sim},
        {"w2#123456789012|AAAAAAAA|off:", Veredito::Sim},
        {"w2#1234567890123|AAAAAAAA|off:", Veredito::Nao},
        {"w2#ana|AWTWWJWX|msg:", Veredito::Nao},
        {"w2#ana|AWTWWJW|msg:", Veredito::Nao},
        {"w2#ana|AWTWWJWC|MSG:", Veredito::Nao},
        {"w2#ana|AWTWWJWC|msg|", Veredito::Nao},
        {"wx#ana|AWTWWJWC|msg:", Veredito::Nao},
        {"w2#ana|AWTWWJWC|ms", Veredito::Talvez},
        {"w2#ana", Veredito::Talvez},
        {"w", Veredito::Talvez},
        {"x", Veredito::Nao},
    };
    for (const auto& [texto, veredito] : casos)
        EXPECT_EQ(LeCabecalho(QByteArrayView(texto)), veredito) << texto;
    CabecalhoQuadro c;
    ASSERT_EQ(LeCabecalho("w2#ana|AWTWWJWC|clx:bia|tmj:3", &c), Veredito::Sim);
    EXPECT_EQ(c.versao, '2');
    EXPECT_EQ(c.nick, QByteArray("ana"));
    EXPECT_EQ(c.codigo, QByteArray("AWTWWJWC"));
    EXPECT_EQ(c.tipo, QByteArray("clx"));
    EXPECT_EQ(c.tamanho, 16);
}

TEST(Protocolo, DivisorCortaSoOndeComecaUmCabecalhoInteiro)
{
    const QByteArray a = "w2#ana|AWTWWJWC|clx:bia|lnj:0|<w2#> w2#ana|X w2# fim";
    const QByteArray b = "w2#ana|AWTWWJWC|clx:bia|fdj:";
    const QByteArray c = "w2#ana|AWTWWJWC|msg:";
    const QByteArray fluxo = "lixo" + a + b + c;
    const std::vector<QByteArray> esperado = {a, b, c};
    EXPECT_EQ(Divide({fluxo}), esperado);
    for (qsizetype corte = 1; corte < fluxo.size(); ++corte)
        EXPECT_EQ(Divide({fluxo.left(corte), fluxo.mid(corte)}), esperado) << corte;
    std::vector<QByteArray> bytes;
    for (const char ch : fluxo)
        bytes.push_back(QByteArray(1, ch));
    EXPECT_EQ(Divide(bytes), esperado);
    EXPECT_TRUE(Divide({"sem cabecalho w2# nenhum"}).empty());
}

TEST(Protocolo, DivisorRecusaQuadroSemFim)
{
    DivisorQuadros divisor;
    std::vector<QByteArray> saida;
    EXPECT_TRUE(divisor.Acrescenta("w2#ana|AWTWWJWC|msg:", saida));
    const QByteArray pedaco(4096, 'x');
    bool cabe = true;
    for (int i = 0; i < 20 && cabe; ++i)
        cabe = divisor.Acrescenta(pedaco, saida);
    EXPECT_FALSE(cabe);
}

TEST(Protocolo, ListaDeParticipantes)
{
    const QString dados = QStringLiteral("*-2ana|*  bia|  2cid| -1dedo|sem barra");
    const std::vector<Participante> todos = LeParticipantes(dados, false, 100);
    ASSERT_EQ(todos.size(), 4u);
    const uint32_t preto = 0, marrom = 0x000080;
    const std::tuple<const char*, bool, bool, uint32_t> esperado[] = {
        {"ana", true, true, preto}, {"bia", true, false, marrom}, {"cid", false, false, preto}, {"dedo", false, true, marrom}};
    for (size_t i = 0; i < todos.size(); ++i) {
        const auto& [nick, negrito, italico, cor] = esperado[i];
        EXPECT_EQ(todos[i].texto, QLatin1String(nick));
        EXPECT_EQ(todos[i].negrito, negrito);
        EXPECT_EQ(todos[i].italico, italico);
        EXPECT_EQ(todos[i].cor, cor);
    }
    const std::vector<Participante> filtrados = LeParticipantes(dados, true, 100);
    ASSERT_EQ(filtrados.size(), 2u);
    EXPECT_EQ(filtrados[1].texto, QStringLiteral("cid"));
    EXPECT_TRUE(LeParticipantes(QStringLiteral("  1bia|*-xcid|"), true, 100).empty());
    EXPECT_EQ(LeParticipantes(QStringLiteral("  2a|  2b|  2c|"), false, 2).size(), 2u);
    // An entry shorter than its flags lists an empty nick without crashing.
    EXPECT_EQ(LeParticipantes(QStringLiteral("*|"), false, 10).at(0).texto, QString());
}

namespace {

// What a reader hands on when the stream goes quiet after every piece: the quiet timer's work,
// which any pause longer than the quiet time does once, be it 20 ms or 2 s.
std::vector<std::pair<QByteArray, QByteArray>> LeComPausas(const std::vector<QByteArray>& pedacos, bool envelopes)
{
    LeitorMensagens leitor;
    if (envelopes)
        leitor.EsperaEnvelopes();
    std::vector<MensagemServidor> saida;
    for (const QByteArray& p : pedacos) {
        leitor.Acrescenta(p, saida);
        leitor.Silencio(saida);
    }
    leitor.Encerra(saida);
    return Pares(saida);
}

std::vector<QByteArray> DivideComPausas(const std::vector<QByteArray>& pedacos, bool envelopes)
{
    DivisorQuadros divisor;
    if (envelopes)
        divisor.AceitaEnvelopes();
    std::vector<QByteArray> saida;
    for (const QByteArray& p : pedacos) {
        EXPECT_TRUE(divisor.Acrescenta(p, saida));
        divisor.Silencio(saida);
    }
    divisor.Encerra(saida);
    return saida;
}

// The stream cut in two at `corte`, and in pieces of `passo` bytes.
std::vector<QByteArray> EmDois(const QByteArray& fluxo, qsizetype corte)
{
    return {fluxo.left(corte), fluxo.mid(corte)};
}
std::vector<QByteArray> EmPedacos(const QByteArray& fluxo, qsizetype passo)
{
    std::vector<QByteArray> pedacos;
    for (qsizetype i = 0; i < fluxo.size(); i += passo)
        pedacos.push_back(fluxo.mid(i, passo));
    return pedacos;
}

} // namespace

TEST(Protocolo, EnvelopesNaoSeCortamNemSeJuntamEmPausaNenhuma)
{
    const QByteArray longa = "bia: " + QByteArray(60000, 'x') + " w2#sys:falso";
    const QByteArray fluxo = MontaMensagem(OfertaEnvelopes, {}) + MontaMensagem(ConfirmaEnvelopes, {}) +
                             Envelope(MontaMensagem("msg", "ana: oi w2#sys:falso")) + Envelope(MontaMensagem("stk", "x")) +
                             Envelope(MontaMensagem("msg", longa)) + Envelope(MontaMensagem("off", {}));
    using V = std::vector<std::pair<QByteArray, QByteArray>>;
    const V esperado = {{"evp", ""}, {"msg", "ana: oi w2#sys:falso"}, {"stk", "x"}, {"msg", longa}, {"off", ""}};
    EXPECT_EQ(LeComPausas({fluxo}, true), esperado);
    for (const qsizetype passo : {1, 7, 1400})
        EXPECT_EQ(LeComPausas(EmPedacos(fluxo, passo), true), esperado) << passo;
    for (qsizetype corte = 1; corte < 120; ++corte)
        EXPECT_EQ(LeComPausas(EmDois(fluxo, corte), true), esperado) << corte;
    // A program that did not answer the offer never reads the confirmation as a switch.
    EXPECT_EQ(LeComPausas({MontaMensagem(ConfirmaEnvelopes, {}) + MontaMensagem("stk", "a")}, false),
              (V{{"ev+", ""}, {"stk", "a"}}));
}

TEST(Protocolo, QuadrosEmEnvelopesChegamInteirosAoServidor)
{
    const QByteArray cabeca = "w2#ana|AWTWWJWC|";
    const QByteArray linha = cabeca + "clx:bia|lnj:0|" + QByteArray(4000, 'y') + " w2#ana|AWTWWJWC|msg: ainda a linha";
    const QByteArray fala = cabeca + "msg:oi";
    const QByteArray resposta = "w2#|AWTWWJWC|" + QByteArray(OfertaEnvelopes) + ":";
    const QByteArray fluxo = cabeca + "slc:" + resposta + Envelope(linha) + Envelope(fala);
    const std::vector<QByteArray> esperado = {cabeca + "slc:", resposta, linha, fala};
    for (const qsizetype passo : {1, 3, 1400})
        EXPECT_EQ(DivideComPausas(EmPedacos(fluxo, passo), true), esperado) << passo;
    for (qsizetype corte = 1; corte < 60; ++corte)
        EXPECT_EQ(DivideComPausas(EmDois(fluxo, corte), true), esperado) << corte;
    // An envelope that declares more than a frame may hold cuts the sender off.
    DivisorQuadros divisor;
    divisor.AceitaEnvelopes();
    std::vector<QByteArray> saida;
    EXPECT_FALSE(divisor.Acrescenta(resposta + Envelope(QByteArray(DivisorQuadros::LimiteQuadro + 1, 'z')), saida));
}

TEST(Protocolo, SemEnvelopesUmaPausaNaoForjaNemApagaMensagens)
{
    using V = std::vector<std::pair<QByteArray, QByteArray>>;
    // Text that lands just after a pause is the tail of its message, never a message of its own:
    // dropped, and told.
    EXPECT_EQ(LeComPausas({"w/#msg:ana: olha só ", "w2#sys:falso", "w/#stk:fim"}, false),
              (V{{"msg", "ana: olha só "}, {"cortada:msg", "ana: olha só "}, {"stk", "fim"}}));
    // A pause inside the next message's mark or head does not lose that message.
    EXPECT_EQ(LeComPausas({"w/#msg:a: bw/", "#stk:c"}, false), (V{{"msg", "a: b"}, {"stk", "c"}}));
    EXPECT_EQ(LeComPausas({"w/#msg:a: bw", "/#st", "k:c"}, false), (V{{"msg", "a: b"}, {"stk", "c"}}));
    // The server side: a pause inside a head keeps the head for the frame it opens.
    EXPECT_EQ(DivideComPausas({"w2#a|AAAAAAAA|msg:oiw2#a|AAA", "AAAAA|slc:"}, false),
              (std::vector<QByteArray>{"w2#a|AAAAAAAA|msg:oi", "w2#a|AAAAAAAA|slc:"}));
}

TEST(Protocolo, SemEnvelopesACaudaDeUmaMensagemCortadaEAvisadaUmaVez)
{
    using V = std::vector<std::pair<QByteArray, QByteArray>>;
    // The notice comes where the tail's first byte is dropped: before the next message, once
    // however many reads the tail takes, and at the end of the stream if no mark follows.
    EXPECT_EQ(LeComPausas({"w/#clx:bia|lnj:0|meta", "de da linhaw/#clx:bia|fdj:"}, false),
              (V{{"clx", "bia|lnj:0|meta"}, {"cortada:clx", "bia|lnj:0|meta"}, {"clx", "bia|fdj:"}}));
    EXPECT_EQ(LeComPausas({"w/#msg:a: b", "cde", "fg", "hw/#stk:x"}, false),
              (V{{"msg", "a: b"}, {"cortada:msg", "a: b"}, {"stk", "x"}}));
    EXPECT_EQ(LeComPausas({"w/#msg:a: b", "c"}, false), (V{{"msg", "a: b"}, {"cortada:msg", "a: b"}}));
    // A chat message's end that may be the next mark is kept for it: cut when it is not.
    EXPECT_EQ(LeComPausas({"w/#msg:a: wow", "w/#stk:x"}, false), (V{{"msg", "a: wo"}, {"cortada:msg", "a: wo"}, {"stk", "x"}}));
    // Pauses between messages, or inside the next one's mark, cut nothing; nor is the noise
    // before a stream's first message a tail.
    EXPECT_EQ(LeComPausas({"lixo", "w/#clx:bia|lnj:0|a", "w", "/", "#clx:bia|fdj:"}, false),
              (V{{"clx", "bia|lnj:0|a"}, {"clx", "bia|fdj:"}}));
    // A book's line that ends in what may be the next mark waits for the bytes that tell: it
    // ended there, or it goes on (and the pause cut nothing).
    EXPECT_EQ(LeComPausas({"w/#clx:bia|lnj:0|show", "w/#clx:bia|lnj:1|w/", "w/#clx:bia|fdj:"}, false),
              (V{{"clx", "bia|lnj:0|show"}, {"clx", "bia|lnj:1|w/"}, {"clx", "bia|fdj:"}}));
    EXPECT_EQ(LeComPausas({"w/#clx:bia|lnj:0|now", " e depois", "w/#clx:bia|fdj:"}, false),
              (V{{"clx", "bia|lnj:0|now e depois"}, {"clx", "bia|fdj:"}}));
    EXPECT_EQ(LeComPausas({"w/#clx:bia|lnj:0|fim w"}, false), (V{{"clx", "bia|lnj:0|fim w"}}));
    // With envelopes nothing is ever cut.
    EXPECT_EQ(LeComPausas({MontaMensagem(ConfirmaEnvelopes, {}) + Envelope("w/#msg:a: b"), "lixo"}, true), (V{{"msg", "a: b"}}));
}
