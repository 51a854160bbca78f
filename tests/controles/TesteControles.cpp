// The shared controls: gauges and picture buttons, as real widgets.
#include "controles/Controles.h"
#include "controles/DialogoArquivo.h"
#include "controles/TextosCortados.h"
#include "motor/EstadoJogo.h"
#include "motor/Numeros.h"
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Columns of the gauge's middle row painted in its fore colour.
int ColunasDaFrente(BarraMedidor& barra, const Medidor& m)
{
    const QImage imagem = barra.grab().toImage();
    int n = 0;
    for (int x = 0; x < imagem.width(); ++x)
        n += imagem.pixelColor(x, imagem.height() / 2) == ParaQColor(m.corFrente);
    return n;
}

} // namespace

TEST(BarraMedidor, ValoresEnormesPintamNaProporcao)
{
    const struct {
        int maximo, valor, colunas;
    } casos[] = {
        {10, 5, 50},
        {INT32_MAX, INT32_MAX - 1, 99},
        {INT32_MAX, INT32_MAX / 2, 49},
        {INT32_MAX, INT32_MAX, 100},
    };
    for (const auto& c : casos) {
        QWidget pai;
        BarraMedidor barra(&pai, QPoint(0, 0), 5);
        Medidor m;
        m.maximo = c.maximo;
        m.DefineValor(c.valor);
        m.largura = 100;
        barra.Mostra(m);
        EXPECT_EQ(ColunasDaFrente(barra, m), c.colunas) << c.maximo << " " << c.valor;
    }
}

// Tab from the control before reaches a caption, its words show the focus while it has it, and
// Enter, the keypad's Enter or Space acts as its button does, once: an image button or a push button.
TEST(LigaLegenda, TabChegaAoRotuloEATeclaAperta)
{
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        for (const bool imagem : {true, false}) {
            SCOPED_TRACE(testing::Message() << "tecla " << tecla << (imagem ? ", imagem" : ", push"));
            QWidget janela;
            auto* antes = new QPushButton(QStringLiteral("antes"), &janela);
            auto* legenda = new QLabel(QStringLiteral("Carregar:"), &janela);
            legenda->move(0, 40);
            int apertos = 0;
            if (imagem) {
                const QImage figura(20, 20, QImage::Format_RGB32);
                auto* b = new BotaoImagem(&janela, QPoint(100, 40), figura, figura);
                QObject::connect(b, &BotaoImagem::pressionado, [&] { ++apertos; });
                LigaLegenda(legenda, b);
            } else {
                auto* b = new QPushButton(QStringLiteral("b"), &janela);
                b->move(100, 40);
                QObject::connect(b, &QPushButton::clicked, [&] { ++apertos; });
                LigaLegenda(legenda, b);
            }
            EXPECT_EQ(legenda->cursor().shape(), Qt::PointingHandCursor);
            janela.show();
            QApplication::setActiveWindow(&janela);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
            antes->setFocus();
            const QImage semFoco = legenda->grab().toImage();
            const QFont fonte = legenda->font();
            QTest::keyClick(antes, Qt::Key_Tab);
            ASSERT_TRUE(legenda->hasFocus());
            EXPECT_NE(legenda->grab().toImage(), semFoco); // the focus shows
            EXPECT_EQ(legenda->font(), fonte);             // the words stay as the design has them
            QTest::keyClick(legenda, tecla);
            EXPECT_EQ(apertos, 1);
            antes->setFocus();
            EXPECT_EQ(legenda->grab().toImage(), semFoco);
        }
}

// The file dialogs, to open or to save: every column shows its whole title and every file's
// name, size, kind and date, a long name too, once the folder has been read.
TEST(DialogoArquivo, ColunasMostramTudoOQueTem)
{
    QTemporaryDir dir;
    QFile arquivo(dir.filePath(QStringLiteral("uma aventura de nome bem comprido para caber inteiro.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("@FIM");
    arquivo.close();
    for (const auto modo : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        SCOPED_TRACE(modo == QFileDialog::AcceptOpen ? "abrir" : "gravar");
        // Saving starts at a file, its name offered; opening at its folder.
        const QString lugar = modo == QFileDialog::AcceptSave ? arquivo.fileName() : dir.path();
        const auto dialogo = NovoDialogoArquivo(nullptr, QStringLiteral("Carregar novas aventuras"), lugar,
                                                QStringLiteral("Aventuras (*.txt)"), modo);
        if (modo == QFileDialog::AcceptSave) {
            EXPECT_EQ(dialogo->selectedFiles().value(0), arquivo.fileName());
        }
        dialogo->show();
        const auto* lista = dialogo->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return lista->model()->rowCount(lista->rootIndex()) == 1; }));
        // The columns follow the entries in the view's next layout.
        QStringList cortes;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            cortes = TextosCortados(dialogo.get());
            return cortes.isEmpty();
        })) << cortes.join(QLatin1Char('\n')).toStdString();
    }
}
