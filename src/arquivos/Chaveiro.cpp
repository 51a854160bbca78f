// The club's password moved between the settings file and the desktop's keyring.
#include "arquivos/Chaveiro.h"
#include "arquivos/Configuracao.h"

QString GuardaSenha::Carrega(Configuracao& c)
{
    if (!c.Senha.isEmpty())
        return {}; // said, if need be, when it is to be moved: at the first save
    // Only a login without its password sends the program to the keyring: a start that has no
    // login asks nothing of the desktop.
    if (c.Login.isEmpty())
        return {};
    const Chaveiro::Leitura l = chaveiro_.LeSenha();
    if (l.resultado == Chaveiro::Resultado::SemChaveiro)
        return {}; // nothing kept anywhere: the password is simply not given
    if (l.resultado == Chaveiro::Resultado::Falhou) {
        avisado_ = true;
        const QString erro = chaveiro_.Erro();
        return QStringLiteral("O chaveiro do sistema não deu a senha do club%1: destrave-o, ou digite a senha de novo. ")
            .arg(erro.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(erro));
    }
    noChaveiro_ = true;
    guardada_ = l.senha;
    c.Senha = l.senha;
    return {};
}

Configuracao GuardaSenha::ParaOArquivo(const Configuracao& c, QString& aviso)
{
    Configuracao arquivo = c;
    // The keyring is asked only when the password changed: a save of the font size costs nothing.
    if (!(noChaveiro_ && c.Senha == guardada_) && !(c.Senha.isEmpty() && guardada_.isEmpty())) {
        const Chaveiro::Resultado r = chaveiro_.Grava(c.Senha);
        noChaveiro_ = r == Chaveiro::Resultado::Feito;
        guardada_ = noChaveiro_ ? c.Senha : QString();
        if (!noChaveiro_)
            aviso = AvisoUmaVez(r);
    }
    if (noChaveiro_)
        arquivo.Senha.clear();
    return arquivo;
}

QString GuardaSenha::AvisoUmaVez(Chaveiro::Resultado r)
{
    if (avisado_)
        return {};
    avisado_ = true;
    if (r == Chaveiro::Resultado::SemChaveiro)
        return QStringLiteral("Não há chaveiro do sistema (serviço de segredos): a senha do club fica em %1, como antes. ")
            .arg(NomeConfiguracao);
    const QString erro = chaveiro_.Erro();
    return QStringLiteral("O chaveiro do sistema não guardou a senha do club%1: ela fica em %2, como antes. "
                          "Destrave o chaveiro e feche o Quelar de novo para movê-la. ")
        .arg(erro.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(erro), NomeConfiguracao);
}
