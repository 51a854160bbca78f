// Program start: Qt's own texts in Portuguese and the command line.
#pragma once
#include "chat/EnderecoChat.h"
#include <QString>
#include <QStringList>
#include <optional>

class QTranslator;
class JanelaPrincipal;

// Installs Qt's Brazilian Portuguese texts (file dialogs, standard buttons, the text boxes'
// context menus) from Qt's translations folder; the translator belongs to the application, or
// nothing when the translations are not installed.
QTranslator* InstalaTraducaoQt();

struct OpcoesPrograma {
    std::optional<EnderecoChat> chat; // --chat HOST[:PORTA]
    bool ajuda = false;
    bool versao = false;
    QString erro; // a bad command line, said in Portuguese
};

// Reads the program's command line (the program's name first).
OpcoesPrograma LeOpcoesPrograma(const QStringList& args);
// The text --help prints.
QString AjudaPrograma();
// Points the window's chat at the server the command line named, if any.
void AplicaOpcoes(const OpcoesPrograma& opcoes, JanelaPrincipal& janela);
