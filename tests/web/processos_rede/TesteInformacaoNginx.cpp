// A book's information page read for the index and a shared link's preview, through the real nginx
// and the two processes of scripts/biblioteca.sh: a page naming the server's devices and a FIFO
// loads none of them, and pages of deeply nested lists cost no more than their bytes.
#include "PublicarTeste.h"
#include <sys/resource.h>
#include <sys/stat.h>

using namespace publicar_teste;

namespace {

// The most a quelar-web process may have resident at its peak after reading the pages.
constexpr qint64 MaximoResidenteKiB = 300 * 1024;

struct InformacaoNginx : PublicarNginx {
    void SetUp() override
    {
        PublicarProcessos::SetUp();
        // The processes inherit a bound on their address space, so a reader that loads
        // /dev/zero fails here instead of filling the machine's memory.
        rlimit antes{};
        ::getrlimit(RLIMIT_AS, &antes);
        rlimit limite = antes;
        limite.rlim_cur = std::min<rlim_t>(antes.rlim_max, rlim_t(2) << 30);
        ::setrlimit(RLIMIT_AS, &limite);
        IniciaScript();
        ::setrlimit(RLIMIT_AS, &antes);
    }

    // A book put in the library by hand, as its owner would: the lighthouse's folder as
    // "livros/NOME/", its information page `htm`, and its line in the catalogue, "Livro NOME".
    void PoeLivro(const QString& nome, const QByteArray& htm)
    {
        const QString pasta = livros + nome + u'/';
        ASSERT_NO_FATAL_FAILURE(CopiaPasta(Farol, pasta));
        // The copy keeps the sample's read-only mode: the page is written anew.
        QFile info(pasta + QStringLiteral("farol.htm"));
        ASSERT_TRUE(info.remove());
        ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(info.write(htm), htm.size());
        QFile catalogo(biblioteca + QStringLiteral("/vorpek/avents.txt"));
        ASSERT_TRUE(catalogo.open(QIODevice::Append));
        catalogo.write("  Livro " + nome.toLatin1() + ":livros/" + nome.toLatin1() + "/farol\r\n");
    }

    // The index and each book's page answer 200 from nginx and from each process, the index
    // with each book's `textos` and each page with its own as its description (none when empty).
    void TodosRespondem(const std::vector<std::pair<QString, QByteArray>>& textos)
    {
        for (int p : {int(porta), processos[0], processos[1]}) {
            httplib::Client c = Cliente(p);
            const auto indice = c.Get("/ler/");
            ASSERT_TRUE(indice) << "porta " << p;
            ASSERT_EQ(indice->status, 200) << indice->body;
            for (const auto& [nome, texto] : textos) {
                EXPECT_NE(indice->body.find(texto.toStdString()), std::string::npos) << qPrintable(nome);
                const auto pagina = c.Get("/ler/livros/" + nome.toStdString() + "/farol");
                ASSERT_TRUE(pagina) << qPrintable(nome) << " porta " << p;
                ASSERT_EQ(pagina->status, 200) << pagina->body;
                const std::string descricao = texto.isEmpty()
                                                  ? "<meta name=\"description\""
                                                  : "<meta name=\"description\" content=\"" + texto.toStdString() + "\">";
                EXPECT_EQ(pagina->body.find(descricao) != std::string::npos, !texto.isEmpty()) << qPrintable(nome);
            }
        }
    }

    // The peak resident memory of each quelar-web process the script started, in KiB.
    std::vector<qint64> PicosResidentes() const
    {
        std::vector<qint64> picos;
        static const QRegularExpression pico(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            // "PID (NAME) STATE PARENT ...": the script's children named quelar-web.
            const QByteArray stat = Le(QStringLiteral("/proc/%1/stat").arg(pid));
            const qsizetype nome = stat.lastIndexOf(") ");
            if (nome < 0 || !stat.left(nome + 1).endsWith("(quelar-web)") ||
                stat.mid(nome + 2).split(' ').value(1).toLongLong() != script.processId())
                continue;
            const QString status = QString::fromLatin1(Le(QStringLiteral("/proc/%1/status").arg(pid)));
            picos.push_back(pico.match(status).captured(1).toLongLong());
        }
        return picos;
    }
};

} // namespace

// Pages that name /dev/zero as a background and an imported style sheet, and a FIFO as a picture
// and a table's background: each is listed and previewed with its text, at once, by every
// process, and no process grows. An information page that is itself a FIFO, or a link to
// /dev/zero, is not read: its book is listed and previewed without a text.
TEST_F(InformacaoNginx, PaginaQueNomeiaODiscoNaoCarregaNada)
{
    const QByteArray fila = QFile::encodeName(pasta.filePath(QStringLiteral("fila")));
    ASSERT_EQ(::mkfifo(fila.constData(), 0600), 0);
    const struct {
        const char* nome;
        QByteArray perigo;
    } casos[] = {
        {"zero", "<body background=\"/dev/zero\">"},
        {"importa", "<style>@import url(/dev/zero);</style>"},
        {"fila", "<img src=\"" + fila + "\"><table background=\"" + fila + "\"><tr><td></td></tr></table>"},
        {"todos", "<style>@import url(/dev/zero);</style><body background=\"/dev/zero\"><img src=\"" + fila + "\">"},
    };
    std::vector<std::pair<QString, QByteArray>> textos;
    for (const auto& c : casos) {
        const QByteArray sobre = QByteArray("Sobre o livro ") + c.nome + '.';
        ASSERT_NO_FATAL_FAILURE(PoeLivro(QString::fromLatin1(c.nome), "<html><head><title>Aba</title>" + c.perigo + "<h1>Livro " +
                                                                          c.nome + "</h1><p>" + sobre + "</p></html>"));
        textos.emplace_back(QString::fromLatin1(c.nome), sobre);
    }
    for (const QString& nome : {QStringLiteral("paginafila"), QStringLiteral("paginazero")}) {
        ASSERT_NO_FATAL_FAILURE(PoeLivro(nome, {}));
        const QString pagina = livros + nome + QStringLiteral("/farol.htm");
        ASSERT_TRUE(QFile::remove(pagina));
        if (nome == QLatin1String("paginafila"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(pagina).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pagina));
        textos.emplace_back(nome, QByteArray());
    }
    ASSERT_NO_FATAL_FAILURE(TodosRespondem(textos));
    const std::vector<qint64> picos = PicosResidentes();
    ASSERT_EQ(picos.size(), 2u);
    for (qint64 pico : picos)
        EXPECT_LT(pico, MaximoResidenteKiB);
}

// Eight books whose information pages are 64 KiB of lists nested in lists: the index of them all
// and each page answer within the client's time limit.
TEST_F(InformacaoNginx, ListasAninhadasRespondem)
{
    std::vector<std::pair<QString, QByteArray>> textos;
    for (int i = 0; i < 8; ++i) {
        const QString nome = QStringLiteral("listas%1").arg(i);
        const QByteArray sobre = "Listas " + QByteArray::number(i) + '.';
        const QByteArray fim = "<p>" + sobre + "</p>";
        ASSERT_NO_FATAL_FAILURE(PoeLivro(nome, QByteArray("<ul><li>").repeated((64 * 1024 - fim.size()) / 8) + fim));
        textos.emplace_back(nome, sobre);
    }
    ASSERT_NO_FATAL_FAILURE(TodosRespondem(textos));
}
