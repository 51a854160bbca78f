// Waiting, in the tests, for downloads and publishing that start and return at once: the event
// loop runs until their end has arrived, as the window's would.
#pragma once
#include "Espera.h"
#include "biblioteca/Biblioteca.h"
#include "motor/Erro.h"
#include "publicacao/EnvioLivro.h"
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <optional>

// How long a test waits for a transfer with a loopback server: a safety net only.
inline constexpr int PrazoRede = 60000;

// Runs the event loop until `pronto` holds, with the network's time limit.
inline bool AteQue(const std::function<bool()>& pronto)
{
    return Espera(pronto, PrazoRede);
}

// Runs an end step as the window's `Protege` would, keeping what it reported in `relato`.
inline Protecao GuardaRelato(std::optional<QString>& relato)
{
    return [&relato](const std::function<void()>& passo) {
        try {
            passo();
        } catch (const ErroRelatado& e) {
            relato = e.texto();
        }
    };
}

// Raises what an end step reported, as the action's own failure.
inline void LevantaRelato(std::optional<QString>& relato)
{
    if (relato)
        throw ErroRelatado(*std::exchange(relato, std::nullopt));
}

// Whether the library ended its downloads, and what followed them, in time.
inline bool AteOFim(const Biblioteca& b)
{
    return AteQue([&b] { return !b.Ocupada(); });
}

// Whether the publishing ended, and what followed it, in time.
inline bool AteOFim(const EnvioLivro& e)
{
    return AteQue([&e] { return !e.Ocupado(); });
}

// Downloads as CanalHttp::Baixa does and answers the status its end told; a failure the end
// reported is raised here.
inline QString BaixaAteOFim(CanalHttp& canal, const QString& pasta, const QString& base, const QString& nome,
                            TipoBaixa tipo = TipoBaixa::Arquivo)
{
    std::optional<QString> estado, relato;
    const auto volta = qScopeGuard([&canal, antes = canal.protege] { canal.protege = antes; });
    canal.protege = GuardaRelato(relato);
    canal.Baixa(pasta, base, nome, tipo, [&estado](const QString& e) { estado = e; });
    EXPECT_TRUE(AteQue([&] { return (estado || relato) && !canal.Ocupado(); })) << nome.toStdString();
    LevantaRelato(relato);
    return estado.value_or(QString());
}

// Publishes or removes as EnvioLivro does (`inicia` given the end) and answers the result.
inline ResultadoEnvio EnviaAteOFim(EnvioLivro& envio, const std::function<void(FimEnvio)>& inicia)
{
    std::optional<ResultadoEnvio> r;
    inicia([&r](const ResultadoEnvio& fim) { r = fim; });
    EXPECT_TRUE(AteQue([&] { return r && !envio.Ocupado(); }));
    return r.value_or(ResultadoEnvio{});
}

// The same for the usual calls.
inline ResultadoEnvio PublicaAteOFim(EnvioLivro& envio, TextoLivro& texto, const QString& arquivo,
                                     const DadosPublicacao& dados = {})
{
    return EnviaAteOFim(envio, [&](FimEnvio fim) { envio.Publica(texto, arquivo, dados, std::move(fim)); });
}
inline ResultadoEnvio RetiraAteOFim(EnvioLivro& envio, const QString& arquivo)
{
    return EnviaAteOFim(envio, [&](FimEnvio fim) { envio.Retira(arquivo, std::move(fim)); });
}
