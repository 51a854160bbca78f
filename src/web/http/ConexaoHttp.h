// One client's connection as quelar-web reads and writes it, within the limits of `LimitesHttp`:
// each wait bounded, a request's line and headers bounded in bytes and lines, and a request and
// its answer each bounded in time however slowly their bytes come. Boost.Beast reads requests
// from it as from any synchronous stream.
#pragma once
#include "ServidorWeb.h"
#include <atomic>
#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>
#include <functional>
#include <string_view>

class ConexaoHttp {
public:
    using Relogio = std::chrono::steady_clock;

    // `escuta`: the server's listening socket, -1 once it stops, which ends every wait.
    ConexaoHttp(int soquete, const LimitesHttp& limites, const std::atomic<int>& escuta)
        : soquete_(soquete), limites_(limites), escuta_(escuta)
    {
    }

    // Waits for the connection's next request while it is idle; false when it should close, as
    // when `cede` says another connection waits for this thread. `guardados`: bytes of it already read.
    bool EsperaPedido(bool guardados, const std::function<bool()>& cede) const;
    // A new request's time and head counts start.
    void ComecaPedido();
    // The status of the limit the request met while it was read, 0 when none.
    int Recusa() const { return recusa_; }
    void Recusa(int status) { recusa_ = status; }
    bool Escreveu() const { return escrevendo_; }
    // Writes all of `bytes` within the answer's time; false when the client did not take them.
    bool EscreveTudo(std::string_view bytes);

    // Beast's synchronous reading.
    template <class Buffers>
    size_t read_some(const Buffers& buffers, boost::system::error_code& erro)
    {
        const boost::asio::mutable_buffer b = *boost::asio::buffer_sequence_begin(buffers);
        const ssize_t n = Le(static_cast<char*>(b.data()), b.size());
        erro = {};
        if (n == 0)
            erro = boost::asio::error::eof;
        else if (n < 0)
            erro = boost::asio::error::timed_out;
        return n > 0 ? size_t(n) : 0;
    }
    template <class Buffers>
    size_t read_some(const Buffers& buffers)
    {
        boost::system::error_code erro;
        const size_t n = read_some(buffers, erro);
        if (erro)
            throw boost::system::system_error(erro);
        return n;
    }

private:
    // Bytes of the request into `destino`: up to `tamanho`, and never past the end of its head
    // while the head is read; 0 when the client closed, -1 past a limit or on an error.
    ssize_t Le(char* destino, size_t tamanho);
    // Whether the socket is ready before the deadline, each wait at most `espera`.
    bool Espera(short evento, Relogio::time_point prazo, const std::function<bool()>& cede = {}) const;
    // Counts the head's bytes and lines as they are handed on: the bytes up to its end, or 0
    // past a limit.
    size_t ContaCabeca(size_t n);

    int soquete_;
    const LimitesHttp& limites_;
    const std::atomic<int>& escuta_;
    char buffer_[4096];
    size_t inicio_ = 0, fim_ = 0;
    Relogio::time_point prazoLeitura_ = Relogio::now(), prazoEscrita_ = Relogio::now();
    bool escrevendo_ = false, naCabeca_ = true, linhaVazia_ = false;
    qsizetype bytesCabeca_ = 0;
    int linhasCabeca_ = 0;
    int recusa_ = 0;
};
