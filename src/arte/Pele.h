// The program's own artwork, drawn in code: the window skin, logos, default pictures and buttons.
#pragma once
#include "arte/Padroes.h"
#include <QFont>
#include <QImage>
#include <QRect>
#include <vector>

// The big pictures below are read from the program's resources, drawn at build time by
// quelar-pele (arte/Padroes.h); the tools draw them.
// Every picture kept ready-drawn: these, the default dice strip, album and photo sheet.
const std::vector<ArteGuardada>& ArtesGuardadas();

// Window skin, 790 x 483. Magenta (255, 0, 255) pixels are cut out of the window;
// pixel (6, 5) is the page colour (148, 162, 181).
QImage PeleJanela();
// Small logo on the title tab, 84 x 22.
QImage LogoBarra();
// The program's icon: the title tab's brass book on a navy plate, `lado` pixels square.
QImage IconePrograma(int lado);
// Tall logo of the main page, 302 x 419.
QImage LogoPrincipal();
// Title picture of the main page, 368 x 92.
QImage TituloPrincipal();
// Opening picture shown before a book sets its own, 266 x 81, drawn for a black page.
QImage AberturaPadrao();
// Badge of the opening page, 86 x 37, with transparency (ARGB32).
QImage DistintivoPadrao();
// Background of the character panel, 139 x 425.
QImage PainelPadrao();

// Small image buttons, 25 x 11: released and pressed.
QImage BtUp();
QImage BtDw();
// Tiny buttons, 14 x 11: released and pressed.
QImage Bdup();
QImage Bddw();
// The chat's option boxes, 10 x 10: off and on.
QImage Tc0();
QImage Tc1();
// Markers, 13 x 7: a triangle pointing up and one pointing down.
QImage StCima();
QImage StBaixo();

// A light button with a navy caption, as the three-frame buttons are drawn: released or pressed.
QImage BotaoTexto(QSize tamanho, const QString& texto, bool premido);
// The font of those captions, so a button can be made as wide as its caption needs.
QFont FonteBotaoTexto();
// A number box: an ivory field with two arrow studs in `cima` and `baixo`; `premida` is 0, or
// 1 for the upper arrow held, 2 for the lower.
QImage CampoNumero(QSize tamanho, QRect cima, QRect baixo, int premida);

enum class Icone { Pesquisar, Inserir, Gravar, Ver, Info };
// Three 32 x 20 frames stacked in a 32 x 60 picture: normal, pressed, released.
QImage BotaoTresQuadros(Icone icone);
// The floppy glyph alone, 18 x 16, for the workshop's save buttons.
QImage IconeDisco();
// Next-character button, 18 x 17.
QImage BotaoMuda();
// The panel's buttons that take a step back and take it again, 18 x 16.
QImage BotaoPasso(bool avanca);
// The two palettes: a spectrum (hues across, brightness down) and a grid of swatches, 49 x 39.
QImage PaletaEspectro();
QImage PaletaAmostras();
