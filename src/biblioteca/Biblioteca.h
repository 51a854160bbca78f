// The online library: the book catalogue and the book download on the first HTTP channel,
// the club's photo sheets on the second, and the info page of a catalogue entry. It holds
// what the widgets show; the widgets forward clicks and selections.
#pragma once
#include "biblioteca/CanalHttp.h"
#include "biblioteca/IndiceEbook.h"
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Jogo;
class QIODevice;
class QTextDocument;
struct Configuracao;

// A name from the server that may become a local file name inside its folder: not empty,
// relative, no backslash, colon or control character, no empty, "." or ".." part. Forward
// slashes make subfolders.
bool NomeLocalSeguro(const QString& nome);
// A name of something the program keeps in its own folder (the settings file, the lists, the
// e-book files, the samples, the received books, the program and its tools, the template
// book's album, dice strips and saved game), in any case. No book or sheet may take it.
bool NomeDoPrograma(QStringView nome);
// A club sheet's name: a plain safe file name of a BMP or JPEG picture, not the program's.
bool NomeDeFolha(const QString& nome);

// What is said when the club's login or password is missing.
inline const QString FaltaLoginClube = QStringLiteral("Falta login do club NORV!");
inline const QString FaltaSenhaClube = QStringLiteral("Falta senha do club NORV!");

// Every line of a list costs its outline or list box more than its bytes; this many keeps
// a list at its byte limit within a few times that limit in memory.
inline constexpr qsizetype LimiteLinhasLista = 65536;
// The lines of a list file (CR LF, LF or CR) read from `origem`; none when it holds more than
// `limite` bytes or more than `LimiteLinhasLista` lines.
std::optional<QStringList> LeLista(QIODevice& origem, qint64 limite);

// A catalogue entry's location: the text after its first ":", at most 100 characters, split
// at its last "/" into the server folder (with that "/") and the book name.
struct LocalLivro {
    QString pasta;
    QString nome;
};
std::optional<LocalLivro> LocalDoItem(const QString& texto);

// Every action that downloads starts its download and returns; what follows runs when the
// download ends, through the channels' `protege`.
class Biblioteca : public QObject {
    Q_OBJECT
public:
    Biblioteca(Jogo& jogo, QTextDocument& texto, Configuracao& campos, const QString& dirProg);
    ~Biblioteca() override;

    std::vector<RegistroBaixa> Baixas; // every download, in the order they started
    CanalHttp CanalLivros;             // catalogue and books, shown by the main page
    CanalHttp CanalClube;              // the club's sheets, shown by the pictures page

    std::vector<ItemContorno> ItensCatalogo; // the catalogue, in outline order
    int ItemSelecionado = -1;                // the selected item, -1 for none
    bool btInfoVisivel = false;
    int TopoInfo = 1340;  // 134 showing over the catalogue; 1000 or more out of sight
    QString EnderecoInfo; // the last address sent to the info browser; null before
    QStringList ListaFotos;
    int ListaFotosSel = -1;

    void BaixaArquivo(const QString& pasta, const QString& base, const QString& nome, FimBaixa fim);
    void BaixaArquivoClub(const QString& pasta, const QString& base, const QString& nome, FimBaixa fim);
    void InterrompeDownload();
    void BaixaCatalogo();
    void AvisaCliqueDuplo();
    void BaixaLivroSelecionado();
    void AlternaInfo();
    void BaixaListaClube();
    void BaixaFolhaSelecionada();
    // The program is ending: the transfers stop and a book download fetches nothing more.
    void Encerra();
    // Whether a download, or what follows it, is still to come on either channel.
    bool Ocupada() const { return CanalLivros.Ocupado() || CanalClube.Ocupado(); }

signals:
    void navegaInfo(const QString& endereco);
    void paraInfo();
    // What the person asked for (the catalogue, a book, the club's list or a sheet) failed:
    // `mensagem` says why and what to do, as the title or status line says it.
    void falhou(const QString& mensagem);

private:
    struct LivroEmCurso;
    using Livro = std::shared_ptr<LivroEmCurso>;
    using FimLista = std::function<void(std::optional<QStringList> linhas)>;

    // Fetches a list and reads its lines; `fim` is told none when either fails.
    void BaixaLista(CanalHttp& canal, const QString& pasta, const QString& base, const QString& nome, FimLista fim);
    // The lines of a list that came, or none (its file removed) when it holds too many.
    std::optional<QStringList> LeListaBaixada(CanalHttp& canal, const QString& arquivo, size_t indice);
    // `Server` made to end in "/", then "vorpek/" and `pasta`.
    QString BaseVorpek(const QString& pasta = {});
    void MostraCatalogo(std::optional<QStringList> linhas);
    // A book download's steps, each one when the download before it ended.
    void BaixaLivro(const Livro& livro);
    void ComInfo(const Livro& livro, std::optional<QStringList> lista);
    void ComTexto(const Livro& livro, bool veio);
    void BaixaDoLivro(const Livro& livro, qsizetype i);
    // Fetches one of the book's files into its folder. While another download of the channel runs
    // (the catalogue, asked for during the book), the book's waits for it to end, then goes on.
    void BaixaParaOLivro(const Livro& livro, const QString& nome, FimBaixa fim);
    void ContaArquivo(const Livro& livro, qsizetype i, bool chegou);
    void FimDoLivro(const LivroEmCurso& livro);
    // Between files the gauge counts them; while one arrives it shows its bytes.
    void MostraContagem(const LivroEmCurso& livro, qsizetype i);
    // The book did not come: the template goes in and the title line says `motivo`, unless the
    // download was stopped (no reason).
    void FalhaTexto(const QString& motivo);
    void MostraListaClube(std::optional<QStringList> linhas);
    void MostraFolha(const QString& nome, const QString& estado);
    // The club channel's label says `mensagem`, and why the last download failed when it did.
    void FalhaClube(const QString& mensagem);

    Jogo& jogo_;
    QTextDocument& texto_;
    Configuracao& campos_;
    const QString& dirProg_;
    int geracao_ = 0;                        // a newer book download, or the program's end, ends an older download
    int livroEmCurso_ = 0;                   // the generation of the book download that holds the game's mark
    QMetaObject::Connection livroEsperando_; // a book's next file, waiting for the channel
};

// What the widgets of the library show, and every download, as the play tool prints them.
QJsonObject DespejaBiblioteca(const Biblioteca& b);
