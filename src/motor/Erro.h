// The one failure type the program reports with its general error box.
#pragma once
#include <QString>
#include <exception>
#include <functional>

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

// Runs one step of an operation that ends later (what follows a download or a publishing), so
// a reported failure in it reaches the person as the owner's handlers report theirs: the window
// passes its `Protege`, the play tool keeps the failure as its output's error. Without one the
// step runs as it is.
using Protecao = std::function<void(const std::function<void()>& passo)>;
inline void RodaProtegido(const Protecao& protege, const std::function<void()>& passo)
{
    if (protege)
        protege(passo);
    else
        passo();
}
