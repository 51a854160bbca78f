// Publishing through the real nginx of scripts/biblioteca.sh and its two quelar-web processes, and
// through quelar-web processes the test starts itself: a book published, replaced and removed and
// every process seeing it at once; each refusal with its answer; two publishings at once; a
// process killed in the middle; a members file that is not bcrypt.
#include "PublicarTeste.h"
#include <thread>

using namespace publicar_teste;

namespace {

// What every way in shows of the book: the reader page (its opening picture inline) and the
// information page, from each process and through nginx.
struct VistaDoLivro {
    int status = 0;
    std::string pagina, info;
    bool operator==(const VistaDoLivro&) const = default;
};

VistaDoLivro VistaDe(httplib::Client c)
{
    VistaDoLivro v;
    // One Host for every way in: the page's preview addresses follow it.
    const httplib::Headers host{{"Host", "biblioteca.exemplo"}};
    auto pagina = c.Get(Ilha, host);
    auto info = c.Get(Ilha + "?arquivo=ilha.htm", host);
    v.status = pagina ? pagina->status : 0;
    v.pagina = pagina && pagina->status == 200 ? pagina->body : std::string();
    v.info = info && info->status == 200 ? info->body : std::string();
    return v;
}

} // namespace

// Published (201, the link in the body and in Location), in the catalogue nginx serves, read at the
// link; published again (200) and seen changed by both processes at once, without a restart;
// removed (204) and gone.
TEST_F(PublicarNginx, PublicaSubstituiERemove)
{
    httplib::Client c = Cliente();
    // Each process has read the catalogue and the index before the book arrives.
    for (int p : processos)
        ASSERT_EQ(Cliente(p).Get("/ler/")->status, 200);

    auto criado = Publica(c, PublicarIlha + "?grupo=Contos%20curtos", Pacote(1));
    ASSERT_TRUE(criado);
    ASSERT_EQ(criado->status, 201) << criado->body;
    EXPECT_EQ(criado->body, Endereco() + Ilha);
    EXPECT_EQ(criado->get_header_value("Location"), Endereco() + Ilha);
    EXPECT_EQ(criado->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    const std::string catalogo = c.Get("/vorpek/avents.txt")->body;
    EXPECT_NE(catalogo.find("  ilha:livros/ilha/ilha\r\n"), std::string::npos) << catalogo;
    EXPECT_EQ(c.Get("/vorpek/livros/ilha/ilha.inf")->body, "ilha.txt\r\nfig/abertura.bmp\r\n");

    const VistaDoLivro primeira = VistaDe(Cliente());
    ASSERT_EQ(primeira.status, 200);
    EXPECT_EQ(primeira.info, "<p>versao 1</p>");
    for (int p : processos) {
        EXPECT_EQ(VistaDe(Cliente(p)), primeira) << p;
        EXPECT_NE(Cliente(p).Get("/ler/")->body.find("/ler/livros/ilha/ilha"), std::string::npos) << p;
    }

    auto substituido = Publica(c, PublicarIlha, Pacote(2));
    ASSERT_TRUE(substituido);
    ASSERT_EQ(substituido->status, 200) << substituido->body;
    EXPECT_EQ(substituido->get_header_value("Location"), Endereco() + Ilha);
    const VistaDoLivro segunda = VistaDe(Cliente());
    EXPECT_EQ(segunda.info, "<p>versao 2</p>");
    EXPECT_NE(segunda.pagina, primeira.pagina); // the opening picture changed, the text did not
    for (int p : processos)
        EXPECT_EQ(VistaDe(Cliente(p)), segunda) << p;

    auto removido = c.Delete(PublicarIlha, Autorizacao("ana", "senha-ana"));
    ASSERT_TRUE(removido);
    EXPECT_EQ(removido->status, 204);
    EXPECT_EQ(c.Get("/vorpek/avents.txt")->body.find("ilha:"), std::string::npos);
    EXPECT_EQ(c.Get("/vorpek/livros/ilha/ilha.txt")->status, 404);
    for (int p : processos) {
        EXPECT_EQ(VistaDe(Cliente(p)).status, 404) << p;
        EXPECT_EQ(Cliente(p).Get("/ler/")->body.find("/ler/livros/ilha/ilha"), std::string::npos) << p;
    }
    EXPECT_EQ(Restos(), QStringList());
}

// Every refusal with its answer, through nginx; the library keeps only the one book published.
TEST_F(PublicarNginx, Recusas)
{
    httplib::Client c = Cliente();
    ASSERT_EQ(Publica(c, PublicarIlha, Pacote(1))->status, 201);
    const QByteArray catalogo = Catalogo();
    const QByteArray texto = Le(Farol + QStringLiteral("farol.txt"));
    const QByteArray figura = Abertura(false);
    const auto mar = [&](std::vector<Entrada> mais) {
        std::vector<Entrada> entradas{{"mar.txt", texto, {}}, {"fig/abertura.bmp", figura, {}}};
        entradas.insert(entradas.end(), mais.begin(), mais.end());
        return Monta(entradas);
    };
    const std::string publicarMar = "/ler/_publicar/mar";
    const struct {
        const char* caso;
        std::function<httplib::Result()> pede;
        int status;
        const char* diz;
    } casos[] = {
        {"sem login", [&] { return c.Put(publicarMar, mar({}).toStdString(), "application/zip"); }, 401, "Login ou senha"},
        {"senha errada", [&] { return Publica(c, publicarMar, mar({}), "ana", "errada"); }, 401, "Login ou senha"},
        {"membro que não há", [&] { return Publica(c, publicarMar, mar({}), "ze", "senha-ana"); }, 401, "Login ou senha"},
        {"livro de outro membro", [&] { return Publica(c, PublicarIlha, Pacote(2), "rui", "senha-rui"); }, 403, "outro membro"},
        {"retirar livro de outro membro", [&] { return c.Delete(PublicarIlha, Autorizacao("rui", "senha-rui")); }, 403,
         "outro membro"},
        {"retirar livro que não há", [&] { return c.Delete(publicarMar, Autorizacao("ana", "senha-ana")); }, 404,
         "Nenhum membro"},
        {"bomba zip",
         [&] {
             return Publica(c, publicarMar, Monta({{"mar.txt", texto, {}}}, {{"fig/zeros.bmp", 200u << 20}}));
         },
         413, "bomba zip"},
        {"zip slip",
         [&] {
             return Publica(c, publicarMar, mar({{"../fora.txt", "x", {}}}));
         },
         422, "sai da pasta do livro"},
        {"nome absoluto",
         [&] {
             return Publica(c, publicarMar, mar({{"/etc/fora", "x", {}}}));
         },
         422, "/etc/fora"},
        {"link simbólico",
         [&] {
             return Publica(c, publicarMar, mar({{"fig/a.bmp", "/etc/passwd", S_IFLNK | 0777}}));
         },
         422, "link simbólico"},
        {"nome do programa",
         [&] {
             return Publica(c, publicarMar, mar({{"vorpek.ini", "x", {}}}));
         },
         422, "arquivo do programa"},
        {"erros do verificador",
         [&] {
             return Publica(c, publicarMar, Monta({{"mar.txt", "/@<abr=fig/nao-ha.bmp>\r\n@000\r\nFim.\r\n", {}}}));
         },
         422, "mar.txt:3: erro"},
        {"outro livro no pacote", [&] { return Publica(c, publicarMar, Pacote(1)); }, 422, "não \"mar\""},
        {"não é um pacote", [&] { return Publica(c, publicarMar, "isto não é um zip"); }, 400, "não é um pacote"},
        {"nome em maiúsculas", [&] { return Publica(c, "/ler/_publicar/Mar", mar({})); }, 400, "de 1 a 40"},
        {"nome vazio", [&] { return Publica(c, "/ler/_publicar/", mar({})); }, 400, "de 1 a 40"},
        {"nome com pasta", [&] { return Publica(c, "/ler/_publicar/a/mar", mar({})); }, 400, "de 1 a 40"},
        {"nome longo", [&] { return Publica(c, "/ler/_publicar/" + std::string(41, 'a'), mar({})); }, 400, "de 1 a 40"},
        {"GET", [&] { return c.Get(publicarMar, Autorizacao("ana", "senha-ana")); }, 405, "Método"},
    };
    for (const auto& caso : casos) {
        auto r = caso.pede();
        ASSERT_TRUE(r) << caso.caso;
        EXPECT_EQ(r->status, caso.status) << caso.caso << ": " << r->body;
        EXPECT_NE(r->body.find(caso.diz), std::string::npos) << caso.caso << ": " << r->body;
        if (r->status == 401) {
            EXPECT_EQ(r->get_header_value("WWW-Authenticate"), "Basic realm=\"club NORV\", charset=\"UTF-8\"") << caso.caso;
        }
    }
    // Past 64 MiB, said before the body: nginx and the processes alike answer at once.
    const std::string grande = "PUT /ler/_publicar/mar HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " +
                               Autorizacao("ana", "senha-ana").begin()->second +
                               "\r\nContent-Length: " + std::to_string((64 << 20) + 1) + "\r\n\r\n";
    EXPECT_EQ(StatusCru(porta, grande), 413);
    for (int p : processos)
        EXPECT_EQ(StatusCru(p, grande), 413) << p;
    // Every other route keeps its 64 KiB.
    EXPECT_EQ(StatusCru(processos[0], "POST " + Ilha + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 65537\r\n\r\n"), 413);
    // A chunked or compressed package is not read.
    EXPECT_EQ(StatusCru(processos[0], "PUT /ler/_publicar/mar HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " +
                                          Autorizacao("ana", "senha-ana").begin()->second +
                                          "\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"),
              411);
    EXPECT_EQ(StatusCru(processos[0], "PUT /ler/_publicar/mar HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " +
                                          Autorizacao("ana", "senha-ana").begin()->second +
                                          "\r\nContent-Encoding: gzip\r\nContent-Length: 1\r\n\r\nx"),
              415);

    EXPECT_EQ(Catalogo(), catalogo);
    EXPECT_EQ(QDir(livros).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"farol", "ilha"}));
    EXPECT_EQ(Le(livros + QStringLiteral("ilha/ilha.htm")), "<p>versao 1</p>");
}

// Who published what is never served: not by nginx, not by the processes, however asked.
TEST_F(PublicarNginx, RegistroDosMembrosNaoEServido)
{
    httplib::Client c = Cliente();
    ASSERT_EQ(Publica(c, PublicarIlha, Pacote(1))->status, 201);
    ASSERT_FALSE(Le(biblioteca + QStringLiteral("/.publicar/autores")).isEmpty());
    for (const char* caminho :
         {"/.publicar/autores", "/vorpek/../.publicar/autores", "/%2Epublicar/autores", "/ler/../.publicar/autores",
          "/ler/.publicar/autores", "/ler/livros/ilha/ilha?arquivo=../../../.publicar/autores"})
        for (int p : {int(porta), processos[0]}) {
            const int status = StatusCru(p, std::string("GET ") + caminho +
                                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
            EXPECT_TRUE(status == 404 || status == 400) << caminho << " " << p << ": " << status;
        }
}

// Two members publishing at once through the two processes: both land, the catalogue whole.
TEST_F(PublicarNginx, DoisProcessosAoMesmoTempo)
{
    const QByteArray texto = Le(Farol + QStringLiteral("farol.txt"));
    const QByteArray figura = Abertura(false);
    int status[2] = {};
    std::string corpo[2];
    std::vector<std::thread> linhas;
    for (int i = 0; i < 2; ++i)
        linhas.emplace_back([&, i] {
            const std::string nome = i == 0 ? "mar" : "rio";
            httplib::Client c = Cliente(processos[size_t(i)]);
            auto r = Publica(c, "/ler/_publicar/" + nome, Monta({{nome + ".txt", texto, {}}, {"fig/abertura.bmp", figura, {}}}),
                             i == 0 ? "ana" : "rui", i == 0 ? "senha-ana" : "senha-rui");
            status[i] = r ? r->status : 0;
            corpo[i] = r ? r->body : std::string();
        });
    for (std::thread& t : linhas)
        t.join();
    EXPECT_EQ(status[0], 201) << corpo[0];
    EXPECT_EQ(status[1], 201) << corpo[1];
    const QByteArray catalogo = Catalogo();
    EXPECT_TRUE(catalogo.startsWith(catalogoInicial));
    CatalogoBemFormado(catalogo, "  mar:livros/mar/mar", 1);
    CatalogoBemFormado(catalogo, "  rio:livros/rio/rio", 1);
    for (const char* livro : {"/ler/livros/mar/mar", "/ler/livros/rio/rio"})
        EXPECT_EQ(Cliente().Get(livro)->status, 200) << livro;
}

// A members file with any entry that is not bcrypt stops the server at start, naming the line.
TEST_F(PublicarProcessos, MembrosSemBcryptRecusadosAoIniciar)
{
    QFile f(membros);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("leitor:{PLAIN}quelar\n");
    f.close();
    QProcess web;
    web.start(QStringLiteral(QUELAR_WEB), Opcoes() << "--porta"
                                                   << "0");
    ASSERT_TRUE(web.waitForFinished(20000));
    EXPECT_NE(web.exitCode(), 0);
    const QString erro = QString::fromUtf8(web.readAllStandardError());
    EXPECT_TRUE(erro.contains(QStringLiteral("linha 3"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("bcrypt"))) << erro.toStdString();
}

// Without a members file the server publishes nothing, and says so.
TEST_F(PublicarProcessos, SemMembrosNaoPublica)
{
    ProcessoWeb web;
    web.Inicia({"--biblioteca", biblioteca, "--chave", pasta.filePath(QStringLiteral("chave"))});
    httplib::Client c("127.0.0.1", web.porta);
    auto r = Publica(c, PublicarIlha, Pacote(1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403);
    EXPECT_NE(r->body.find("--membros"), std::string::npos) << r->body;
    EXPECT_EQ(Catalogo(), catalogoInicial);
}

// The link begins with --origem when given, else with what the request says it asked for.
TEST_F(PublicarProcessos, OrigemDoLink)
{
    {
        ProcessoWeb web;
        web.Inicia(Opcoes() << "--origem"
                            << "https://livros.exemplo.org");
        httplib::Client c("127.0.0.1", web.porta);
        auto r = Publica(c, PublicarIlha, Pacote(1));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->get_header_value("Location"), "https://livros.exemplo.org" + Ilha);
    }
    ProcessoWeb web;
    web.Inicia(Opcoes());
    const std::string pacote = Pacote(2).toStdString();
    const struct {
        httplib::Headers cabecalhos;
        std::string link;
    } casos[] = {
        {{{"X-Forwarded-Proto", "https"}, {"Host", "livros.exemplo.org"}}, "https://livros.exemplo.org" + Ilha},
        {{{"Host", "[::1]:8080"}}, "http://[::1]:8080" + Ilha},
    };
    for (const auto& caso : casos) {
        httplib::Client c("127.0.0.1", web.porta);
        httplib::Headers cabecalhos = caso.cabecalhos;
        cabecalhos.insert(*Autorizacao("ana", "senha-ana").begin());
        auto r = c.Put(PublicarIlha, cabecalhos, pacote, "application/zip");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->get_header_value("Location"), caso.link) << r->body;
    }
    for (const char* host : {"livros.exemplo.org/caminho", "a b", "<x>"}) {
        const std::string pedido = std::string("PUT /ler/_publicar/ilha HTTP/1.1\r\nHost: ") + host +
                                   "\r\nAuthorization: " + Autorizacao("ana", "senha-ana").begin()->second +
                                   "\r\nContent-Length: 0\r\n\r\n";
        EXPECT_EQ(StatusCru(web.porta, pedido), 400) << host;
    }
    // An origin that is not one is refused at start.
    QProcess ruim;
    ruim.start(QStringLiteral(QUELAR_WEB), Opcoes() << "--origem"
                                                    << "ftp://x/caminho"
                                                    << "--porta"
                                                    << "0");
    ASSERT_TRUE(ruim.waitForFinished(20000));
    EXPECT_EQ(ruim.exitCode(), 2);
}

// A process killed in the middle of publishing a new version, at each step the test chooses:
// afterwards the old book or the new one whole, never a mix, the catalogue well-formed, and the
// next publishing works and clears what the dead one left.
TEST_F(PublicarProcessos, ProcessoMortoNoMeio)
{
    ProcessoWeb vivo;
    vivo.Inicia(Opcoes());
    httplib::Client c("127.0.0.1", vivo.porta);
    c.set_read_timeout(30, 0);
    ASSERT_EQ(Publica(c, PublicarIlha, Pacote(1))->status, 201);
    int versao = 1;
    for (const char* etapa : {"desempacotado", "trocado"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUELAR_WEB_MORRE_AO_PUBLICAR"), QString::fromLatin1(etapa));
        ProcessoWeb morto;
        morto.Inicia(Opcoes(), env);
        httplib::Client m("127.0.0.1", morto.porta);
        m.set_read_timeout(30, 0);
        EXPECT_FALSE(Publica(m, PublicarIlha, Pacote(versao + 1))) << etapa; // no answer: it died
        ASSERT_TRUE(morto.processo.waitForFinished(20000));
        EXPECT_EQ(morto.processo.exitStatus(), QProcess::CrashExit) << etapa;

        const QByteArray info = Le(livros + QStringLiteral("ilha/ilha.htm"));
        const int vista = info == "<p>versao " + QByteArray::number(versao) + "</p>" ? versao : versao + 1;
        EXPECT_EQ(vista, std::string(etapa) == "trocado" ? versao + 1 : versao) << etapa;
        EXPECT_EQ(info, "<p>versao " + QByteArray::number(vista) + "</p>") << etapa;
        EXPECT_EQ(Le(livros + QStringLiteral("ilha/fig/abertura.bmp")), Abertura(vista % 2 == 0)) << etapa;
        CatalogoBemFormado(Catalogo(), " ilha:livros/ilha/ilha", 1);
        EXPECT_FALSE(Restos().isEmpty()) << etapa;

        versao = vista + 1;
        auto r = Publica(c, PublicarIlha, Pacote(versao));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
        EXPECT_EQ(Le(livros + QStringLiteral("ilha/ilha.htm")), "<p>versao " + QByteArray::number(versao) + "</p>");
        EXPECT_EQ(Restos(), QStringList()) << etapa;
        CatalogoBemFormado(Catalogo(), " ilha:livros/ilha/ilha", 1);
    }
}

// curl's answer: its status, its Location and its body, one a line.
QStringList Curl(const QStringList& args)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{"-s", "-w", "\n%{http_code}\n%{redirect_url}"} + args);
    curl.waitForFinished(30000);
    QStringList linhas = QString::fromUtf8(curl.readAllStandardOutput()).split(u'\n');
    return {linhas.value(linhas.size() - 2), linhas.last(), linhas.mid(0, linhas.size() - 2).join(u'\n')};
}

// Given a certificate and its key, the library speaks HTTPS: a book published over it gets an
// https link, and the club's folder takes the same members.
TEST_F(PublicarProcessos, HttpsComCertificado)
{
    const QString certificado = pasta.filePath(QStringLiteral("cert.pem")), chave = pasta.filePath(QStringLiteral("chave.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", chave, "-out", certificado});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    IniciaScript({"QUELAR_CERTIFICADO=" + certificado, "QUELAR_CHAVE=" + chave});
    const QString https = QStringLiteral("https://127.0.0.1:%1").arg(porta);
    const QString pacote = pasta.filePath(QStringLiteral("ilha.zip"));
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Pacote(1));
    f.close();

    const QStringList publicado = Curl(
        {"--cacert", certificado, "-u", "ana:senha-ana", "-T", pacote, https + "/ler/_publicar/ilha"});
    EXPECT_EQ(publicado[0], "201") << publicado.join(u'|').toStdString();
    EXPECT_EQ(publicado[2], https + "/ler/livros/ilha/ilha");
    EXPECT_EQ(Curl({"--cacert", certificado, "-o", "/dev/null", publicado[2]})[0], "200");
    EXPECT_TRUE(Curl({"--cacert", certificado, https + "/vorpek/avents.txt"})[2].contains("ilha:livros/ilha/ilha"));
    EXPECT_EQ(Curl({"--cacert", certificado, "-u", "rui:senha-rui", "-o", "/dev/null", https + "/club/editor/guerreiros.bmp"})[0],
              "200");
    EXPECT_EQ(Curl({"--cacert", certificado, "-u", "rui:errada", "-o", "/dev/null", https + "/club/editor/guerreiros.bmp"})[0],
              "401");
    // Plain HTTP is not spoken on that port.
    EXPECT_NE(Curl({"-o", "/dev/null", QStringLiteral("http://127.0.0.1:%1/").arg(porta)})[0], "204");
}
