// The settings file "vorpek.ini": six lines, one value each, in a fixed order, and a seventh
// with the user's answers about sending the club's password in clear, once there is one.
#pragma once
#include <QString>
#include <QStringList>

// The maker's library server: host and base path.
inline const QString ServidorPadrao = QStringLiteral("www.quelar.com.br/");
inline const QString NomeConfiguracao = QStringLiteral("vorpek.ini");

struct Configuracao {
    QString Server = ServidorPadrao;
    QString Proxy;
    QString PrPort = QStringLiteral("80");
    QString Nick;
    QString Login;
    QString Senha;
    // The servers the user answered for, "+HOST:PORTA" (the password may go in clear) or
    // "-HOST:PORTA" (it may not).
    QStringList SenhaEmClaro = {};
};

// Fills `c` from the file; a missing file or one of fewer than three lines changes nothing.
void CarregaConfiguracao(const QString& caminho, Configuracao& c);
// Writes the six lines, and the answers' line when there are answers, with CR LF through a
// temporary file renamed over the old one; a failure raises ErroRelatado and leaves the previous
// file whole.
void GravaConfiguracao(const QString& caminho, const Configuracao& c);
