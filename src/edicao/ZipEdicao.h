// Files zipped by libzip in memory, in the order given: the EPUB's container.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

struct ArquivoZipado {
    QString nome;
    QByteArray bytes;
    bool guardado = false; // stored as it is, not deflated (the EPUB's "mimetype")
};

// The zip's bytes, or empty when libzip fails.
QByteArray Zipa(const QList<ArquivoZipado>& arquivos);
