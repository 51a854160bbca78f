// Fuzz target: any bytes as the author's fields a package carries ("NOME.pub"). Fields read are
// within their bounds and go back and forth through JSON unchanged; a refused input yields no
// field; the information page made from them holds no markup of theirs (every "<" is the page's
// own or a line break's).
#include "publicacao/DadosPublicacao.h"
#include "fuzz/Alvo.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    PreparaAplicacao();
    const DadosLidos lido = LeDadosPublicacao(QByteArrayView(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    if (!lido.recusa.isEmpty()) {
        if (!(lido.dados == DadosPublicacao{}))
            std::abort();
        return 0;
    }
    if (!MotivoDosDados(lido.dados).isEmpty() || lido.dados.descricao.size() > MaximoDescricao)
        std::abort();
    const DadosLidos deNovo = LeDadosPublicacao(DadosEmJson(lido.dados));
    if (!deNovo.recusa.isEmpty() || !(deNovo.dados == lido.dados))
        std::abort();
    const QByteArray pagina = HtmlDaDescricao(lido.dados.titulo, lido.dados.descricao);
    const QByteArray vazia = HtmlDaDescricao(QString(), QString());
    if (pagina.count('<') != vazia.count('<') + lido.dados.descricao.count(u'\n'))
        std::abort();
    return 0;
}
