// Books that other authors send over the chat: the server hands each transfer frame on as a
// "clx" message, "NICK|tmj:N", "NICK|lnj:I|text" or "NICK|fdj:". A transfer is saved only
// when it is whole: the count matches and every index from 0 came exactly once.
#pragma once
#include <QString>
#include <map>
#include <optional>
#include <vector>

struct LivroRecebido {
    QString de;    // the sender's nick
    int linhas;
    QString pasta; // the new book folder, ending in a separator
};

class RecepcaoLivros {
public:
    static constexpr int MaxLinhas = 200000;
    static constexpr qsizetype MaxCaracteres = 32 * 1024 * 1024;
    static constexpr size_t MaxTransferencias = 4; // senders at once
    static constexpr size_t MaxLivros = 100;       // books saved in one run of the program

    // New books are made beside the program, in `dirProg` (ending in a separator).
    explicit RecepcaoLivros(QString dirProg) : dirProg_(std::move(dirProg)) {}

    // One "clx" message's data. Returns the notice for the pane when a transfer has ended.
    std::optional<QString> Trata(const QString& dados);

    std::vector<LivroRecebido> recebidos;

private:
    struct Transferencia {
        std::vector<QString> linhas;
        std::vector<bool> chegou;
        int chegadas = 0;
        qsizetype caracteres = 0;
        bool falhou = false;
    };
    bool Inicia(const QString& de, QStringView contagem);
    void Linha(Transferencia& t, QStringView resto);
    QString Termina(const QString& de, Transferencia& t);
    QString Grava(const QString& de, const std::vector<QString>& linhas);

    QString dirProg_;
    std::map<QString, Transferencia> emCurso_;
};

// The start of a folder name made from a nick: its ASCII letters, digits, "-" and "_";
// "chat" when none is left.
QString NomeDePasta(const QString& nick);
