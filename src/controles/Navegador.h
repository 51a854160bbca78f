// A browser widget whose web engine is a plugin loaded with the first browser: the program
// starts without the engine's libraries, which are most of its start-up time and memory.
#pragma once
#include <QUrl>
#include <QWidget>

class Navegador : public QWidget {
    Q_OBJECT
public:
    explicit Navegador(QWidget* pai);

    void Carrega(const QUrl& endereco);
    void Para();
    // The address last asked for.
    QUrl Endereco() const;
    // The engine's own widget, filling this one; a label when the plugin cannot be loaded.
    QWidget* Vista() const { return vista_; }

signals:
    void comecou();
    void progresso(int valor);
    void terminou(bool ok);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Cobre();

    QWidget* vista_;
    // The page's colour over the engine's view until its first page is loaded: the engine's first
    // paint is black.
    QWidget* capa_ = nullptr;
    QUrl endereco_;
};
