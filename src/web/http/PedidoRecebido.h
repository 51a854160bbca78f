// A request as quelar-web's server hands it on: its line and headers as Boost.Beast read them, and
// its fields taken from the query and the body, as the page and the play tool send them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using ParesHttp = std::vector<std::pair<std::string, std::string>>;

struct PedidoRecebido {
    std::string metodo;
    std::string caminho;  // the target's path, its %XX decoded
    std::string consulta; // what follows the target's '?', as sent
    ParesHttp cabecalhos; // as sent, in order, names in any case
    ParesHttp campos;     // the query's fields, then the body's, each decoded
    std::string corpo;

    // Header names are compared without case; a value is the first one sent, or empty.
    size_t ContaCabecalho(std::string_view nome) const;
    bool TemCabecalho(std::string_view nome) const { return ContaCabecalho(nome) > 0; }
    std::string Cabecalho(std::string_view nome) const;
    size_t ContaCampo(std::string_view nome) const;
    std::string Campo(std::string_view nome) const;
};

// %XX decoded; with `maisEspaco`, '+' read as a space, as in a query or a form.
std::string DecodificaUrl(std::string_view texto, bool maisEspaco);
// The fields of a query or of a form-urlencoded body, names and values decoded; a field without
// '=' has an empty value.
ParesHttp CamposDaConsulta(std::string_view texto);
// The value of the parameter `nome` of a header's value (`form-data; name="x"`,
// `multipart/form-data; boundary=b`), its quotes taken off; nothing when it is not there.
std::optional<std::string> ParametroDoCabecalho(std::string_view valor, std::string_view nome);
// The fields of a multipart/form-data body of type `tipo`, each part's name and content; nothing
// when the body is not such a form whole, or a part has no name.
std::optional<ParesHttp> CamposDoFormulario(std::string_view tipo, std::string_view corpo);
