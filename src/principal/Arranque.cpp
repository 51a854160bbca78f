// Program start: Qt's own texts in Portuguese and the command line.
#include "principal/Arranque.h"
#include "chat/Protocolo.h"
#include "chat/SalaChat.h"
#include "principal/JanelaPrincipal.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// One name used by addOption, isSet and value alike.
const QString OpcaoChat = QStringLiteral("chat");

// One parser for reading and for the help text, so the two never differ.
struct Analisador {
    QCommandLineParser p;
    Analisador()
    {
        p.setApplicationDescription(QStringLiteral("Quelar: escreva e jogue livros-jogos."));
        p.addHelpOption();
        p.addVersionOption();
        p.addOption({OpcaoChat,
                     QStringLiteral("Servidor do chat dos autores (sem --chat, %1 na porta %2; sem PORTA, a %2).")
                         .arg(HostChatPadrao())
                         .arg(PortaChat),
                     QStringLiteral("HOST[:PORTA]")});
    }
};

} // namespace

QTranslator* InstalaTraducaoQt()
{
    // Parented to the application, so it lives as long as the application; on a failed load it is
    // deleted and nothing is installed.
    auto* tradutor = new QTranslator(QCoreApplication::instance());
    if (!tradutor->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tradutor;
        return nullptr;
    }
    QCoreApplication::installTranslator(tradutor);
    return tradutor;
}

OpcoesPrograma LeOpcoesPrograma(const QStringList& args)
{
    Analisador a;
    OpcoesPrograma o;
    // parse, unlike process, neither prints nor exits: a bad option comes back in erro, and --help
    // or --version come back as flags for the caller.
    if (!a.p.parse(args)) {
        o.erro = a.p.errorText();
        return o;
    }
    o.ajuda = a.p.isSet(QStringLiteral("help"));
    o.versao = a.p.isSet(QStringLiteral("version"));
    // The program's name is not positional; any other bare argument is an error, and only the
    // first is named.
    if (!a.p.positionalArguments().isEmpty())
        o.erro = QStringLiteral("Argumento inesperado: %1").arg(a.p.positionalArguments().first());
    else if (a.p.isSet(OpcaoChat)) {
        o.chat = LeEnderecoChat(a.p.value(OpcaoChat), PortaChat);
        // An address that cannot be read leaves chat empty, and erro quotes the value as typed.
        if (!o.chat)
            o.erro = QStringLiteral("--chat pede HOST ou HOST:PORTA (porta de 1 a 65535): %1").arg(a.p.value(OpcaoChat));
    }
    return o;
}

QString AjudaPrograma()
{
    // A fresh Analisador declares the same options, so the help text matches what parse accepts.
    return Analisador().p.helpText();
}

void AplicaOpcoes(const OpcoesPrograma& opcoes, JanelaPrincipal& janela)
{
    // Without --chat, the window's chat keeps its own Host and Porta.
    if (!opcoes.chat)
        return;
    janela.chat->Host = opcoes.chat->host;
    janela.chat->Porta = opcoes.chat->porta;
}
