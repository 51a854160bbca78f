// The play tool from outside: command line, exit status, the JSON dump and the screen picture.
#include "motor/FixtureLivro.h"
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The result of one run: the exit status (-1 until set), stdout parsed as one JSON object, and the
// stderr text.
struct Execucao {
    int status = -1;
    QJsonObject json;
    QString erros;
};

// Roda waits up to 60 s. A timeout only fails an EXPECT, so the fields are still read, and output
// that is not a JSON object leaves json empty.
Execucao Roda(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUELAR_ROTEIRO), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    Execucao e;
    e.status = p.exitCode();
    e.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    e.erros = QString::fromLocal8Bit(p.readAllStandardError());
    return e;
}

// A book file as the editor writes it: Windows-1252 bytes and CR LF.
QString GravaLivro(const QTemporaryDir& dir, const QStringList& linhas)
{
    // Every call writes livro.txt in dir, replacing the book written before.
    const QString caminho = dir.filePath(QStringLiteral("livro.txt"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& linha : linhas)
        f.write(linha.toLatin1() + "\r\n");
    return caminho;
}

} // namespace

// Plays the new-game model to its end with choice 1 and has "--tela" write the screen to a PNG. It
// then checks the page, labels, actions, font, the book's colours and the picture.
TEST(Roteiro, ModeloAteOFimDoJogo)
{
    QTemporaryDir dir;
    const QString livro = GravaLivro(dir, ModeloNovoJogo());
    const QString png = dir.filePath(QStringLiteral("tela.png"));
    // The actions after "rodar" run in order, and the picture is written to png.
    const Execucao e = Roda({livro, "rodar", "abrir", "escolha:1", "--tela", png});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    EXPECT_EQ(e.json["Pagina"].toInt(), 999);
    EXPECT_EQ(e.json["LinhaPaginas"].toInt(), 3);
    EXPECT_EQ(e.json["LabPag"]["texto"].toString(), QStringLiteral("Página: 999"));
    const QJsonArray acoes = e.json["acoes"].toArray();
    // Four action slots are always reported; here only the first is visible, and it leads to page
    // 0.
    ASSERT_EQ(acoes.size(), 4);
    EXPECT_EQ(acoes[0]["legenda"].toString(), QStringLiteral("Voltar ao início "));
    EXPECT_TRUE(acoes[0]["visivel"].toBool());
    EXPECT_EQ(acoes[0]["DestAcao"].toInt(), 0);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(acoes[k]["visivel"].toBool());
    EXPECT_EQ(e.json["fonte"].toObject(),
              (QJsonObject{{"nome", "arial"}, {"pontos", 14}, {"cor", "000000"}, {"negrito", false}, {"italico", false}}));
    EXPECT_EQ(e.json["Abook"].toObject(), (QJsonObject{{"pagina", 1}, {"cor", "C0C0C0"}}));
    EXPECT_EQ(e.json["Image2"].toObject(), (QJsonObject{{"x", 0}, {"y", 0}}));
    EXPECT_TRUE(e.json["erro"].isNull());

    // "Fim do jogo!" in black 14-point Arial on silver, on the first line only.
    const QImage tela(png);
    // The picture is 640×425.
    ASSERT_EQ(tela.size(), QSize(640, 425));
    // The expected width of "Fim do jogo!" comes from the same font's metrics rather than a fixed
    // pixel count.
    const int largura =
        QFontMetrics(Fonte{QStringLiteral("Arial"), 14}.ParaQFont()).horizontalAdvance(QStringLiteral("Fim do jogo!"));
    const QRect linha(10, 10, largura, 19);
    EXPECT_EQ(fixture_livro::Diferentes(tela, QRect(0, 35, 640, 390), 0xC0C0C0), 0); // below "j" and "g"
    // The 10 rows above the text line must also be plain silver.
    EXPECT_EQ(fixture_livro::Diferentes(tela, QRect(0, 0, 640, 10), 0xC0C0C0), 0);
    EXPECT_EQ(tela.pixel(0, 0), qRgb(192, 192, 192)); // "cls" after "bkg": no black border
    // Counting pure-black pixels and pixels with gray under 96 inside the text box tolerates
    // antialiasing. Only the totals (over 30 and over 80) are checked.
    int pretos = 0, escuros = 0;
    for (int y = linha.top(); y <= linha.bottom(); ++y)
        for (int x = linha.left(); x <= linha.right(); ++x) {
            pretos += (tela.pixel(x, y) & 0xFFFFFF) == 0;
            escuros += qGray(tela.pixel(x, y)) < 96;
        }
    EXPECT_GT(pretos, 30);
    EXPECT_GT(escuros, 80);
    // ColunasComTinta gives the outermost columns that differ from silver in rows 10 to 29. The
    // left edge must match where 'F' starts inking at x 10, within 1 pixel, and the right edge
    // must be within 3 of 10 plus the width.
    const auto [esquerda, direita] = fixture_livro::ColunasComTinta(tela, 0xC0C0C0, 10, 29);
    EXPECT_NEAR(esquerda, fixture_livro::InicioDaTinta(Fonte{QStringLiteral("Arial"), 14}, u'F', 10), 1);
    EXPECT_NEAR(direita, 10 + largura, 3);
}

TEST(Roteiro, ChavesDoEstado)
{
    QTemporaryDir dir;
    // The expected values below show the "%Lutar :5,2,7" line as action 0 with DestAcao -3 and
    // Num1 to Num3 set to 5, 2 and 7.
    const QString livro = GravaLivro(dir, {"/@<som=abre.wav>", "@000 @+", "Olá<slp=1>", "%Lutar :5,2,7", "", "@FIM"});
    const Execucao e = Roda({livro, "--semente", "4", "rodar", "abrir"});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    // First only the presence of every key is checked; selected values follow.
    for (const char* chave :
         {"Pagina",    "LinhaBusca",  "LinhaPaginas", "LinhaVarre", "CanetaX",    "CanetaY",    "Alinha",    "MargemEsq",
          "MargemSup", "Entrelinha",  "EndWeb",       "ExtWeb",     "DeslocWeb",  "ModoMorte",  "Dano",      "ModoLuta",
          "VezOgro",   "DadoRola",    "FaceAt",       "FaceDf",     "SorteAjuda", "PoderAjuda", "PersAtual", "ForcaOgro",
          "Pers",      "NomesPers",   "PalavrasLuta", "SonsLuta",   "NumAtivo",   "acoes",      "Forca",     "Poder",
          "Sorte",     "Ogro",        "LabTit",       "LabPag",     "LabPer",     "LabDf",      "LabAt",     "LbnOgro",
          "LbfOgro",   "Lb2",         "Lb3",          "Lb4",        "Abook",      "Aber",       "Image2",    "Wb1",
          "fonte",     "fontesAcoes", "sons",         "navegacoes", "pausas_ms",  "sorteios",   "erro"})
        EXPECT_TRUE(e.json.contains(QLatin1String(chave))) << chave;
    // ForcaOgro has 20 entries, and entry 1 holds the 7 that Ogro also shows as its value and
    // maximum.
    EXPECT_EQ(e.json["ForcaOgro"].toArray().size(), 20);
    EXPECT_EQ(e.json["ForcaOgro"][1].toInt(), 7);
    EXPECT_EQ(e.json["Pers"].toArray().size(), 8);
    EXPECT_EQ(e.json["Pers"][7].toArray(), (QJsonArray{5, 9, 1, 1, 9, 10, 0, 0}));
    EXPECT_EQ(e.json["NomesPers"][4].toString(), QStringLiteral("O Médico"));
    EXPECT_EQ(e.json["acoes"][0].toObject(),
              (QJsonObject{{"legenda", "Lutar "}, {"visivel", true}, {"DestAcao", -3}, {"Num1", 5}, {"Num2", 2}, {"Num3", 7}}));
    EXPECT_EQ(e.json["Ogro"].toObject(), (QJsonObject{{"valor", 7}, {"maximo", 7}, {"largura", 70}, {"visivel", true}}));
    EXPECT_EQ(e.json["LbnOgro"]["visivel"].toBool(), true);
    EXPECT_EQ(e.json["fontesAcoes"][0]["cor"].toString(), QStringLiteral("800000"));
    // The sounds are recorded in order: a close with no file, then playing abre.wav.
    EXPECT_EQ(e.json["sons"].toArray(),
              (QJsonArray{QJsonObject{{"jogador", "Toca"}, {"acao", "fecha"}, {"arquivo", ""}},
                          QJsonObject{{"jogador", "Toca"}, {"acao", "toca"}, {"arquivo", "abre.wav"}}}));
    // The first navigation is EndWeb followed by "000.html" for page 0.
    EXPECT_EQ(e.json["navegacoes"][0].toString(), e.json["EndWeb"].toString() + QStringLiteral("000.html"));
    EXPECT_EQ(e.json["Wb1"]["top"].toInt(), 0);
    EXPECT_EQ(e.json["pausas_ms"].toInt(), 1000);
    EXPECT_EQ(e.json["sorteios"].toInt(), 0);
    EXPECT_EQ(e.json["ModoMorte"].toString(), QStringLiteral("="));
}

// A marker "@1x1" that is not an integer records an error that ends only the action that hit it.
// The later actions still run, and the exit status stays 0.
TEST(Roteiro, ErroRelatadoTerminaSoAAcao)
{
    QTemporaryDir dir;
    const QString livro = GravaLivro(dir, {"@000", "<sze=abc>", "/A :1", "", "@001", "um", "@1x1", "@FIM"});
    const Execucao e = Roda({livro, "rodar", "abrir", "ver:5", "ver:6"});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    // erro holds the conversion message that names the bad text.
    EXPECT_EQ(e.json["erro"].toString(), QStringLiteral("'1x1' is not a valid integer value"));
    EXPECT_EQ(e.json["Pagina"].toInt(), 1);          // "ver:5" ran after the failed click
    EXPECT_EQ(e.json["Abook"]["pagina"].toInt(), 5); // the release after the failed press
    EXPECT_FALSE(e.json["acoes"][0]["visivel"].toBool());
}

// --sorteios feeds the draws in list order. An empty list, a value that is too large, or a
// negative value makes the run exit with status 3, while extra values are left unused.
TEST(Roteiro, SorteiosDaLista)
{
    QTemporaryDir dir;
    const QString livro = GravaLivro(dir, {"@000 rnd=1,0,40", "zero", "@040", "quarenta", "@FIM"});
    const struct {
        QStringList opcoes;
        int status, pagina;
    } casos[] = {
        {{"--sorteios", "0"}, 0, 40},
        {{"--sorteios", "0,0,0"}, 0, 40},
        {{"--sorteios", ""}, 3, -1},  // the list runs out
        {{"--sorteios", "1"}, 3, -1}, // a value of n or more
        {{"--sorteios", "-1"}, 3, -1},
        {{"--semente", "7"}, 0, 40}, // a draw from 0..0 is always 0
        {{}, 0, 40},
    };
    for (const auto& c : casos) {
        // The options come before "rodar", and the same book is reused for every case.
        const Execucao e = Roda(QStringList{livro} + c.opcoes + QStringList{"rodar", "abrir"});
        SCOPED_TRACE(c.opcoes.join(u' ').toStdString());
        EXPECT_EQ(e.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(e.json["Pagina"].toInt(), c.pagina);
            // Exactly one draw is counted for the jump.
            EXPECT_EQ(e.json["sorteios"].toInt(), 1);
        } else {
            // A failed run prints no JSON object at all, only a message on stderr.
            EXPECT_TRUE(e.json.isEmpty());
            EXPECT_FALSE(e.erros.isEmpty());
        }
    }
}

// Each command line here must exit with status 2 and write to stderr. The cases are a missing book
// or action, bad choice or page numbers, bad draw lists or seeds, options missing their value or
// unknown, a missing file, a folder given as the book, and malformed campo, espera and aguarda
// actions.
TEST(Roteiro, LinhaDeComandoRuimOuLivroIlegivel)
{
    QTemporaryDir dir;
    const QString livro = GravaLivro(dir, ModeloNovoJogo());
    const QStringList casos[] = {
        {},
        {"--semente", "1"},
        {livro, "pular"},
        {livro, "escolha:5"},
        {livro, "escolha:0"},
        {livro, "escolha:x"},
        {livro, "ver:-1"},
        {livro, "ver:"},
        {livro, "--sorteios", "1,a", "rodar"},
        {livro, "--semente", "x", "rodar"},
        {livro, "--tela"},
        {livro, "--depressa", "rodar"},
        {dir.filePath(QStringLiteral("nada.txt")), "rodar"},
        {dir.path(), "rodar"},
        {livro, "campo:Cor=azul"},
        {livro, "campo:Server"},
        {livro, "espera:-5"},
        {livro, "aguarda:Senha"},
        {livro, "aguarda:=x"},
        {livro, "--dirprog"},
    };
    for (const QStringList& args : casos) {
        const Execucao e = Roda(args);
        EXPECT_EQ(e.status, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(e.erros.isEmpty()) << args.join(u' ').toStdString();
    }
}

TEST(Roteiro, PastaDoProgramaCamposETextoVazio)
{
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("vorpek.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Six CR LF lines. The test expects the first as Server, the third as PrPort and the fifth as
    // Login; Proxy and Senha come from the campo actions instead.
    ini.write("srv.exemplo/base\r\n\r\n8080\r\nNina\r\nana\r\nsegredo\r\n");
    ini.close();

    // "-" gives no book file, so the text is empty and DirJogo falls back to the program folder.
    const Execucao e = Roda({"-", "--dirprog", dir.path(), "campo:Proxy=px:3128", "campo:Nick=UmNickComMaisDeDoze",
                             "campo:Senha=", "aguarda:Senha=", "aguarda:LstPar=0"});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    const QString pasta = dir.path() + QLatin1Char('/');
    EXPECT_EQ(e.json["DirProg"].toString(), pasta);
    EXPECT_EQ(e.json["DirJogo"].toString(), pasta); // an empty editor is the program folder's book
    EXPECT_EQ(e.json["Server"].toString(), QStringLiteral("srv.exemplo/base"));
    EXPECT_EQ(e.json["Proxy"].toString(), QStringLiteral("px:3128"));
    EXPECT_EQ(e.json["PrPort"].toString(), QStringLiteral("8080"));
    EXPECT_EQ(e.json["Login"].toString(), QStringLiteral("ana"));
    EXPECT_EQ(e.json["Senha"].toString(), QString());
    // An empty text reports 0 lines and a null first line.
    EXPECT_EQ(e.json["Texto"]["linhas"].toInt(), 0);
    EXPECT_TRUE(e.json["Texto"]["primeira"].isNull());

    const QString livro = GravaLivro(dir, ModeloNovoJogo());
    // A second run with a real book and no actions reports the book's line count and its first
    // line under Texto.
    const Execucao comLivro = Roda({livro, "--dirprog", dir.path()});
    ASSERT_EQ(comLivro.status, 0) << comLivro.erros.toStdString();
    EXPECT_EQ(comLivro.json["Texto"]["linhas"].toInt(), ModeloNovoJogo().size());
    EXPECT_EQ(comLivro.json["Texto"]["primeira"].toString(), ModeloNovoJogo().first());
}

namespace {

// Choice 2 fights opponent 1; with the draws below its first exchange kills the reader.
QStringList LivroDeUmaLuta()
{
    // Page 0 offers "Fugir" to page 1 and the fight; page 1 leads back to 0; pages 2 and 999 end
    // it.
    return {"@000",      "Lute.", "/Fugir :1", "%Ogro :2,1,2", "",     "@001",    "Fugiu.",
            "/Volta :0", "",      "@002",      "Venceu.",      "@999", "Morreu.", "@FIM"};
}

// The output without what the recording world counted, which goes on counting after a step back,
// and without the steps' own key.
QJsonObject SemContagens(QJsonObject json)
{
    // json is taken by value, so the caller's object keeps every key.
    for (const char* chave : {"sons", "pausas_ms", "sorteios", "navegacoes", "historico"})
        json.remove(QLatin1String(chave));
    return json;
}

} // namespace

// After "volta", taking the same step again gives the same game. Two "volta" steps reach page 0,
// "avanca" redoes the step, and a different choice drops the step that could be redone.
TEST(Roteiro, VoltaEAvancaComOsMesmosDados)
{
    QTemporaryDir dir;
    const QString livro = GravaLivro(dir, LivroDeUmaLuta());
    // Seven draws: the step taken again draws them again, so the list does not run out.
    const QStringList inicio{livro, "--sorteios", "1,1,0,0,0,0,0", "rodar", "abrir", "escolha:2"};
    const Execucao uma = Roda(inicio);
    ASSERT_EQ(uma.status, 0) << uma.erros.toStdString();
    EXPECT_EQ(uma.json["Pagina"].toInt(), 999);
    // A script without the new actions prints what it printed before them.
    EXPECT_FALSE(uma.json.contains(QLatin1String("historico")));
    EXPECT_FALSE(uma.json.contains(QLatin1String("salvos")));

    // Taking choice 2 again after going back draws anew, which is why sorteios doubles while the
    // rest stays equal.
    const Execucao outraVez = Roda(inicio + QStringList{"volta", "escolha:2"});
    ASSERT_EQ(outraVez.status, 0) << outraVez.erros.toStdString();
    EXPECT_EQ(SemContagens(outraVez.json), SemContagens(uma.json));
    EXPECT_EQ(outraVez.json["historico"].toObject(), (QJsonObject{{"voltas", 1}, {"avancos", 0}}));
    EXPECT_EQ(outraVez.json["sorteios"].toInt(), 2 * uma.json["sorteios"].toInt());

    const Execucao voltou = Roda(inicio + QStringList{"volta", "volta"});
    EXPECT_EQ(voltou.json["Pagina"].toInt(), 0);
    EXPECT_EQ(voltou.json["Forca"]["valor"].toInt(), 6);
    // Two steps back leave one step to redo and none left to undo.
    EXPECT_EQ(voltou.json["historico"].toObject(), (QJsonObject{{"voltas", 0}, {"avancos", 1}}));
    const Execucao avancou = Roda(inicio + QStringList{"volta", "avanca"});
    EXPECT_EQ(SemContagens(avancou.json), SemContagens(uma.json));
    const Execucao outraEscolha = Roda(inicio + QStringList{"volta", "escolha:1"});
    // A new choice after "volta" leaves nothing to redo, so avancos is 0.
    EXPECT_EQ(outraEscolha.json["Pagina"].toInt(), 1);
    EXPECT_EQ(outraEscolha.json["historico"].toObject(), (QJsonObject{{"voltas", 1}, {"avancos", 0}}));
}

TEST(Roteiro, JogosComNome)
{
    QTemporaryDir dir;
    const QString livro = GravaLivro(dir, LivroDeUmaLuta());
    const Execucao e = Roda({livro, "rodar", "abrir", "escolha:1", "salva:Longe", "escolha:1", "salva:Perto",
                             "renomeia:Perto=Em casa", "carrega:Longe", "apaga:Em casa", "salva:Outro", "salvos"});
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    EXPECT_TRUE(e.json["erro"].isNull());
    EXPECT_EQ(e.json["Pagina"].toInt(), 1);
    const QJsonArray salvos = e.json["salvos"].toArray();
    // Only Longe and Outro remain, and both are on page 1.
    ASSERT_EQ(salvos.size(), 2);
    QStringList nomes;
    for (const QJsonValue& s : salvos) {
        nomes << s["nome"].toString();
        EXPECT_EQ(s["pagina"].toInt(), 1);
        EXPECT_EQ(s["pers"].toInt(), 1);
        EXPECT_EQ(s["nomePers"].toString(), QStringLiteral("O Executivo"));
        // Each save carries a 160×106 thumbnail and an ISO date.
        EXPECT_EQ(s["miniatura"].toObject(), (QJsonObject{{"largura", 160}, {"altura", 106}}));
        EXPECT_FALSE(s["danificado"].toBool());
        EXPECT_TRUE(QDateTime::fromString(s["data"].toString(), Qt::ISODate).isValid());
    }
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"Longe", "Outro"}));
    // Saves are files under salvos/, named after the save with ".rec".
    EXPECT_TRUE(QFile::exists(dir.filePath("salvos/Longe.rec")));
    EXPECT_FALSE(QFile::exists(dir.filePath("salvos/Em casa.rec")));

    // Without a `salvos` action there is no such key; an error ends its action only.
    const Execucao falta = Roda({livro, "rodar", "abrir", "carrega:Nada", "escolha:1"});
    // Loading a save that does not exist sets erro, and the next "escolha:1" still runs.
    ASSERT_EQ(falta.status, 0);
    EXPECT_FALSE(falta.json.contains(QLatin1String("salvos")));
    EXPECT_EQ(falta.json["erro"].toString(), QStringLiteral("Não há jogo salvo com o nome \"Nada\"."));
    EXPECT_EQ(falta.json["Pagina"].toInt(), 1);
    // "renomeia" without '=' is a command-line error, status 2.
    EXPECT_EQ(Roda({livro, "renomeia:semigual"}).status, 2);
}
