// The variables window: the player's gauge values and the last random draw.
#include "motor/janelas/JanelaVariaveis.h"
#include "controles/Tela.h"
#include "motor/Jogo.h"
#include <QLabel>

namespace {

struct Linha {
    const char* legenda; // UTF-8
    QPoint posLegenda, posValor;
};

// Caption label 2n - 1 and value label 2n, in the order of `Variaveis`' values.
const Linha Linhas[] = {
    {"Força máxima:", {5, 5}, {80, 5}},          {"Força atual:", {18, 20}, {80, 20}}, {"Poder máximo:", {5, 35}, {80, 35}},
    {"Poder atual:", {18, 50}, {80, 50}},        {"Sorte máxima:", {7, 65}, {80, 65}}, {"Sorte atual:", {20, 80}, {80, 80}},
    {"Valor sorteado rnd:", {121, 5}, {220, 5}},
};

} // namespace

JanelaVariaveis::JanelaVariaveis(QWidget* pai)
    : QWidget(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Variáveis e valores"));
    // 250 x 100, or wider when the title bar needs more for the whole title.
    setFixedSize(std::max(250, LarguraDoTitulo(this)), 100);
    QFont fonte(QStringLiteral("Arial"), 8);
    QFont negrito = fonte;
    negrito.setBold(true);
    int n = 1;
    for (const Linha& linha : Linhas) {
        auto poe = [&](const QString& texto, QPoint pos, const QFont& f, Qt::Alignment alinha) {
            QLabel* rotulo = new QLabel(texto, this);
            rotulo->setObjectName(QStringLiteral("Label%1").arg(n));
            rotulo->setFont(f);
            rotulo->setAlignment(alinha | Qt::AlignTop);
            rotulo->adjustSize();
            rotulo->move(pos);
            Rotulos[n++] = rotulo;
        };
        poe(QString::fromUtf8(linha.legenda), linha.posLegenda, fonte, Qt::AlignRight);
        poe(QStringLiteral("0"), linha.posValor, negrito, Qt::AlignLeft);
    }
}

void JanelaVariaveis::Atualiza(const Variaveis& v)
{
    const int valores[] = {v.ForcaMax, v.ForcaAtual, v.PoderMax, v.PoderAtual, v.SorteMax, v.SorteAtual, v.Sorteado};
    for (int i = 0; i < 7; ++i) {
        QLabel* rotulo = Rotulos[2 * i + 2];
        rotulo->setText(QString::number(valores[i]));
        rotulo->adjustSize();
    }
}

void JanelaVariaveis::AlternaVisivel()
{
    setVisible(!isVisible());
}
