// Book folders: the new-book template and loading a book with its album and dice strips.
#pragma once
#include "motor/ArquivosDoLivro.h"
#include <QImage>
#include <QString>
#include <QStringList>

class Jogo;
class QTextDocument;

// The fourteen lines of a new book.
QStringList ModeloNovoJogo();

// The pictures a book's folder may hold without any tag naming them: the album and the defence
// and attack dice strips, read when the book is loaded.
inline const QString ArquivoAlbum = QStringLiteral("pers.bmp");
inline const QString ArquivoDadoDefesa = QStringLiteral("dadod.bmp");
inline const QString ArquivoDadoAtaque = QStringLiteral("dadoa.bmp");
inline const QStringList FigurasDaPasta = {ArquivoAlbum, ArquivoDadoDefesa, ArquivoDadoAtaque};

// Puts the template in as the current book: text, title, default pictures, folder.
void ColocaModelo(Jogo& jogo, QTextDocument& texto, const QString& dirProg);

// Loads the book file `caminho` as the current book. A text that cannot be read puts the
// template in instead. Missing "pers.bmp", "dadod.bmp" or "dadoa.bmp" fall back to defaults.
void CarregaPasta(Jogo& jogo, QTextDocument& texto, const QString& caminho, const QString& dirProg);
// The rest of that load once the text of `caminho` is in: folder, title, album and dice strips,
// read within the game's `limites()`.
void ColocaLivro(Jogo& jogo, const QString& caminho);

// A 24-bit picture from a BMP file, or `padrao` when it cannot be loaded.
QImage CarregaOuPadrao(const QString& caminho, const QImage& padrao, const LimitesDoLivro& limites = {});
