// The variables window: the player's gauge values and the last random draw, for authors
// testing a book. It only shows what it is given; it never reads the game state.
#pragma once
#include <QWidget>
#include <array>

class QLabel;
struct Variaveis;

class JanelaVariaveis : public QWidget {
    Q_OBJECT
public:
    explicit JanelaVariaveis(QWidget* pai = nullptr);

    // Sets the seven value labels, whether the window is shown or not.
    void Atualiza(const Variaveis& v);
    // Shows the window when hidden, hides it when shown.
    void AlternaVisivel();

    // 1 to 14: odd ones are captions, even ones the values beside them (their object names are
    // "Label1" to "Label14", as the reader page names its values).
    std::array<QLabel*, 15> Rotulos{};
};
