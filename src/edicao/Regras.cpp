// The rules of a printed edition.
#include "edicao/Regras.h"
#include "edicao/Dados.h"

namespace {

// A heading block whose one run has its second field set.
Bloco Titulo(const QString& texto)
{
    Bloco b;
    b.tipo = Bloco::Tipo::Titulo;
    b.trechos << Trecho{texto, true};
    return b;
}

Bloco Paragrafo(const QString& texto)
{
    Bloco b;
    b.alinhamento = Alinhamento::Justificado;
    b.trechos << Trecho{texto};
    return b;
}

} // namespace

// The paragraph on sections, pencil and die is always first. Every other part appears only when
// `uso` says the book uses it, in a fixed order: attributes, PODER's help, SORTE's help, fights,
// tests, chance, two dice. An all-false `uso` yields that first paragraph alone.
QList<Bloco> EscreveRegras(const UsoDoLivro& uso)
{
    QList<Bloco> r;
    r << Paragrafo(QStringLiteral("Este livro é dividido em seções numeradas. Não as leia em ordem: comece pela seção 1 "
                                  "e, ao fim de cada uma, escolha o que fazer e vá para a seção indicada. Tenha à mão um "
                                  "lápis, uma borracha e um dado de seis faces."));
    // Only the first marker or fights bring this part; PODER or SORTE alone do not.
    if (uso.medidores[0] || uso.lutas)
        r << Titulo(QStringLiteral("FORÇA, PODER e SORTE"))
          << Paragrafo(QStringLiteral("Anote na ficha de aventura os seus valores e mude-os quando o livro mandar "
                                      "(\"some 1 à sua SORTE\"). Nenhum valor passa do seu máximo nem fica abaixo de 0. "
                                      "A FORÇA é a sua vida: se ela chegar a 0 numa luta, você perde a luta."));
    // This paragraph and the next can stand without the heading above when neither the first
    // marker nor fights is used.
    if (uso.ajudaPoder)
        r << Paragrafo(QStringLiteral("Quando o livro disser que o seu PODER ajuda nos dados: antes de cada ataque seu numa "
                                      "luta, role dois dados; se a soma for no máximo o seu PODER mais 1, o ataque "
                                      "acerta sem rolar o dado do ataque."));
    if (uso.ajudaSorte)
        r << Paragrafo(QStringLiteral("Quando o livro disser que a sua SORTE ajuda nos dados: antes de cada ataque do "
                                      "adversário e de cada teste de dado, role dois dados; se a soma for no máximo a "
                                      "sua SORTE mais 1, conte o dado como se tivesse dado 1."));
    if (uso.lutas) {
        // The damage comes from `uso.dano`: with 2, a hit takes 2 of FORÇA.
        r << Titulo(QStringLiteral("Lutas"))
          << Paragrafo(QStringLiteral("Uma luta é feita de ataques. Você ataca primeiro: role um dado. 1–2: o adversário "
                                      "revida e é a vez dele atacar. 3–4: você acerta. 5–6: ele se defende, e você ataca "
                                      "de novo."))
          << Paragrafo(QStringLiteral("Quando o adversário ataca, role um dado por ele. 1–2: você revida e é a sua vez de "
                                      "atacar. 3–4: ele acerta você, e ataca de novo. 5–6: você se defende, e ele ataca "
                                      "de novo."))
          << Paragrafo(QStringLiteral("Cada golpe certeiro tira %1 de FORÇA de quem o recebe. Um adversário sem FORÇA "
                                      "anotada cai no primeiro golpe seu. Quando o adversário cair, vá para a seção da "
                                      "vitória; se a sua FORÇA chegar a 0, vá para a seção indicada para a derrota.")
                           .arg(uso.dano));
        // Only said inside the fights part.
        if (uso.morteDoPersonagem)
            r << Paragrafo(QStringLiteral("Neste livro cada personagem tem a sua própria seção de morte: a luta diz qual é a "
                                          "do personagem com quem você joga."));
    }
    if (uso.testes)
        r << Titulo(QStringLiteral("Testes de dado"))
          << Paragrafo(QStringLiteral("Num teste, role um dado e siga a linha da tabela que tem o número tirado."));
    if (uso.saltos)
        r << Titulo(QStringLiteral("O acaso"))
          << Paragrafo(QStringLiteral("Algumas seções pedem um dado antes de serem lidas: role-o e siga a tabela."));
    // The text comes from edicao/Dados.h, shared with other code.
    if (uso.doisDados)
        r << Paragrafo(LeituraDeDoisDados);
    return r;
}
