// A browser widget whose web engine is a plugin loaded with the first browser: the program
// starts without the engine's libraries, which are most of its start-up time and memory.
#include "controles/Navegador.h"
#include "controles/Plugin.h"
#include <QCoreApplication>
#include <QLabel>
#include <QOpenGLContext>

// Qt's own modules share one OpenGL context through these (exported by Qt Gui).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace {

// The engine wants a context shared with its renderer. Made before the application, it would
// cost every start the OpenGL driver's set-up; made here, only the first browser pays for it.
void ContextoCompartilhado()
{
    if (qt_gl_global_share_context())
        return;
    auto* contexto = new QOpenGLContext(QCoreApplication::instance());
    contexto->create();
    qt_gl_set_global_share_context(contexto);
}

using FazVista = QWidget* (*)(QWidget*);

FazVista Fabrica()
{
    static const FazVista fabrica = [] {
        ContextoCompartilhado();
        return reinterpret_cast<FazVista>(FuncaoDePlugin(QStringLiteral("quelar_motorweb"), "quelar_nova_vista"));
    }();
    return fabrica;
}

} // namespace

Navegador::Navegador(QWidget* pai) : QWidget(pai)
{
    if (const FazVista fabrica = Fabrica()) {
        vista_ = fabrica(this);
        // The engine's signals are reached by name: this side never links the engine.
        connect(vista_, SIGNAL(loadStarted()), this, SIGNAL(comecou()));
        connect(vista_, SIGNAL(loadProgress(int)), this, SIGNAL(progresso(int)));
        connect(vista_, SIGNAL(loadFinished(bool)), this, SIGNAL(terminou(bool)));
        Cobre();
    } else {
        auto* aviso = new QLabel(QStringLiteral("O navegador não está disponível."), this);
        aviso->setAlignment(Qt::AlignCenter);
        vista_ = aviso;
    }
    vista_->show();
}

void Navegador::Cobre()
{
    // Painted with the palette's window colour, which the pages give as their own.
    capa_ = new QWidget(this);
    capa_->setAutoFillBackground(true);
    capa_->show();
    connect(this, &Navegador::terminou, capa_, &QWidget::deleteLater, Qt::SingleShotConnection);
    connect(capa_, &QObject::destroyed, this, [this] { capa_ = nullptr; });
}

void Navegador::Carrega(const QUrl& endereco)
{
    endereco_ = endereco;
    if (vista_->metaObject()->indexOfProperty("url") >= 0)
        vista_->setProperty("url", endereco);
}

void Navegador::Para()
{
    if (vista_->metaObject()->indexOfMethod("stop()") >= 0)
        QMetaObject::invokeMethod(vista_, "stop");
}

QUrl Navegador::Endereco() const
{
    return endereco_;
}

void Navegador::resizeEvent(QResizeEvent*)
{
    vista_->setGeometry(rect());
    if (capa_)
        capa_->setGeometry(rect());
}
