/*
 * Reads one request at a time from a non-blocking socket through a 4096-byte buffer, and writes
 * its answer. EsperaPedido waits while the connection is idle. ComecaPedido starts the request's
 * deadline and head counts. Beast's read_some calls Le, which refills the buffer with recv once
 * Espera reports data, and trims each read to the head's end through ContaCabeca. EscreveTudo
 * sends the answer under a deadline taken at its first write. A hit limit is kept in recusa_, and
 * every later Le fails at once because of it.
 */
#include "ConexaoHttp.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

bool ConexaoHttp::EsperaPedido(bool guardados, const std::function<bool()>& cede) const
{
    // Bytes left in the buffer already hold the next request; poll cannot see them, so they answer
    // true without waiting.
    return guardados || inicio_ < fim_ || Espera(POLLIN, Relogio::now() + limites_.ociosa, cede);
}

void ConexaoHttp::ComecaPedido()
{
    // One deadline covers the whole request however many reads it takes; clearing escrevendo_
    // gives the next answer its own write deadline.
    prazoLeitura_ = Relogio::now() + limites_.pedido;
    escrevendo_ = false;
    naCabeca_ = true;
    linhaVazia_ = false;
    bytesCabeca_ = 0;
    linhasCabeca_ = 0;
}

ssize_t ConexaoHttp::Le(char* destino, size_t tamanho)
{
    // ComecaPedido does not clear recusa_; only Recusa(int) changes it.
    if (recusa_ != 0)
        return -1;
    while (inicio_ == fim_) {
        if (!Espera(POLLIN, prazoLeitura_)) {
            if (escuta_ != -1) // not the server stopping: the request came too slowly
                recusa_ = 408;
            return -1;
        }
        const ssize_t n = ::recv(soquete_, buffer_, sizeof buffer_, MSG_DONTWAIT);
        if (n == 0)
            return 0;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return -1;
        inicio_ = 0;
        // A recv that would block or was interrupted leaves fim_ at 0, so the buffer still reads
        // as empty and the loop waits again.
        fim_ = size_t(std::max<ssize_t>(n, 0));
    }
    size_t n = std::min(tamanho, fim_ - inicio_);
    // While the head is read, only the bytes up to its blank line are handed on, so the body's
    // bytes stay buffered for Beast's next read.
    if (naCabeca_ && (n = ContaCabeca(n)) == 0)
        return -1;
    std::memcpy(destino, buffer_ + inicio_, n);
    inicio_ += n;
    return ssize_t(n);
}

bool ConexaoHttp::EscreveTudo(std::string_view bytes)
{
    if (!escrevendo_) {
        escrevendo_ = true;
        // Set only on the first write, so all EscreveTudo calls for one answer share the same
        // deadline.
        prazoEscrita_ = Relogio::now() + limites_.resposta;
    }
    while (!bytes.empty()) {
        if (!Espera(POLLOUT, prazoEscrita_))
            return false;
        const ssize_t n = ::send(soquete_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // A partial send drops only what was taken; a failed but retryable send drops nothing.
        bytes.remove_prefix(size_t(std::max<ssize_t>(n, 0)));
    }
    return true;
}

bool ConexaoHttp::Espera(short evento, Relogio::time_point prazo, const std::function<bool()>& cede) const
{
    // No single call waits past limites_.espera, whatever deadline the caller gives.
    prazo = std::min(prazo, Relogio::now() + limites_.espera);
    for (;;) {
        const auto agora = Relogio::now();
        if (agora >= prazo || escuta_ == -1 || (cede && cede()))
            return false;
        // The server stopping is seen within a tenth of a second.
        const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - agora).count();
        pollfd p{soquete_, evento, 0};
        // Slices of 1 to 100 ms: 250 ms left waits 100 first, and under 1 ms still waits 1 ms
        // rather than poll not waiting at all.
        const int n = ::poll(&p, 1, int(std::clamp<int64_t>(falta, 1, 100)));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

size_t ConexaoHttp::ContaCabeca(size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const char c = buffer_[inicio_ + i];
        // Every byte counts, the request line included; going past the limit refuses with 431.
        if (++bytesCabeca_ > limites_.cabeca) {
            recusa_ = 431;
            return 0;
        }
        // A '\n' right after another, with only '\r' between them, ends the head: in "\r\n\r\n"
        // the first '\n' sets linhaVazia_, the '\r' leaves it, and the second ends the head.
        if (c == '\n') {
            if (linhaVazia_) {
                naCabeca_ = false;
                return i + 1;
            }
            if (++linhasCabeca_ > limites_.linhasCabeca) {
                recusa_ = 431;
                return 0;
            }
            linhaVazia_ = true;
        } else if (c != '\r') {
            linhaVazia_ = false;
        }
    }
    // The whole chunk is still head.
    return n;
}
