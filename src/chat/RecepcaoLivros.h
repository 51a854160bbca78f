// Books that other authors send over the chat: the server hands each transfer frame on as a
// "clx" message, "NICK|tmj:N", "NICK|lnj:I|text" or "NICK|fdj:". A transfer is saved only
// when it is whole: the count matches and every index from 0 came exactly once. A transfer that
// goes wrong, runs out of time or loses its sender is dropped at once, with its notice.
#pragma once
#include <QString>
#include <QStringView>
#include <algorithm>
#include <map>
#include <vector>

struct LivroRecebido {
    QString de; // the sender's nick
    int linhas;
    QString pasta; // the new book folder, ending in a separator
};

class RecepcaoLivros {
public:
    struct Limites {
        int linhas = 200000;                  // lines of one book
        qsizetype memoria = 64 * 1024 * 1024; // bytes held by all transfers in progress together
        size_t transferencias = 4;            // senders at once
        size_t livros = 100;                  // books saved in one run of the program
        size_t livrosPorRemetente = 10;       // books saved from one nick in one run
        qint64 prazoMs = 60000;               // a transfer without a line for this long is dropped
    };
    Limites limites;

    // New books are made in the folder "recebidos" beside the program, in `dirProg` (ending in a
    // separator).
    explicit RecepcaoLivros(QString dirProg) : dirProg_(std::move(dirProg)) {}

    // Times are milliseconds of one steady clock, given by the caller. Each call returns the
    // notices for the pane of the transfers it ended.

    // One "clx" message's data.
    std::vector<QString> Trata(const QString& dados, qint64 agora);
    // The data of a "clx" message already handled that the reader then found cut short (a pause
    // inside it, from a server without envelopes): its sender's transfer in progress lost
    // bytes, and is dropped.
    std::vector<QString> Cortada(const QString& dados);
    // Drops the transfers that had no line for `prazoMs`.
    std::vector<QString> Expira(qint64 agora);
    // A participant list ("lst" data): drops the transfers of senders not in it.
    std::vector<QString> FicamNaLista(QStringView lista);
    // A notice of the room ("avs"): drops the transfers of the senders it says have left.
    std::vector<QString> SaemPeloAviso(QStringView aviso);

    // When the first transfer in progress runs out; -1 with none.
    qint64 ProximoPrazo() const;
    size_t EmCurso() const { return emCurso_.size(); }
    // An estimate of the bytes that the transfers in progress hold.
    qsizetype Memoria() const { return memoria_; }

    std::vector<LivroRecebido> recebidos;

private:
    struct Transferencia {
        std::vector<QString> linhas;
        std::vector<bool> chegou;
        int chegadas = 0;
        qsizetype memoria = 0;
        qint64 ultimo = 0; // when its last line (or its start) came
    };
    using Mapa = std::map<QString, Transferencia>;

    QString Inicia(const QString& de, QStringView contagem, qint64 agora);
    bool Linha(Transferencia& t, QStringView resto, qint64 agora);
    QString Termina(const QString& de, const Transferencia& t);
    QString Recusa(const QString& de) const;
    QString Grava(const QString& de, const std::vector<QString>& linhas);
    bool Reserva(Transferencia& t, qsizetype bytes);
    void Larga(Mapa::iterator it);
    template <typename Sai>
    std::vector<QString> LargaSe(Sai sai);

    QString dirProg_;
    Mapa emCurso_;
    qsizetype memoria_ = 0;
    std::map<QString, size_t> porRemetente_; // books saved, by case-folded nick
};

// Each entry of a participant list ("lst" data), up to its closing "|"; characters after the
// last "|" are no entry. `f(entrada)` returns false to stop.
template <typename F>
void ParaCadaEntrada(QStringView lista, F f)
{
    qsizetype inicio = 0;
    for (qsizetype i = lista.indexOf(u'|'); i >= 0; i = lista.indexOf(u'|', inicio)) {
        if (!f(lista.mid(inicio, i - inicio)))
            return;
        inicio = i + 1;
    }
}
// The nick of an entry, after its three flags.
inline QStringView NickDaEntrada(QStringView entrada)
{
    return entrada.mid(std::min<qsizetype>(3, entrada.size()));
}

// The start of a folder name made from a nick: its ASCII letters, digits, "-" and "_";
// "chat" when none is left.
QString NomeDePasta(const QString& nick);
