// The one failure type the program reports with its general error box.
#pragma once
#include <QString>
#include <exception>

// Carries the standard text of a failure ("'abc' is not a valid integer value",
// "Cannot create file x"); the handler boundary shows it and the program goes on.
class ErroRelatado : public std::exception {
public:
    explicit ErroRelatado(QString texto) : texto_(std::move(texto)), utf8_(texto_.toUtf8()) {}
    const QString& texto() const { return texto_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString texto_;
    QByteArray utf8_;
};

// "'%s' is not a valid integer value"
ErroRelatado ErroInteiro(const QString& lido);
// "Cannot create file %s"
ErroRelatado ErroCriarArquivo(const QString& caminho);
