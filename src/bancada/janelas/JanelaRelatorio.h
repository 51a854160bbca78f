// The play-tester's report in a window: the text report beside a chart of the fights. Part of
// the workbench's plugin (quelar_bancada): the program makes it with `quelar_novo_relatorio` and
// reaches it through its virtual function.
#pragma once
#include "bancada/JogosAoAcaso.h"
#include <QWidget>

class QChartView;
class QPlainTextEdit;

class JanelaRelatorio : public QWidget {
    Q_OBJECT
public:
    explicit JanelaRelatorio(QWidget* pai = nullptr);

    QPlainTextEdit* Texto;
    QChartView* Grafico; // fights won and lost, by fight page

    virtual void Mostra(const RelatorioJogos& r);
};
