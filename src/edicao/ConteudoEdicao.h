// What a printed edition holds, apart from how it is written out: the title page, the cover, the
// rules, the adventure sheet and the numbered sections, each a list of blocks. The EPUB and the
// PDF are written from this one model, so they never say different things.
#pragma once
#include "motor/Alinhamento.h"
#include <QList>
#include <QString>
#include <QStringList>

// A run of text with one style; a run with `secao` is a link to that section.
struct Trecho {
    QString texto;
    bool negrito = false;
    bool italico = false;
    int secao = 0; // 0: no link
};
// A line break inside a paragraph (centred and right-aligned lines keep theirs).
inline bool QuebraDeLinha(const Trecho& t)
{
    return t.texto == u'\n';
}

// One row of a table for real six-sided dice: the faces ("1–2") and what they lead to.
struct LinhaDado {
    QString faces;
    QList<Trecho> efeito;
};

struct Bloco {
    enum class Tipo {
        Paragrafo,  // prose, an instruction or a choice
        Titulo,     // a heading inside the rules
        Figura,     // a picture of the book, fitted to the text width
        Adversario, // a fight's opponent: name and values, boxed
        Dados,      // a dice table: a sentence, then its rows
    } tipo = Tipo::Paragrafo;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    QList<Trecho> trechos;   // Paragrafo, Titulo, Adversario; Dados: the sentence above the rows
    QString figura;          // Figura: the file's name in the book's folder
    QList<LinhaDado> linhas; // Dados
};

struct Secao {
    int numero = 0;
    int pagina = 0;
    QList<Bloco> blocos;
};

// The boxes of the adventure sheet.
struct Ficha {
    struct Valor {
        QString nome;    // "FORÇA", "PODER", "SORTE"
        int inicial = 0; // 0 when the book gives none before the first page
    };
    QList<Valor> valores;
    QStringList personagens; // the characters the book names, by number
    struct Adversario {
        int numero = 0;
        int forca = 0;
    };
    QList<Adversario> adversarios; // numbered opponents, whose strength lasts from one fight to the next
};

struct ConteudoEdicao {
    QString titulo, autor;
    QString capa;        // the opening picture's file, or empty
    QList<Bloco> regras; // "Como jogar"
    Ficha ficha;
    QList<Secao> secoes; // by number
    QStringList figuras; // every picture file named by a block or the cover, once, in order
    QStringList avisos;  // what was left out and where
};

// The plain text of runs, links written as their numbers.
QString TextoDe(const QList<Trecho>& trechos);
// The heading of the sections' part and of each section's link target, written once.
QString NomeDaSecao(int numero);
