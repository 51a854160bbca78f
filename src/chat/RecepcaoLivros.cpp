// Books that other authors send over the chat, collected and saved only when whole.
#include "chat/RecepcaoLivros.h"
#include "chat/Protocolo.h"
#include "runtime/ArquivoLivro.h"
#include "runtime/Erro.h"
#include <QDir>
#include <QStringList>

namespace {

// A decimal number of digits only, at most `maximo`; nullopt otherwise.
std::optional<int> Indice(QStringView texto, int maximo)
{
    if (texto.isEmpty() || texto.size() > 9)
        return std::nullopt;
    int n = 0;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n > maximo)
        return std::nullopt;
    return n;
}

QString Incompleto(const QString& de)
{
    return QStringLiteral(">>> O jogo enviado por %1 chegou incompleto; nada foi gravado.").arg(de);
}

QString NaoGravou(const QString& de)
{
    return QStringLiteral(">>> Não consegui gravar o jogo enviado por %1.").arg(de);
}

} // namespace

QString NomeDePasta(const QString& nick)
{
    QString nome;
    for (const QChar c : nick)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_')
            nome += c;
    return nome.isEmpty() ? QStringLiteral("chat") : nome;
}

std::optional<QString> RecepcaoLivros::Trata(const QString& dados)
{
    const qsizetype barra = dados.indexOf(u'|');
    if (barra < 0 || barra > MaxNick)
        return std::nullopt;
    const QString de = dados.left(barra);
    const QStringView resto = QStringView(dados).mid(barra + 1);
    if (resto.startsWith(u"tmj:")) {
        // A new start from the same sender abandons the transfer in progress.
        // Too many senders at once refuses it.
        const bool abandonou = emCurso_.erase(de) > 0;
        if (!Inicia(de, resto.mid(4)) || abandonou)
            return Incompleto(de);
        return std::nullopt;
    }
    const auto it = emCurso_.find(de);
    if (it == emCurso_.end())
        return std::nullopt; // no transfer of this sender: a stray line or end
    if (resto.startsWith(u"lnj:")) {
        Linha(it->second, resto.mid(4));
        return std::nullopt;
    }
    if (resto.startsWith(u"fdj:")) {
        const QString aviso = Termina(de, it->second);
        emCurso_.erase(it);
        return aviso;
    }
    return std::nullopt;
}

bool RecepcaoLivros::Inicia(const QString& de, QStringView contagem)
{
    if (emCurso_.size() >= MaxTransferencias)
        return false;
    Transferencia t;
    const std::optional<int> total = Indice(contagem, MaxLinhas);
    if (!total || *total == 0) {
        t.falhou = true;
    } else {
        t.linhas.resize(size_t(*total));
        t.chegou.resize(size_t(*total));
    }
    emCurso_.emplace(de, std::move(t));
    return true;
}

void RecepcaoLivros::Linha(Transferencia& t, QStringView resto)
{
    if (t.falhou)
        return;
    const qsizetype barra = resto.indexOf(u'|');
    const std::optional<int> i = barra < 0 ? std::nullopt : Indice(resto.left(barra), MaxLinhas);
    const QStringView texto = resto.mid(barra + 1);
    t.caracteres += texto.size();
    if (!i || size_t(*i) >= t.linhas.size() || t.chegou[size_t(*i)] || t.caracteres > MaxCaracteres) {
        // Inconsistent: nothing of it will be saved, so nothing more is kept.
        t = Transferencia{};
        t.falhou = true;
        return;
    }
    t.linhas[size_t(*i)] = texto.toString();
    t.chegou[size_t(*i)] = true;
    ++t.chegadas;
}

QString RecepcaoLivros::Termina(const QString& de, Transferencia& t)
{
    if (t.falhou || size_t(t.chegadas) != t.linhas.size())
        return Incompleto(de);
    if (recebidos.size() >= MaxLivros)
        return QStringLiteral(">>> Jogo enviado por %1 recusado: já foram recebidos %2 jogos.").arg(de).arg(MaxLivros);
    return Grava(de, t.linhas);
}

QString RecepcaoLivros::Grava(const QString& de, const std::vector<QString>& linhas)
{
    // The first free name: the nick's safe characters and a number from 1.
    const QDir dir(dirProg_);
    const QString base = NomeDePasta(de);
    QString nome;
    for (int n = 1;; ++n) {
        nome = base + QString::number(n);
        if (!dir.exists(nome) && dir.mkdir(nome))
            break;
        if (n >= 10000)
            return NaoGravou(de);
    }
    const QString pasta = dirProg_ + nome + QDir::separator();
    try {
        GravaLinhas(pasta + nome + QStringLiteral(".txt"), QStringList(linhas.begin(), linhas.end()));
    } catch (const ErroRelatado&) {
        return NaoGravou(de);
    }
    recebidos.push_back({de, int(linhas.size()), pasta});
    return QStringLiteral(">>> Jogo recebido de %1, gravado na pasta %2").arg(de, pasta);
}
