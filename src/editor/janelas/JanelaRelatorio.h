// The play-tester's report in a window: the text report beside a chart of the fights.
#pragma once
#include "editor/JogosAoAcaso.h"
#include <QWidget>

class QChartView;
class QPlainTextEdit;

class JanelaRelatorio : public QWidget {
    Q_OBJECT
public:
    explicit JanelaRelatorio(QWidget* pai = nullptr);

    QPlainTextEdit* Texto;
    QChartView* Grafico; // fights won and lost, by fight page

    void Mostra(const RelatorioJogos& r);
};
