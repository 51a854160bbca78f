/*
 * Reads what Beast leaves raw in a request: header and field lookups, %XX decoding, query fields
 * and multipart/form-data bodies. Lookups scan their list in order and the first match wins;
 * header names ignore ASCII case and field names must match exactly. The form reader walks the
 * body from one boundary to the next, and it takes each part's name from its Content-Disposition
 * through PartesDoValor and ParametroDoCabecalho. A body that strays from that shape at any step
 * yields nothing at all, not the fields read so far.
 */
#include "PedidoRecebido.h"
#include <strings.h>

namespace {

bool MesmoNome(std::string_view a, std::string_view b)
{
    // Equal lengths first, so strncasecmp compares the whole of both names.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view Apara(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The parts of a header's value between semicolons, a quoted ';' kept in its part.
std::vector<std::string_view> PartesDoValor(std::string_view valor)
{
    std::vector<std::string_view> partes;
    bool aspas = false;
    size_t inicio = 0;
    // Running to i == size flushes the last part, so there is always at least one part, even for
    // an empty value. `form-data; name="a;b"` gives "form-data" and `name="a;b"`.
    for (size_t i = 0; i <= valor.size(); ++i) {
        if (i < valor.size() && valor[i] == '"')
            aspas = !aspas;
        if (i == valor.size() || (valor[i] == ';' && !aspas)) {
            partes.push_back(Apara(valor.substr(inicio, i - inicio)));
            inicio = i + 1;
        }
    }
    return partes;
}

// A part's name, from its Content-Disposition; nothing when it has none.
std::optional<std::string> NomeDaParte(std::string_view cabeca)
{
    std::optional<std::string> nome;
    size_t inicio = 0;
    while (inicio < cabeca.size()) {
        size_t fim = cabeca.find("\r\n", inicio);
        if (fim == std::string_view::npos)
            fim = cabeca.size();
        const std::string_view linha = cabeca.substr(inicio, fim - inicio);
        const size_t doisPontos = linha.find(':');
        // A later Content-Disposition line replaces the name an earlier one gave; one not starting
        // with form-data refuses the part.
        if (doisPontos != std::string_view::npos && MesmoNome(Apara(linha.substr(0, doisPontos)), "Content-Disposition")) {
            const std::string_view valor = Apara(linha.substr(doisPontos + 1));
            if (!MesmoNome(PartesDoValor(valor).front(), "form-data"))
                return std::nullopt;
            nome = ParametroDoCabecalho(valor, "name");
        }
        // Past the CRLF; after the last line this passes the end and ends the loop.
        inicio = fim + 2;
    }
    return nome;
}

} // namespace

size_t PedidoRecebido::ContaCabecalho(std::string_view nome) const
{
    size_t n = 0;
    for (const auto& [chave, valor] : cabecalhos)
        n += MesmoNome(chave, nome);
    return n;
}

std::string PedidoRecebido::Cabecalho(std::string_view nome) const
{
    for (const auto& [chave, valor] : cabecalhos)
        if (MesmoNome(chave, nome))
            return valor;
    return {};
}

size_t PedidoRecebido::ContaCampo(std::string_view nome) const
{
    size_t n = 0;
    for (const auto& [chave, valor] : campos)
        n += chave == nome;
    return n;
}

std::string PedidoRecebido::Campo(std::string_view nome) const
{
    for (const auto& [chave, valor] : campos)
        if (chave == nome)
            return valor;
    return {};
}

std::string DecodificaUrl(std::string_view texto, bool maisEspaco)
{
    std::string s;
    s.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        // A '%' needs two hex digits after it, or it is kept as it is: "a%2Bb" gives "a+b", while
        // a bare '+' gives a space with maisEspaco. A decoded byte may be any value, NUL included.
        const int alto = c == '%' && i + 2 < texto.size() ? ValorHex(texto[i + 1]) : -1;
        const int baixo = alto >= 0 ? ValorHex(texto[i + 2]) : -1;
        if (baixo >= 0) {
            s += char(alto * 16 + baixo);
            i += 2;
        } else {
            s += maisEspaco && c == '+' ? ' ' : c;
        }
    }
    return s;
}

ParesHttp CamposDaConsulta(std::string_view texto)
{
    ParesHttp campos;
    while (!texto.empty()) {
        // With no '&' left, find gives npos and the field runs to the end; removing at most the
        // whole text keeps the last step in range.
        const size_t fim = std::min(texto.find('&'), texto.size());
        const std::string_view campo = texto.substr(0, fim);
        texto.remove_prefix(std::min(fim + 1, texto.size()));
        // Empty fields from "&&" or a trailing '&' are skipped.
        if (campo.empty())
            continue;
        const size_t igual = campo.find('=');
        campos.emplace_back(DecodificaUrl(campo.substr(0, igual), true),
                            igual == std::string_view::npos ? std::string() : DecodificaUrl(campo.substr(igual + 1), true));
    }
    return campos;
}

std::optional<std::string> ParametroDoCabecalho(std::string_view valor, std::string_view nome)
{
    const std::vector<std::string_view> partes = PartesDoValor(valor);
    // Part 0 is the value itself (the type or "form-data"), never a parameter.
    for (size_t i = 1; i < partes.size(); ++i) {
        const size_t igual = partes[i].find('=');
        if (igual == std::string_view::npos || !MesmoNome(Apara(partes[i].substr(0, igual)), nome))
            continue;
        std::string_view v = Apara(partes[i].substr(igual + 1));
        // Quotes are taken off only when both ends have one; backslashes inside are kept as they
        // are.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        return std::string(v);
    }
    return std::nullopt;
}

std::optional<ParesHttp> CamposDoFormulario(std::string_view tipo, std::string_view corpo)
{
    const std::optional<std::string> fronteira = ParametroDoCabecalho(tipo, "boundary");
    // An empty boundary, or one past the multipart limit of 70 characters, is refused.
    if (!fronteira || fronteira->empty() || fronteira->size() > 70)
        return std::nullopt;
    const std::string marca = "--" + *fronteira;
    const std::string entreMarcas = "\r\n" + marca;
    // A preamble may come before the first boundary, on lines of its own.
    size_t pos = corpo.substr(0, marca.size()) == marca ? 0 : corpo.find(entreMarcas);
    if (pos == std::string_view::npos)
        return std::nullopt;
    // pos now stands just past the boundary marker.
    pos += pos == 0 ? marca.size() : entreMarcas.size();
    ParesHttp campos;
    for (;;) {
        // "--" after a marker closes the form; whatever follows is ignored.
        if (corpo.substr(pos, 2) == "--")
            return campos;
        if (corpo.substr(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        // A part with no header lines has its blank line at once; NomeDaParte then finds no name,
        // and the form is refused.
        const size_t fimCabeca = corpo.substr(pos, 2) == "\r\n" ? pos : corpo.find("\r\n\r\n", pos);
        if (fimCabeca == std::string_view::npos)
            return std::nullopt;
        std::optional<std::string> nome = NomeDaParte(corpo.substr(pos, fimCabeca - pos));
        // The content starts after the blank line: 2 bytes in when there were no header lines, 4
        // after the last header.
        const size_t inicio = fimCabeca + (fimCabeca == pos ? 2 : 4);
        // The CRLF before the next marker belongs to the delimiter, not to the content.
        const size_t fim = corpo.find(entreMarcas, inicio);
        if (!nome || fim == std::string_view::npos)
            return std::nullopt;
        campos.emplace_back(std::move(*nome), std::string(corpo.substr(inicio, fim - inicio)));
        // Past the next marker, where either "--" or a CRLF must follow.
        pos = fim + entreMarcas.size();
    }
}
