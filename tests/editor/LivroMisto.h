// A book file with every kind of line end (CR LF, LF, a lone CR, none at the end) and
// Windows-1252 bytes (accents, "€", an undefined byte), for the edits that must keep bytes.
#pragma once
#include <QByteArray>

inline const QByteArray LivroMisto("/*<ink=000000>\r\n"
                                   "@000 rnd=3,0,5\n"
                                   "Cora\xe7\xe3o de le\xe3o custa 5 \x80.\r"
                                   "\x81 lobo \xe9 lobo\r\n"
                                   "/Ir ao lobo :5\n"
                                   "?Testar :5,1,005\r\n"
                                   "\r\n"
                                   "@001\n"
                                   "/Volta :0\r\n"
                                   "\n"
                                   "@005\r"
                                   "Fim do lobo.\r\n"
                                   "/Volta :0\r\n"
                                   "\r\n"
                                   "@FIM");
