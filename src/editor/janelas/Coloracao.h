// The editor's colouring: each line by its kind, each tag by its kind in the tag table, an
// unknown or unclosed tag with a red wavy line, and the page numbers a line leads to as links.
// It reads each line alone (editor/Realce.h) and keeps no state in the blocks, whose user
// state belongs to the book's reader (TextoLivro).
#pragma once
#include <QSyntaxHighlighter>

class Coloracao : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& linha) override;
};
