// The play-tester's report in a window.
#include "bancada/janelas/JanelaRelatorio.h"
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStackedBarSeries>
#include <QValueAxis>

// The text and the chart share the width equally.
JanelaRelatorio::JanelaRelatorio(QWidget* pai) : QWidget(pai, Qt::Window)
{
    setWindowTitle(QStringLiteral("Jogos ao acaso"));
    resize(900, 460);
    Texto = new QPlainTextEdit(this);
    Texto->setReadOnly(true);
    // Lines stay whole, and long ones scroll sideways.
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    Grafico = new QChartView(this);
    Grafico->setRenderHint(QPainter::Antialiasing);
    auto* linha = new QHBoxLayout(this);
    linha->addWidget(Texto, 1);
    linha->addWidget(Grafico, 1);
}

void JanelaRelatorio::Mostra(const RelatorioJogos& r)
{
    Texto->setPlainText(RelatorioEmTexto(r));

    auto* vencidas = new QBarSet(QStringLiteral("vencidas"));
    auto* perdidas = new QBarSet(QStringLiteral("perdidas"));
    vencidas->setColor(QColor(0x40, 0xa0, 0x40));
    perdidas->setColor(QColor(0xc0, 0x30, 0x30));
    QStringList paginas;
    // Each fight page becomes one category, in r.lutas order, with its losses stacked on its wins.
    // A page with 5 fights and 3 wins shows bars of 3 and 2 that reach 5.
    for (const auto& [pagina, luta] : r.lutas) {
        paginas << QString::number(pagina);
        *vencidas << luta.vitorias;
        *perdidas << luta.lutas - luta.vitorias;
    }
    // The series takes the bar sets, and the chart takes the series and the axes.
    auto* serie = new QStackedBarSeries;
    serie->append(vencidas);
    serie->append(perdidas);

    auto* grafico = new QChart;
    // With no fights, an empty chart is still built and only its title says so.
    grafico->setTitle(r.lutas.empty() ? QStringLiteral("Nenhuma luta nos jogos")
                                      : QStringLiteral("Lutas vencidas e perdidas, por página"));
    grafico->addSeries(serie);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(paginas);
    eixoX->setTitleText(QStringLiteral("página"));
    grafico->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    auto* eixoY = new QValueAxis;
    eixoY->setLabelFormat(QStringLiteral("%d"));
    grafico->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    // Nice numbers are applied after the axis is attached, so the range rounds the data's range,
    // with whole-number labels.
    eixoY->applyNiceNumbers();
    grafico->legend()->setAlignment(Qt::AlignBottom);
    // QChartView gives up ownership of its previous chart when a new one is set, so the old chart
    // is deleted here, after it is replaced.
    QChart* antigo = Grafico->chart();
    Grafico->setChart(grafico);
    delete antigo;
}

// This is the exported factory the program looks up by name.
extern "C" Q_DECL_EXPORT QWidget* quelar_novo_relatorio(QWidget* pai)
{
    return new JanelaRelatorio(pai);
}
