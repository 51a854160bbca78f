// How the presenter reads the lines of a book: opening and header lines, the kinds of body
// lines, choice lines, the random jump and the codes of a marker line. The presenter and
// the book checker both read through these, so they never disagree.
#pragma once
#include <QList>
#include <QString>
#include <optional>

class TextoLivro;

// From line 0, the run of lines beginning "/@": the index of the first other line.
int FimDasAberturas(const TextoLivro& texto);
// From `inicio`, header lines ("/*") with empty lines between them: the first other line,
// where every page search begins (`LinhaPaginas`).
int FimDosCabecalhos(const TextoLivro& texto, int inicio);

// What a line inside a page body is to the presenter.
enum class TipoCorpo { Comentario, FimDePagina, Tags, Escolha, Texto };
TipoCorpo ClassificaCorpo(const QString& linha);
// Whether the line below a choice line is read as the next choice.
bool ContinuaEscolhas(const QString& linha);

// A choice line: kind character, label, ":", one number or three separated by commas.
struct NumerosEscolha {
    int destino = 0;
    bool tres = false; // three numbers: `num2` and `num3` were read too
    int num2 = 0, num3 = 0;
};
// The label: from the second character up to the first ":" (empty without a colon).
QString LegendaEscolha(const QString& linha);
// The numbers after the first ":" (the whole line without one); a text that is not one
// number or three raises the conversion error.
NumerosEscolha LeNumerosEscolha(const QString& linha);

// The random jump of a marker line: "rnd", an operator, then N,V,P read digit by digit.
struct Salto {
    QChar op;
    int n = 0, v = 0, destino = 0;
};
std::optional<Salto> LeSalto(const QString& marcador);
// Whether a draw `r` (from 0 to N - 1) makes the jump.
bool Salta(const Salto& s, int r);
// Whether every possible draw makes the jump.
bool SaltaSempre(const Salto& s);

// One code of a marker line, from its fifth character on, in the order they stand.
struct MarcaPagina {
    enum class Tipo { ModoMorte, Medidor, MostraWeb, EscondeWeb, Som } tipo = Tipo::Som;
    QChar sinal;     // ModoMorte: "=" or "+"; Medidor: "+" or "-"
    int medidor = 0; // 0 força, 1 poder, 2 sorte
    QString som;     // the sound's file name, ".wav" added
};
QList<MarcaPagina> LeMarcas(const QString& marcador);
