// A book's information page read as text: what a reader sees of it, nothing it names loaded.
#include "ServidorWebTeste.h"
#include "web/TextoHtml.h"
#include <QFile>
#include <gtest/gtest.h>

TEST(TextoInformacao, TabelaDeCasos)
{
    const struct {
        QByteArray html;
        QString texto;
    } casos[] = {
        {"<p>um</p><p>dois</p>", "um dois"},
        {"a<b>ne</b>grito <i>e</i> <span>mais</span>", "anegrito e mais"},
        {"linha<br>outra<BR/>fim", "linha outra fim"},
        {"<ul><li>um<li>dois</ul><ol><li>tr\xEAs</ol>", "um dois tr\u00EAs"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><th>c</th></tr></table>", "a b c"},
        {"<h1>T\xEDtulo</h1><div>corpo</div>", "T\u00EDtulo corpo"},
        {"  muitos \t\r\n  espa\xE7os  ", "muitos espa\u00E7os"},
        // What the browser's tab or a script shows is not what the book is about.
        {"<html><head><title>Aba</title><style>p { color: red }</style></head><body>texto</body></html>", "texto"},
        {"x<script>var a = '<p>' + \"</b>\";</script>y", "xy"},
        {"x<SCRIPT type=\"text/javascript\">a < b</ScRiPt >y", "xy"},
        {"x<script>a</scripts>b</script>y", "xy"},
        {"x<style>@import url(/dev/zero);</style>y", "xy"},
        {"antes<script>sem fim", "antes"},
        {"<!DOCTYPE html><!-- <p>oculto</p> -->vis\xEDvel<?xml x?>", "vis\u00EDvel"},
        {"a<!-->b<!--->c<!---->d", "abcd"},
        {"a<!-- sem fim", "a"},
        // Nothing a tag names is loaded: its attributes are skipped.
        {"<body background=\"/dev/zero\">a<img src=\"/tmp/fila\" alt=\"foto\">b</body>", "ab"},
        {"<p title=\"a > b\" class='c>d'>texto</p>", "texto"},
        {"<p title=a\"b>texto</p>", "texto"},
        {"texto<p class=\"sem fim", "texto"},
        {"a < b e c<3 e </ > d", "a < b e c<3 e d"},
        // Character references: the markup's, Latin-1's and Windows-1252's names, numbers.
        {"&amp; &lt; &gt; &quot; &#39; &apos;", "& < > \" ' '"},
        {"a&nbsp;&nbsp;b", "a b"},
        {"&aacute;&ccedil;&atilde;&Eacute;&ocirc;&uuml;&Ntilde;&szlig;&yuml;",
         "\u00E1\u00E7\u00E3\u00C9\u00F4\u00FC\u00D1\u00DF\u00FF"},
        {"&euro; &ndash; &mdash; &hellip; &ldquo;x&rdquo;", "\u20AC \u2013 \u2014 \u2026 \u201Cx\u201D"},
        {"&#233;&#xE9;&#XE9;&#233 &#x1F600;", "\u00E9\u00E9\u00E9\u00E9 \U0001F600"},
        {"&#150;&#128;", "\u2013\u20AC"},
        {"&#0;&#xD800;&#x110000;&#99999999999999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"&foo; &amp &AMP; & &#; &#x; &#xg;", "&foo; &amp &AMP; & &#; &#x; &#xg;"},
        {"&aacutex; &verylongname;", "&aacutex; &verylongname;"},
        // Control characters and the Windows-1252 bytes.
        {QByteArray("a\0b\x01"
                    "c\x7F"
                    "d",
                    7),
         "a b c d"},
        {"&#1;x&#9;y", "x y"},
        {"\xE7\xE3o \x80 \x93"
         "aspas\x94",
         "\u00E7\u00E3o \u20AC \u201Caspas\u201D"},
        {"", ""},
        {"<", "<"},
        {"&", "&"},
        {"<p", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoDoHtml(c.html), c.texto) << c.html.toStdString();
}

// The sample library's pages read as a reader sees them: the heading and paragraphs, without the
// head's title and style.
TEST(TextoInformacao, PaginasDoExemplo)
{
    QFile farol(BibliotecaExemplo + QStringLiteral("/vorpek/livros/farol/farol.htm"));
    ASSERT_TRUE(farol.open(QIODevice::ReadOnly));
    EXPECT_EQ(TextoDoHtml(farol.readAll()),
              QStringLiteral("O Farol da Ilha Rasa Numa noite de tempestade a luz do farol se apaga, e um barco de pescadores "
                             "procura o porto no escuro. Você é a faroleira. Suba a escada, acenda a lâmpada e decida o que "
                             "fazer com o estranho que bate à porta. Conto curto: cinco páginas, um teste de dado, sem lutas."));
}

// Nesting costs no more than its bytes: 64 KiB of lists inside lists, and of unclosed tags,
// quotes and references, each read once.
TEST(TextoInformacao, AninhamentoEMarcacaoSemFim)
{
    const QByteArray listas = QByteArray("<ul><li>").repeated(8192);
    EXPECT_EQ(TextoDoHtml(listas + "fim"), QStringLiteral("fim"));
    EXPECT_EQ(TextoDoHtml("<p a=\"" + QByteArray(65536, '>')), QString());
    EXPECT_EQ(TextoDoHtml(QByteArray("&").repeated(65536)), QString(65536, u'&'));
    EXPECT_EQ(TextoDoHtml(QByteArray("<script>").repeated(8192)), QString());
    EXPECT_EQ(TextoDoHtml(QByteArray("<!--").repeated(16384)), QString());
}
