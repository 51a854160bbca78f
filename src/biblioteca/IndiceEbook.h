// Outline files (the e-book index, the book catalogue) and the e-book's page addresses.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct ItemContorno {
    QString texto;
    int nivel; // 0 at the top; each leading space or tab adds one
    bool operator==(const ItemContorno&) const = default;
};

struct Contorno {
    std::vector<ItemContorno> itens;
    bool erro = false; // a jump of more than one level stopped the loading
};

inline const QString ErroContorno = QStringLiteral("File load error");

// Reads outline lines; stops at a line more than one level deeper than the one before it.
// The lines' strings become the items' (pass the list moved to keep one copy).
Contorno LeContorno(QStringList linhas);
// The outline of a file in the Windows code page; nothing when it cannot be read.
std::optional<Contorno> LeArquivoContorno(const QString& caminho);

enum class TipoItemEbook { Titulo, Local, Servidor };
TipoItemEbook TipoDoItem(const QString& texto);
// The page an item names: the text after its first "|" (server) or ":" (local), at most 100 characters.
QString AlvoDoItem(const QString& texto);
// What the index shows of an item: the words before the page it names; the page stays behind.
QString TituloDoItemEbook(const QString& texto);

// "file://" and the full path of `alvo` in the program's folder. A path with a drive letter
// gets "|" in place of its colon, as the e-book's addresses are written.
QString EnderecoLocal(const QString& dirProg, const QString& alvo);
// Makes `server` end in "/" (the field keeps the correction) and builds the page's address.
QString EnderecoServidor(QString& server, const QString& alvo);
// Appends "/" when the last character is not one.
void TerminaComBarra(QString& server);
