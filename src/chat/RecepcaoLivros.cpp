// Books that other authors send over the chat, collected and saved only when whole.
#include "chat/RecepcaoLivros.h"
#include "chat/Protocolo.h"
#include "motor/ArquivoLivro.h"
#include "motor/Erro.h"
#include <QDir>
#include <QStringList>
#include <optional>
#include <set>

namespace {

// What a transfer holds, as an estimate: a slot per announced line, and each line's characters
// (two bytes each) with its string's header and allocation.
constexpr qsizetype CustoVaga = qsizetype(sizeof(QString)) + 1;
qsizetype CustoLinha(qsizetype caracteres)
{
    return 2 * caracteres + 48;
}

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

// Where the sender's nick ends in a "clx" message's data: its first "|", -1 without one.
qsizetype FimDoRemetente(const QString& dados)
{
    const qsizetype barra = dados.indexOf(u'|');
    return barra > MaxNick ? -1 : barra;
}

QString Incompleto(const QString& de)
{
    return QStringLiteral(">>> O jogo enviado por %1 chegou incompleto; nada foi gravado.").arg(de);
}

QString NaoGravou(const QString& de)
{
    return QStringLiteral(">>> Não consegui gravar o jogo enviado por %1.").arg(de);
}

// Whether `nick` is one of the names of a list such as "a, b e c" (or the whole of it).
bool Nomeado(QStringView nomes, QStringView nick)
{
    if (nick.isEmpty())
        return false;
    for (qsizetype i = nomes.indexOf(nick); i >= 0; i = nomes.indexOf(nick, i + 1)) {
        const QStringView antes = nomes.left(i);
        const QStringView depois = nomes.mid(i + nick.size());
        if ((antes.isEmpty() || antes.endsWith(u", ") || antes.endsWith(u" e ")) &&
            (depois.isEmpty() || depois.startsWith(u", ") || depois.startsWith(u" e ")))
            return true;
    }
    return false;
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

template <typename Sai>
std::vector<QString> RecepcaoLivros::LargaSe(Sai sai)
{
    std::vector<QString> avisos;
    for (auto it = emCurso_.begin(); it != emCurso_.end();) {
        const auto proximo = std::next(it);
        if (sai(it->first, it->second)) {
            avisos.push_back(Incompleto(it->first));
            Larga(it);
        }
        it = proximo;
    }
    return avisos;
}

std::vector<QString> RecepcaoLivros::Trata(const QString& dados, qint64 agora)
{
    std::vector<QString> avisos = Expira(agora);
    const qsizetype barra = FimDoRemetente(dados);
    if (barra < 0)
        return avisos;
    const QString de = dados.left(barra);
    const QStringView resto = QStringView(dados).mid(barra + 1);
    const auto it = emCurso_.find(de);
    if (resto.startsWith(u"tmj:")) {
        // A new start from the same sender abandons the transfer in progress.
        if (it != emCurso_.end()) {
            Larga(it);
            avisos.push_back(Incompleto(de));
        }
        if (const QString recusa = Inicia(de, resto.mid(4), agora); !recusa.isEmpty())
            avisos.push_back(recusa);
        return avisos;
    }
    if (it == emCurso_.end())
        return avisos; // no transfer of this sender: a stray line or end
    if (resto.startsWith(u"lnj:") && !Linha(it->second, resto.mid(4), agora)) {
        Larga(it);
        avisos.push_back(Incompleto(de));
    } else if (resto.startsWith(u"fdj:")) {
        avisos.push_back(Termina(de, it->second));
        Larga(it);
    }
    return avisos;
}

std::vector<QString> RecepcaoLivros::Cortada(const QString& dados)
{
    const qsizetype barra = FimDoRemetente(dados);
    const auto it = barra < 0 ? emCurso_.end() : emCurso_.find(dados.left(barra));
    if (it == emCurso_.end())
        return {}; // none of that sender in progress: the cut message ended its book, or began none
    const QString de = it->first;
    Larga(it);
    return {Incompleto(de)};
}

std::vector<QString> RecepcaoLivros::Expira(qint64 agora)
{
    return LargaSe([&](const QString&, const Transferencia& t) { return agora - t.ultimo >= limites.prazoMs; });
}

std::vector<QString> RecepcaoLivros::FicamNaLista(QStringView lista)
{
    std::set<QString> ficam;
    if (!emCurso_.empty())
        ParaCadaEntrada(lista, [&](QStringView entrada) {
            for (const auto& [de, t] : emCurso_)
                if (NickDaEntrada(entrada) == de)
                    ficam.insert(de);
            return ficam.size() < emCurso_.size();
        });
    return LargaSe([&](const QString& de, const Transferencia&) { return !ficam.count(de); });
}

std::vector<QString> RecepcaoLivros::SaemPeloAviso(QStringView aviso)
{
    // The room's leave notices: "X saiu do chat.", "a, b e c saíram do chat." and
    // "a, b, c, d, e e mais N saíram do chat.".
    QStringView nomes;
    for (const QStringView fim : {QStringView(u" saiu do chat."), QStringView(u" saíram do chat.")})
        if (aviso.endsWith(fim))
            nomes = aviso.chopped(fim.size());
    if (nomes.isNull())
        return {};
    return LargaSe([&](const QString& de, const Transferencia&) { return Nomeado(nomes, de); });
}

qint64 RecepcaoLivros::ProximoPrazo() const
{
    if (emCurso_.empty())
        return -1;
    qint64 primeiro = emCurso_.begin()->second.ultimo;
    for (const auto& [de, t] : emCurso_)
        primeiro = std::min(primeiro, t.ultimo);
    return primeiro + limites.prazoMs;
}

QString RecepcaoLivros::Inicia(const QString& de, QStringView contagem, qint64 agora)
{
    if (const QString recusa = Recusa(de); !recusa.isEmpty())
        return recusa;
    const std::optional<int> total = Indice(contagem, limites.linhas);
    Transferencia t;
    if (emCurso_.size() >= limites.transferencias || !total || *total == 0 || !Reserva(t, qsizetype(*total) * CustoVaga))
        return Incompleto(de);
    t.linhas.resize(size_t(*total));
    t.chegou.resize(size_t(*total));
    t.ultimo = agora;
    emCurso_.emplace(de, std::move(t));
    return {};
}

bool RecepcaoLivros::Linha(Transferencia& t, QStringView resto, qint64 agora)
{
    const qsizetype barra = resto.indexOf(u'|');
    const std::optional<int> i = barra < 0 ? std::nullopt : Indice(resto.left(barra), limites.linhas);
    if (!i || size_t(*i) >= t.linhas.size() || t.chegou[size_t(*i)])
        return false;
    const QStringView texto = resto.mid(barra + 1);
    if (!Reserva(t, CustoLinha(texto.size())))
        return false;
    t.linhas[size_t(*i)] = texto.toString();
    t.chegou[size_t(*i)] = true;
    ++t.chegadas;
    t.ultimo = agora;
    return true;
}

QString RecepcaoLivros::Termina(const QString& de, const Transferencia& t)
{
    if (size_t(t.chegadas) != t.linhas.size())
        return Incompleto(de);
    if (const QString recusa = Recusa(de); !recusa.isEmpty())
        return recusa;
    return Grava(de, t.linhas);
}

QString RecepcaoLivros::Recusa(const QString& de) const
{
    if (recebidos.size() >= limites.livros)
        return QStringLiteral(">>> Jogo enviado por %1 recusado: já foram recebidos %2 jogos.")
            .arg(de, QString::number(limites.livros));
    const auto it = porRemetente_.find(de.toCaseFolded());
    if (it != porRemetente_.end() && it->second >= limites.livrosPorRemetente)
        return QStringLiteral(">>> Jogo enviado por %1 recusado: já foram recebidos %2 jogos de %1.")
            .arg(de, QString::number(limites.livrosPorRemetente));
    return {};
}

QString RecepcaoLivros::Grava(const QString& de, const std::vector<QString>& linhas)
{
    // A folder of their own beside the program, and in it the first free name: the nick's safe
    // characters and a number from 1.
    const QString raiz = dirProg_ + QStringLiteral("recebidos") + QDir::separator();
    const QDir dir(raiz);
    if (!QDir().mkpath(raiz))
        return NaoGravou(de);
    const QString base = NomeDePasta(de);
    QString nome;
    for (int n = 1;; ++n) {
        nome = base + QString::number(n);
        if (!dir.exists(nome) && dir.mkdir(nome))
            break;
        if (n >= 10000)
            return NaoGravou(de);
    }
    const QString pasta = raiz + nome + QDir::separator();
    try {
        GravaLinhas(pasta + nome + QStringLiteral(".txt"), QStringList(linhas.begin(), linhas.end()));
    } catch (const ErroRelatado&) {
        return NaoGravou(de);
    }
    recebidos.push_back({de, int(linhas.size()), pasta});
    ++porRemetente_[de.toCaseFolded()];
    return QStringLiteral(">>> Jogo recebido de %1, gravado na pasta %2").arg(de, pasta);
}

bool RecepcaoLivros::Reserva(Transferencia& t, qsizetype bytes)
{
    if (bytes > limites.memoria - memoria_)
        return false;
    memoria_ += bytes;
    t.memoria += bytes;
    return true;
}

void RecepcaoLivros::Larga(Mapa::iterator it)
{
    memoria_ -= it->second.memoria;
    emCurso_.erase(it);
}
