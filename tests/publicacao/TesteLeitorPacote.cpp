// The package reader against hostile zips: names that leave the folder, links and devices,
// the program's own names, bombs, too many files, and a book text missing or doubled.
#include "publicacao/LeitorPacote.h"
#include "publicacao/ZipDeTeste.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zip_de_teste;

namespace {

// Bytes deflate can hardly shrink.
QByteArray Ruido(qsizetype n)
{
    // Every byte is overwritten, so the buffer starts uninitialised. A fixed seed with xorshift
    // steps gives the same bytes on every run.
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char& c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return b;
}

// Every name in a folder, hidden ones included, below it too.
QStringList Conteudo(const QString& pasta)
{
    // Each folder is shown as "name/" followed by its own contents joined with commas, and every
    // level is sorted. An empty folder shows as just "name/". An empty result proves nothing was
    // left behind.
    QStringList nomes;
    const QDir raiz(pasta);
    for (const QFileInfo& f : raiz.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        nomes << f.fileName() + (f.isDir() ? QLatin1String("/") + Conteudo(f.filePath()).join(u',') : QString());
    nomes.sort();
    return nomes;
}

struct Hostil {
    const char* caso;
    std::vector<Entrada> entradas;
    const char* motivo; // what the refusal says, in part
};

// Regular-file type with 0644 permissions, as carried in a zip entry's mode.
const zip_uint32_t Comum = S_IFREG | 0644;

} // namespace

TEST(LeitorPacote, RecusaCadaZipHostilComSeuMotivo)
{
    // Texto() is the valid book text, "livro.txt", as the "dois textos" message shows.
    const Entrada texto = Texto();
    const auto arquivo = [](const char* nome) { return Entrada{nome, "x", {}, ZIP_CM_DEFLATE}; };
    // Stored rather than deflated, with an explicit mode. For S_IFLNK the bytes are the link's
    // target.
    const auto comModo = [](const char* nome, zip_uint32_t modo, QByteArray bytes = "x") {
        return Entrada{nome, std::move(bytes), modo, ZIP_CM_STORE};
    };
    // 6 × (200 + 1) + 1 = 1207 characters. No part reaches the 256 of "parte longa", so only the
    // whole name's length can refuse it.
    std::string fundo; // six folders of 200 bytes, one inside the other
    for (int i = 0; i < 6; ++i)
        fundo += std::string(200, char('a' + i)) + '/';
    fundo += 'x';
    // 1 text + 500 files = 501 entries, one past the bound.
    std::vector<Entrada> muitos{texto};
    for (int i = 0; i < 500; ++i)
        muitos.push_back(arquivo(qPrintable(QStringLiteral("f%1.jpg").arg(i))));
    // Each `motivo` is a substring of the refusal. Folder names are quoted without their slash,
    // and a control character is shown as '?'. "fig" and "fig/" count as one name.
    const Hostil casos[] = {
        {"zip slip", {texto, arquivo("../x.jpg")}, "o nome \"../x.jpg\" sai da pasta do livro"},
        {"zip slip no meio", {texto, arquivo("a/../../x.jpg")}, "o nome \"a/../../x.jpg\" sai da pasta do livro"},
        {"zip slip em pasta", {texto, arquivo("../fora/")}, "o nome \"../fora\" sai da pasta do livro"},
        {"absoluto", {texto, arquivo("/abs.jpg")}, "o nome \"/abs.jpg\" é absoluto"},
        {"barra invertida", {texto, arquivo("..\\x.jpg")}, "o nome \"..\\x.jpg\" tem uma barra invertida"},
        {"parte vazia", {texto, arquivo("a//b.jpg")}, "o nome \"a//b.jpg\" tem uma parte vazia ou \".\""},
        {"ponto", {texto, arquivo("./b.jpg")}, "o nome \"./b.jpg\" tem uma parte vazia ou \".\""},
        {"unidade", {texto, arquivo("c:x.jpg")}, "um nome de arquivo não pode ter"},
        {"controle", {texto, arquivo("a\nb.jpg")}, "o nome \"a?b.jpg\" tem um caractere"},
        {"parte longa", {texto, arquivo(std::string(256, 'a').c_str())}, "tem uma parte longa demais"},
        {"nome longo", {texto, arquivo(fundo.c_str())}, "é longo demais"},
        {"link", {texto, comModo("fundo.jpg", S_IFLNK | 0777, "/etc/passwd")}, "\"fundo.jpg\" é um link simbólico"},
        {"link em pasta", {texto, comModo("fig/", S_IFLNK | 0777, "")}, "\"fig\" é um link simbólico"},
        {"dispositivo", {texto, comModo("disco", S_IFBLK | 0600)}, "\"disco\" não é um arquivo comum nem uma pasta"},
        {"caractere", {texto, comModo("tty", S_IFCHR | 0600)}, "\"tty\" não é um arquivo comum nem uma pasta"},
        {"fila", {texto, comModo("fila", S_IFIFO | 0600)}, "\"fila\" não é um arquivo comum nem uma pasta"},
        {"pasta sem barra", {texto, comModo("pasta", S_IFDIR | 0755, "")}, "\"pasta\" não é um arquivo comum"},
        {"configuração", {texto, arquivo("vorpek.ini")}, "o nome \"vorpek.ini\" é de um arquivo do programa"},
        {"jogo salvo", {texto, arquivo("JOGO.REC")}, "o nome \"JOGO.REC\" é de um arquivo do programa"},
        {"página do e-book", {texto, arquivo("0001.htm")}, "o nome \"0001.htm\" é de um arquivo do programa"},
        {"pasta do programa", {texto, arquivo("exemplos/x.jpg")}, "o nome \"exemplos/x.jpg\" é de um arquivo do programa"},
        {"álbum fora do lugar", {texto, arquivo("fig/pers.bmp")}, "o nome \"fig/pers.bmp\" é de um arquivo do programa"},
        {"livro do programa", {Texto("quelar.txt")}, "o livro \"quelar\" tem o nome de um arquivo do programa"},
        {"texto do programa", {Texto("avents.txt")}, "o nome \"avents.txt\" é de um arquivo do programa"},
        {"dois textos", {texto, Texto("outro.txt")}, "o pacote tem mais de um texto de livro: \"livro.txt\" e \"outro.txt\""},
        {"nenhum texto", {arquivo("a.jpg")}, "o pacote não tem o texto de um livro"},
        {"texto numa pasta", {Texto("sub/livro.txt")}, "o pacote não tem o texto de um livro"},
        {"só \".txt\"", {Texto(".txt")}, "o texto do livro não tem nome antes de \".txt\""},
        {"arquivo e pasta",
         {texto, arquivo("a.jpg"), arquivo("a.jpg/b.jpg")},
         "\"a.jpg\" é um arquivo e uma pasta ao mesmo tempo"},
        {"arquivo e pasta de mesmo nome", {texto, arquivo("fig"), arquivo("fig/")}, "o nome \"fig\" aparece duas vezes"},
        {"muitos arquivos", muitos, "o pacote tem mais de 500 arquivos"},
        {"bzip2", {texto, Entrada{"a.jpg", "x", {}, ZIP_CM_BZIP2}}, "\"a.jpg\" usa uma compressão que o Quelar não lê"},
    };
    for (const Hostil& c : casos) {
        // The zip's construction is asserted first, so a failure to build cannot pass as a
        // refusal.
        const QByteArray zip = Monta(c.entradas);
        ASSERT_FALSE(zip.isEmpty()) << c.caso;
        const PacoteLido lido = LePacote(zip);
        EXPECT_TRUE(lido.recusa.contains(QString::fromUtf8(c.motivo))) << c.caso << ": " << lido.recusa.toStdString();
        // Only too many files is a bound; every other is what the package holds.
        EXPECT_EQ(lido.tipo, c.entradas.size() > 500 ? TipoDeRecusa::Limite : TipoDeRecusa::Conteudo) << c.caso;
        // A refusal returns no files, not even the ones read before it.
        EXPECT_TRUE(lido.arquivos.empty()) << c.caso;
    }
}

TEST(LeitorPacote, MesmoArquivoDuasVezes)
{
    // libzip will not add a name twice: the second name is made the first's in the bytes.
    QByteArray zip = Monta({Texto(), {"a.jpg", "1", {}, ZIP_CM_STORE}, {"b.jpg", "2", {}, ZIP_CM_STORE}});
    ASSERT_EQ(LePacote(zip).recusa, QString());
    // QByteArray::replace changes every occurrence, in both the entry header and the central
    // directory. Both names have the same length, so no offset moves.
    zip.replace("b.jpg", "a.jpg");
    const PacoteLido lido = LePacote(zip);
    EXPECT_FALSE(lido.recusa.isEmpty());
    EXPECT_TRUE(lido.arquivos.empty());
}

TEST(LeitorPacote, BytesQueNaoSaoUmZipBom)
{
    const QByteArray bom = Monta({Texto(), {"a.jpg", "conteudo", {}, ZIP_CM_STORE}});
    // The entry is stored, so "conteudo" appears as is in the bytes. Changing one letter keeps the
    // zip's shape but breaks its CRC.
    QByteArray crc = bom;
    crc[crc.indexOf("conteudo")] = 'C';
    const struct {
        const char* caso;
        QByteArray bytes;
        QString motivo;
    } casos[] = {
        {"vazio", {}, QStringLiteral("o pacote não tem o texto de um livro (NOME.txt, fora de pastas)")},
        {"texto", "isto não é um zip", QStringLiteral("o pacote não é um arquivo zip que se possa ler")},
        {"cortado", bom.left(bom.size() / 2), QStringLiteral("o pacote não é um arquivo zip que se possa ler")},
        {"crc", crc, QStringLiteral("\"a.jpg\" está danificado no pacote")},
    };
    for (const auto& c : casos) {
        const PacoteLido lido = LePacote(c.bytes);
        EXPECT_EQ(lido.recusa, c.motivo) << c.caso;
        // Every one of these is a content refusal, never a bound.
        EXPECT_EQ(lido.tipo, TipoDeRecusa::Conteudo) << c.caso;
    }
}

TEST(LeitorPacote, BombaDe300MiBDeZeros)
{
    // 300 << 20 = 314,572,800 bytes. The test's name calls it zeros, and it must pack into a few
    // hundred KB; the refusal names this one file and is a bound.
    const QByteArray bomba = Monta({Texto()}, std::pair{std::string("fundo.bmp"), zip_uint64_t(300) << 20});
    ASSERT_GT(bomba.size(), 100 * 1024);
    ASSERT_LT(bomba.size(), 1024 * 1024); // a few hundred KB
    const PacoteLido lido = LePacote(bomba);
    EXPECT_EQ(lido.recusa, QStringLiteral("\"fundo.bmp\" cresce mais de 100 vezes ao desempacotar: parece uma bomba zip"));
    EXPECT_EQ(lido.tipo, TipoDeRecusa::Limite);
}

TEST(LeitorPacote, OsBytesSaoContadosAoInflarSejaQualForOTamanhoDeclarado)
{
    // 20 MiB of zeros that say they are 1000 bytes: only the inflated bytes tell.
    const QByteArray mentira = MenteTamanho(Monta({}, std::pair{std::string("livro.txt"), zip_uint64_t(20) << 20}), 1000);
    QTemporaryDir dir;
    const LivroDesempacotado d = DesempacotaLivro(mentira, dir.path());
    EXPECT_EQ(d.recusa, QStringLiteral("\"livro.txt\" cresce mais de 100 vezes ao desempacotar: parece uma bomba zip"));
    EXPECT_EQ(d.tipo, TipoDeRecusa::Limite);
    // After the refusal the target folder is empty: the book's folder made for unpacking was
    // removed again.
    EXPECT_TRUE(Conteudo(dir.path()).isEmpty()) << Conteudo(dir.path()).join(' ').toStdString();

    // The same honest, with a ratio bound that lets it through: the size is checked at the end.
    const QByteArray honesto = Monta({}, std::pair{std::string("livro.txt"), zip_uint64_t(2) << 20});
    LimitesPacote soltos;
    // A ratio of 100000 lets 2 MiB through, so with the honest size it reads. With the size
    // declared as 1000 it is refused as damaged, because the inflated count disagrees with the
    // declaration at the end.
    soltos.razao = 100000;
    EXPECT_EQ(LePacote(honesto, soltos).recusa, QString());
    EXPECT_EQ(LePacote(MenteTamanho(honesto, 1000), soltos).recusa, QStringLiteral("\"livro.txt\" está danificado no pacote"));
}

TEST(LeitorPacote, CadaLimiteVale)
{
    std::vector<Entrada> zeros{Texto()};
    // 40 × 1 MiB of zeros. Each file stays within the ratio, so only the whole package's ratio
    // refuses it.
    for (int i = 0; i < 40; ++i) // each file within the ratio, all of them together far past it
        zeros.push_back({QStringLiteral("z%1.bmp").arg(i).toStdString(), QByteArray(1 << 20, '\0'), {}, ZIP_CM_DEFLATE});
    // 3 << 20 bytes of noise barely shrink. Unpacked, they pass the 2 MiB of `pequenos`; packed,
    // they pass the 1000 bytes of `curtos`; with the default limits they pass nothing.
    const QByteArray ruido = Monta({Texto(), {"ruido.wav", Ruido(3 << 20), {}, ZIP_CM_DEFLATE}});
    LimitesPacote pequenos;
    pequenos.desempacotado = 2 << 20;
    LimitesPacote curtos;
    curtos.bytes = 1000;
    const struct {
        const char* caso;
        QByteArray zip;
        LimitesPacote limites;
        QString motivo;
    } casos[] = {
        {"razão do todo",
         Monta(zeros),
         {},
         QStringLiteral("o pacote cresce mais de 100 vezes ao desempacotar: parece uma bomba zip")},
        {"desempacotado", ruido, pequenos, QStringLiteral("o pacote desempacotado passa de 2 MiB")},
        {"pacote", ruido, curtos, QStringLiteral("o pacote passa de 1000 bytes")},
        {"dentro", ruido, {}, QString()},
    };
    for (const auto& c : casos) {
        const PacoteLido lido = LePacote(c.zip, c.limites);
        EXPECT_EQ(lido.recusa, c.motivo) << c.caso;
        // A refusal here is always a bound; "dentro" has none.
        EXPECT_EQ(lido.tipo, c.motivo.isEmpty() ? TipoDeRecusa::Nenhuma : TipoDeRecusa::Limite) << c.caso;
    }
}

TEST(LeitorPacote, LeUmPacoteComPastasEFigurasDaPasta)
{
    // The ".TXT" extension is accepted in upper case, and the book's name is what comes before it.
    // The "fig/" folder entry is not counted, leaving 4 files, listed in the zip's order with the
    // text first.
    const PacoteLido lido = LePacote(Monta({Texto("Dragão.TXT"),
                                            {"fig/", {}, S_IFDIR | 0755, ZIP_CM_STORE},
                                            {"fig/fundo.jpg", "jpeg", Comum, ZIP_CM_DEFLATE},
                                            {"pers.bmp", "album", {}, ZIP_CM_STORE},
                                            {"Dragão.htm", "<p>info</p>", {}, ZIP_CM_DEFLATE}}));
    ASSERT_EQ(lido.recusa, QString());
    EXPECT_EQ(lido.livro, QStringLiteral("Dragão"));
    ASSERT_EQ(lido.arquivos.size(), 4u);
    EXPECT_EQ(lido.arquivos[0].nome, QStringLiteral("Dragão.TXT"));
    EXPECT_EQ(lido.arquivos[1].nome, QStringLiteral("fig/fundo.jpg"));
    EXPECT_EQ(lido.arquivos[1].bytes, QByteArray("jpeg"));
    EXPECT_EQ(lido.arquivos[3].bytes, QByteArray("<p>info</p>"));
}

TEST(LeitorPacote, LeZipDeOutroProgramaComDescritoresEPasta)
{
    // Made by Info-ZIP to its standard output: each entry's sizes follow its data, and the
    // folder, after a file named inside it, has an entry of its own.
    QFile f(QStringLiteral(QUELAR_FIXTURES "/publicacao/fluxo.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const PacoteLido lido = LePacote(f.readAll());
    ASSERT_EQ(lido.recusa, QString());
    EXPECT_EQ(lido.livro, QStringLiteral("livro"));
    ASSERT_EQ(lido.arquivos.size(), 2u);
    EXPECT_EQ(lido.arquivos[1].nome, QStringLiteral("fig/a.jpg"));
    EXPECT_EQ(lido.arquivos[1].bytes, QByteArray("jpeg\n"));
}

TEST(LeitorPacote, DesempacotaNumaPastaNovaSemTocarNasQueExistem)
{
    QTemporaryDir dir;
    const QString raiz = dir.path() + u'/';
    // "livro" is taken by a folder and "livro2" by a file, so the book unpacks into "livro3/". The
    // existing names are left as they were.
    QDir(raiz).mkdir(QStringLiteral("livro"));
    QFile ocupado(raiz + QStringLiteral("livro2"));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly)); // a file takes the name too
    ocupado.close();
    const QByteArray zip = Monta({Texto(), {"fig/a.jpg", "jpeg", {}, ZIP_CM_DEFLATE}});

    const LivroDesempacotado d = DesempacotaLivro(zip, raiz);
    ASSERT_EQ(d.recusa, QString());
    EXPECT_EQ(d.pasta, raiz + QStringLiteral("livro3/"));
    EXPECT_EQ(d.texto, raiz + QStringLiteral("livro3/livro.txt"));
    EXPECT_EQ(Conteudo(raiz), (QStringList{"livro/", "livro2", "livro3/fig/a.jpg,livro.txt"}));
    QFile a(d.pasta + QStringLiteral("fig/a.jpg"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("jpeg"));

    // Refused while inflating, after the folder of its own was begun: nothing is left.
    QByteArray crc = Monta({Texto(), {"a.jpg", "conteudo", {}, ZIP_CM_STORE}});
    // The stored entry with a broken CRC is refused while inflating. The unchanged listing shows
    // that no "livro4" folder survives.
    crc[crc.indexOf("conteudo")] = 'C';
    EXPECT_EQ(DesempacotaLivro(crc, raiz).recusa, QStringLiteral("\"a.jpg\" está danificado no pacote"));
    EXPECT_EQ(Conteudo(raiz), (QStringList{"livro/", "livro2", "livro3/fig/a.jpg,livro.txt"}));

    // A root that does not exist gives a refusal about creating a folder instead of an unpacked
    // book.
    EXPECT_TRUE(DesempacotaLivro(zip, raiz + QStringLiteral("nao-existe/"))
                    .recusa.startsWith(QStringLiteral("não consegui criar uma pasta em")));
}

TEST(LeitorPacote, ArquivoMaiorQueOLimiteNaoELido)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("grande.zip"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 stored bytes of noise plus the zip's headers make a file larger than 4096 bytes.
    f.write(Monta({Texto(), {"r.wav", Ruido(4096), {}, ZIP_CM_STORE}}));
    f.close();
    LimitesPacote limites;
    limites.bytes = 4096;
    EXPECT_EQ(DesempacotaArquivo(caminho, dir.path(), limites).recusa, QStringLiteral("o pacote passa de 4096 bytes"));
    // A missing file's refusal quotes the path given.
    EXPECT_EQ(DesempacotaArquivo(dir.filePath(QStringLiteral("nada.zip")), dir.path()).recusa,
              QStringLiteral("não consegui ler o pacote \"%1\"").arg(dir.filePath(QStringLiteral("nada.zip"))));
    // With the default limits the same file unpacks, and r.wav is written into the new folder.
    const LivroDesempacotado d = DesempacotaArquivo(caminho, dir.path());
    EXPECT_EQ(d.recusa, QString());
    EXPECT_TRUE(QFileInfo(d.pasta + QStringLiteral("r.wav")).isFile());
}
