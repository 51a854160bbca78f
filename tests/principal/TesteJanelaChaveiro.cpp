// The window and the keyring: an old settings file's password moved at the start, or the title
// line saying once that there is no keyring.
#include "arquivos/ChaveiroDeTeste.h"
#include "arquivos/Configuracao.h"
#include "principal/AbaPrincipal.h"
#include "principal/JanelaPrincipal.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The window moves an old file's password at its start, and says once when there is no keyring.
TEST(JanelaChaveiro, MudaASenhaAoAbrirOuDizNoTitulo)
{
    for (const auto modo : {Chaveiro::Resultado::Feito, Chaveiro::Resultado::SemChaveiro}) {
        QTemporaryDir dir;
        QFile f(dir.filePath(NomeConfiguracao));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ArquivoAntigo);
        f.close();
        auto chaveiro = std::make_unique<ChaveiroDeTeste>(modo);
        ChaveiroDeTeste* visto = chaveiro.get();
        auto form = std::make_unique<JanelaPrincipal>(dir.path() + u'/', nullptr, std::move(chaveiro));
        EXPECT_EQ(form->Principal->Senha->text(), QStringLiteral("segredo"));
        Configuracao arquivo;
        CarregaConfiguracao(dir.filePath(NomeConfiguracao), arquivo);
        const bool presente = modo == Chaveiro::Resultado::Feito;
        EXPECT_EQ(arquivo.Senha, presente ? QString() : QStringLiteral("segredo"));
        EXPECT_EQ(visto->guardada, presente ? QStringLiteral("segredo") : QString());
        EXPECT_EQ(form->Principal->RotuloTitulo->text().startsWith(QStringLiteral("Não há chaveiro do sistema")), !presente);
        form.reset(); // the window writes its settings as it closes: nothing changes
        CarregaConfiguracao(dir.filePath(NomeConfiguracao), arquivo);
        EXPECT_EQ(arquivo.Senha, presente ? QString() : QStringLiteral("segredo"));
    }
}
