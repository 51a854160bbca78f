// The book find is tried on: opening, header, a page with tags in its text, a comment and
// choices, the end.
#pragma once
#include <QStringList>

inline const QStringList LivroBusca{
    "/@<bkg=000000><abr=lobo.bmp>",        // 0
    "/*<ndf=arial><sze=14>",               // 1
    "* Lobo: anotação do autor",           // 2
    "@000",                                // 3
    "/*<fnd=lobo.jpg>",                    // 4
    "O lobo uivou. <bld+>LOBO<bld-> mau!", // 5
    "* o lobo volta na página 1",          // 6
    "Lobos e lobinhos.",                   // 7
    "/Fugir do lobo :1",                   // 8
    "%Lutar com o lobo :1,2,5",            // 9
    "",                                    // 10
    "@001",                                // 11
    "Lobo_mau e lobo-guará.",              // 12
    "/Voltar :0",                          // 13
    "",                                    // 14
    "@FIM",                                // 15
};
