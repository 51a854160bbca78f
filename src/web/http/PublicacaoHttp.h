// Publishing books and entering the club over HTTP (doc/publicar.md): PUT and DELETE
// /ler/_publicar/NOME, and GET /ler/_club, each login checked against the members file.
#pragma once
#include "PedidoRecebido.h"
#include "ServidorWeb.h"
#include <atomic>
#include <optional>

// Whether the request is one of publishing's, below /ler/_publicar/.
bool PedidoDePublicar(const PedidoRecebido& req);

// A Basic login as a request gives it.
struct Credencial {
    QByteArray login, senha;
};

// Checks a request's Basic login against the members file as it is now. bcrypt takes a thread
// for as long as its cost says: at most `vagas` checks run at once, and a request past them is
// told the server is busy, so guessers never hold the threads readers need.
class Porteiro {
public:
    Porteiro(std::shared_ptr<ArquivoDeMembros> membros, int vagas) : membros_(std::move(membros)), livres_(vagas) {}

    bool TemMembros() const { return membros_ != nullptr; }
    // Why the request's login does not pass: 401, or 503 when every check is taken. After
    // `TemMembros`.
    std::optional<Resposta> Recusa(const PedidoRecebido& req) const;

private:
    enum class Entrada { Membro, Recusada, Ocupado };
    Entrada Confere(const Credencial& c) const;

    const std::shared_ptr<ArquivoDeMembros> membros_;
    mutable std::atomic<int> livres_;
};

// PUT and DELETE /ler/_publicar/NOME: everything that can be refused is refused before the
// package is read, so a stranger sends nothing past its headers.
class Publicacao {
public:
    Publicacao(OpcoesPublicacao opcoes, const Porteiro& porteiro) : o_(std::move(opcoes)), porteiro_(porteiro) {}

    std::optional<Resposta> Recusa(const PedidoRecebido& req) const;
    // After `Recusa` let the request through: its login is a member's.
    Resposta Atende(const PedidoRecebido& req) const;

private:
    // The package held to what the library's readers open: a text or a picture they would refuse
    // is refused before it is published.
    RegrasPublicacao Regras() const;
    // Where the reader's link begins: the option, else the address the client asked for.
    std::optional<QString> Origem(const PedidoRecebido& req) const;

    const OpcoesPublicacao o_;
    const Porteiro& porteiro_;
};

// GET /ler/_club, which nginx asks before it serves the club's folder (auth_request): 204 for a
// member's login, so bcrypt runs on a thread here and never in nginx's one worker.
Resposta EntradaNoClub(const Porteiro& porteiro, const PedidoRecebido& req);
