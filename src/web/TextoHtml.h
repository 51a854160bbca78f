// The visible text of an HTML page, taken by reading its characters once: nothing it names is
// loaded (no picture, style sheet, frame or address), and no nesting costs more than its bytes.
#pragma once
#include <QByteArray>
#include <QString>

// A Windows-1252 HTML page's visible text as one line, whitespace collapsed: character
// references decoded, comments, declarations, tags and the content of <script>, <style> and
// <title> dropped, and each block element (a paragraph, a heading, a line break, a list item, a
// table cell...) a space between words.
QString TextoDoHtml(const QByteArray& windows1252);
