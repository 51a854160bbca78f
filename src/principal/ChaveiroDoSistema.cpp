// The desktop's keyring through QtKeychain. Its jobs answer through the event loop; each call
// waits for its job in a loop of its own, as a download does, so the window keeps working.
#include "principal/ChaveiroDoSistema.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString Servico = QStringLiteral("Quelar");
const QString Chave = QStringLiteral("senha do club NORV");

// Whether the session's D-Bus has, or can start, a keyring: QtKeychain tells a missing one only
// as an unknown error.
bool HaChaveiro()
{
    QDBusConnection barramento = QDBusConnection::sessionBus();
    if (!barramento.isConnected() || !barramento.interface())
        return false;
    QDBusConnectionInterface* i = barramento.interface();
    QStringList servicos = i->registeredServiceNames().value();
    servicos += i->activatableServiceNames().value();
    return servicos.contains(QStringLiteral("org.freedesktop.secrets")) ||
           servicos.contains(QStringLiteral("org.kde.kwalletd5")) || servicos.contains(QStringLiteral("org.kde.kwalletd6"));
}

// Runs the job to its end and says how it ended: a missing entry is no failure.
Chaveiro::Resultado Executa(QKeychain::Job& job, QString& erro)
{
    if (!HaChaveiro()) {
        erro.clear();
        return Chaveiro::Resultado::SemChaveiro;
    }
    job.setAutoDelete(false);
    job.setKey(Chave);
    QEventLoop laco;
    bool fim = false; // a job with no keyring behind it may finish within start()
    QObject::connect(&job, &QKeychain::Job::finished, &laco, [&] {
        fim = true;
        laco.quit();
    });
    job.start();
    if (!fim)
        laco.exec();
    switch (job.error()) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound: erro.clear(); return Chaveiro::Resultado::Feito;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: erro.clear(); return Chaveiro::Resultado::SemChaveiro;
    default: erro = job.errorString(); return Chaveiro::Resultado::Falhou;
    }
}

} // namespace

Chaveiro::Leitura ChaveiroDoSistema::LeSenha()
{
    QKeychain::ReadPasswordJob job(Servico);
    Leitura l;
    l.resultado = Executa(job, erro_);
    if (l.resultado == Resultado::Feito)
        l.senha = job.textData();
    return l;
}

Chaveiro::Resultado ChaveiroDoSistema::Grava(const QString& senha)
{
    if (senha.isEmpty()) {
        QKeychain::DeletePasswordJob job(Servico);
        return Executa(job, erro_);
    }
    QKeychain::WritePasswordJob job(Servico);
    job.setTextData(senha);
    return Executa(job, erro_);
}
