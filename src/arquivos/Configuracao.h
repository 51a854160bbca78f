// The settings file "vorpek.ini": six lines, one value each, in a fixed order (the password's
// blank once the keyring keeps it: arquivos/Chaveiro.h), a seventh with the user's answers about
// sending the club's password in clear, once there is one, an eighth with the editor's font
// size, once it is not the usual one, and a ninth with how the dice roll ("Dados"), once it is
// not "animados".
#pragma once
#include "motor/RitmoDados.h"
#include <QString>
#include <QStringList>

// The maker's library server: host and base path.
inline const QString ServidorPadrao = QStringLiteral("www.quelar.com.br/");
inline const QString NomeConfiguracao = QStringLiteral("vorpek.ini");
// The editor's font size in points, and its bounds.
inline constexpr int FonteEditorPadrao = 10;
inline constexpr int FonteEditorMinima = 6;
inline constexpr int FonteEditorMaxima = 48;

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
    int FonteEditor = FonteEditorPadrao;
    RitmoDados Dados = RitmoDados::Animados;
};

// Fills `c` from the file; a missing file or one of fewer than three lines changes nothing, a
// font size that is no number within its bounds leaves the usual one, and a dice pace that is
// none of the three names leaves "animados".
void CarregaConfiguracao(const QString& caminho, Configuracao& c);
// Writes the six lines, the answers' line when there are answers, the font's line when it is
// not the usual size and the dice's line when it is not "animados" (a line left empty when only
// a later one has a value), with CR LF through a
// temporary file renamed over the old one; a failure raises ErroRelatado and leaves the previous
// file whole.
void GravaConfiguracao(const QString& caminho, const Configuracao& c);
