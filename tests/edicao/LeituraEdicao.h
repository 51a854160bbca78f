// An edition read back by other readers than the one that wrote it: the EPUB's files through
// libzip and Qt's XML reader, the PDF through poppler-utils (pdfinfo, pdffonts, pdftotext -bbox)
// and qpdf's JSON (the link annotations and the outline).
#pragma once
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

namespace leitura_edicao {

// A command's standard output; a failure to run it fails the test.
inline QByteArray Saida(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Every file of a zip, by name.
inline QHash<QString, QByteArray> ArquivosDoZip(const QString& caminho)
{
    QHash<QString, QByteArray> arquivos;
    int erro = 0;
    zip_t* z = zip_open(caminho.toUtf8().constData(), ZIP_RDONLY, &erro);
    if (!z) {
        ADD_FAILURE() << "não abre como zip: " << caminho.toStdString();
        return arquivos;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        arquivos.insert(QString::fromUtf8(st.name), bytes);
    }
    zip_close(z);
    return arquivos;
}

struct LinkEpub {
    QString arquivo, alvo, ancora, texto;
};

// The ids and the links of each XHTML file of the EPUB's OEBPS folder.
struct Epub {
    QHash<QString, QSet<QString>> ids;
    QList<LinkEpub> links;
    QHash<QString, QByteArray> arquivos;
};

inline Epub LeEpub(const QString& caminho)
{
    Epub e;
    e.arquivos = ArquivosDoZip(caminho);
    for (auto a = e.arquivos.cbegin(); a != e.arquivos.cend(); ++a) {
        if (!a.key().endsWith(QLatin1String(".xhtml")))
            continue;
        const QString nome = a.key().section(u'/', -1);
        QXmlStreamReader xml(a.value());
        e.ids[nome];
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes at = xml.attributes();
            if (at.hasAttribute(QStringLiteral("id")))
                e.ids[nome].insert(at.value(QStringLiteral("id")).toString());
            if (xml.name() == QLatin1String("a")) {
                const QString href = at.value(QStringLiteral("href")).toString();
                e.links.append({nome, href.section(u'#', 0, 0), href.section(u'#', 1), xml.readElementText()});
            }
        }
        EXPECT_FALSE(xml.hasError()) << nome.toStdString() << ": " << xml.errorString().toStdString();
    }
    return e;
}

struct Palavra {
    QString texto;
    double x = 0; // its middle, from the page's left, in points
    double y = 0; // its top, from the page's top, in points
};

// Each page's words with their heights, by pdftotext -bbox.
inline QList<QList<Palavra>> PalavrasDoPdf(const QString& pdf)
{
    QList<QList<Palavra>> paginas;
    QXmlStreamReader xml(Saida(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page"))
            paginas.append(QList<Palavra>());
        else if (xml.name() == QLatin1String("word") && !paginas.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const double x = (a.value(QStringLiteral("xMin")).toDouble() + a.value(QStringLiteral("xMax")).toDouble()) / 2;
            const double y = a.value(QStringLiteral("yMin")).toDouble();
            paginas.last().append({xml.readElementText(), x, y});
        }
    }
    return paginas;
}

struct LinkPdfLido {
    int pagina = 0;        // from 0
    double x1, y1, x2, y2; // points, from the page's bottom-left
    int destino = 0;       // page from 0
    double yDestino = 0;
};

struct PdfLido {
    QList<LinkPdfLido> links;
    struct Entrada {
        QString titulo;
        int pagina = 0; // from 0
        double y = 0;
    };
    QList<Entrada> indice; // the outline, children after their parent
    double altura = 0;
};

inline PdfLido LePdf(const QString& pdf)
{
    PdfLido r;
    const QJsonObject j = QJsonDocument::fromJson(Saida(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), pdf})).object();
    QHash<QString, int> paginaDe; // page object -> index
    const QJsonArray paginas = j.value("pages").toArray();
    for (int i = 0; i < paginas.size(); ++i)
        paginaDe.insert(paginas[i].toObject().value("object").toString(), i);
    const QJsonObject objetos = j.value("qpdf").toArray().at(1).toObject();
    const auto valor = [&](const QString& ref) { return objetos.value(QStringLiteral("obj:") + ref).toObject().value("value"); };
    for (int i = 0; i < paginas.size(); ++i) {
        const QJsonObject pagina = valor(paginas[i].toObject().value("object").toString()).toObject();
        r.altura = pagina.value("/MediaBox").toArray().at(3).toDouble();
        QJsonValue anotacoes = pagina.value("/Annots");
        if (anotacoes.isString())
            anotacoes = valor(anotacoes.toString());
        for (const QJsonValue a : anotacoes.toArray()) {
            const QJsonObject link = valor(a.toString()).toObject();
            if (link.value("/Subtype").toString() != QLatin1String("/Link"))
                continue;
            const QJsonArray ret = link.value("/Rect").toArray(), dest = link.value("/Dest").toArray();
            r.links.append({i, ret[0].toDouble(), ret[1].toDouble(), ret[2].toDouble(), ret[3].toDouble(),
                            paginaDe.value(dest[0].toString(), -1), dest[3].toDouble()});
        }
    }
    std::function<void(const QJsonArray&)> junta = [&](const QJsonArray& itens) {
        for (const QJsonValue v : itens) {
            const QJsonObject o = v.toObject();
            r.indice.append({o.value("title").toString(), o.value("destpageposfrom1").toInt() - 1,
                             o.value("dest").toArray().at(3).toDouble()});
            junta(o.value("kids").toArray());
        }
    };
    junta(j.value("outlines").toArray());
    return r;
}

// The number a word holds, its closing punctuation left out; 0 for any other word.
inline int NumeroDaPalavra(QString texto)
{
    while (!texto.isEmpty() && !texto.back().isDigit())
        texto.chop(1);
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? n : 0;
}

// Whether a section's heading, its number alone, stands on `pagina` just below the height `y`
// (points from the bottom) a link or an outline entry sends the reader to.
inline bool CabecalhoEm(const QList<QList<Palavra>>& palavras, int pagina, double y, double altura, int secao)
{
    if (pagina < 0 || pagina >= palavras.size())
        return false;
    const double topo = altura - y;
    for (const Palavra& p : palavras[pagina])
        if (p.texto == QString::number(secao) && p.y >= topo - 2 && p.y <= topo + 40)
            return true;
    return false;
}

} // namespace leitura_edicao
