// Writing a book package with libzip, in memory.
#include "publicacao/EscritorPacote.h"
#include "arquivos/PastaJogo.h"
#include "publicacao/Zip.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace {

// The same level serves both the ratio estimate in Guarda and the real compression, so the
// estimate matches what gets written.
constexpr zip_uint32_t NivelDeflate = 6;

// One package entry; with an empty caminho, its bytes are already given rather than read from
// disk.
struct ArquivoDoLivro {
    int linha = 0;   // the first line naming it
    QString caminho; // where it is read from
    QByteArray bytes;
};

class Empacotador {
public:
    // The collaborators are held by reference, so an Empacotador must not outlive its arguments;
    // EmpacotaLivro uses it only within the call. pastaReal_ ends in "/" so that "/livros2/x" does
    // not pass as inside "/livros".
    Empacotador(TextoLivro& texto, const QString& arquivoLivro, const LimitesPacote& limites,
                const std::optional<QByteArray>& bytesDoTexto, const std::optional<DadosPublicacao>& dados)
        : texto_(texto), bytesDoTexto_(bytesDoTexto), dados_(dados), info_(arquivoLivro), pasta_(info_.absolutePath() + u'/'),
          pastaReal_(QFileInfo(info_.absolutePath()).canonicalFilePath() + u'/'), limites_(limites)
    {
    }

    // Collecting runs first: the text, then the files the checker names, then the fixed folder
    // files. Files are read and zipped only when no error has appeared by then.
    PacoteEscrito Faz()
    {
        const Verificacao v = VerificaLivro(texto_, pasta_);
        p_.problemas = v.problemas;
        JuntaTexto();
        for (const ArquivoNomeado& a : v.arquivos)
            JuntaNomeado(a);
        JuntaDaPasta();
        if (!TemErro() && LeArquivos())
            Zipa();
        // A stable sort orders problems by line while keeping the order they were found in within
        // the same line.
        std::stable_sort(p_.problemas.begin(), p_.problemas.end(),
                         [](const Problema& a, const Problema& b) { return a.linha < b.linha; });
        // Any error, the checker's included, leaves the package without bytes, which is what
        // callers test for refusal.
        if (TemErro())
            p_.bytes.clear();
        return std::move(p_);
    }

private:
    bool TemErro() const
    {
        return std::any_of(p_.problemas.begin(), p_.problemas.end(), [](const Problema& p) { return p.erro; });
    }

    void Erro(int linha, const QString& mensagem) { p_.problemas.append({linha, true, mensagem}); }

    // The checker's warning made an error: a file the package cannot carry.
    void Agrava(int linha, const QString& mensagem)
    {
        // A matching warning is promoted in place, so the same problem is not listed twice.
        for (Problema& p : p_.problemas)
            if (p.linha == linha && p.mensagem == mensagem) {
                p.erro = true;
                return;
            }
        Erro(linha, mensagem);
    }

    void JuntaTexto()
    {
        if (const QString motivo = MotivoDoLivro(info_.fileName()); !motivo.isEmpty())
            return Erro(0, motivo);
        // Given bytes are stored with an empty caminho, so LeArquivos uses them as they are
        // instead of reading the file.
        if (bytesDoTexto_)
            arquivos_[info_.fileName()] = {0, QString(), *bytesDoTexto_};
        else
            Junta(info_.fileName(), 0);
        // The data entry is added only when fields were given; without them the package holds no
        // such entry.
        if (dados_)
            arquivos_[ArquivoDosDados(LivroDoTexto(info_.fileName()))] = {0, QString(), DadosEmJson(*dados_)};
    }

    void JuntaNomeado(const ArquivoNomeado& a)
    {
        if (const QString motivo = MotivoDoNome(a.nome); !motivo.isEmpty())
            return Erro(a.linha, motivo);
        if (!a.existe)
            return Agrava(a.linha, FaltaArquivo(a));
        if (TextoDeLivro(a.nome))
            return Erro(a.linha, QStringLiteral("\"%1\" seria um segundo texto de livro no pacote").arg(NomeNaMensagem(a.nome)));
        Junta(a.nome, a.linha);
    }

    // The info page and the pictures the game reads from the folder without a tag.
    void JuntaDaPasta()
    {
        // These are added only when present as regular files; when they are absent, nothing is
        // reported.
        const QString info = LivroDoTexto(info_.fileName()) + QStringLiteral(".htm");
        for (const QString& nome : QStringList{info} + FigurasDaPasta)
            if (QFileInfo(pasta_ + nome).isFile())
                Junta(nome, 0);
    }

    void Junta(const QString& nome, int linha)
    {
        // The first registration wins, so an entry keeps the first line that named it, and the
        // text or data entries set earlier are never replaced.
        if (arquivos_.count(nome))
            return;
        // A link in the author's folder may lead anywhere: only what lies inside it travels.
        const QString real = QFileInfo(pasta_ + nome).canonicalFilePath();
        if (!real.startsWith(pastaReal_))
            return Erro(linha, QStringLiteral("\"%1\" leva para fora da pasta do livro").arg(NomeNaMensagem(nome)));
        arquivos_[nome] = {linha, real, {}};
    }

    bool LeArquivos()
    {
        // The count is checked before reading anything.
        if (qsizetype(arquivos_.size()) > limites_.arquivos) {
            Erro(0, limites_.PassaDosArquivos());
            return false;
        }
        qint64 total = 0;
        for (auto& [nome, a] : arquivos_) {
            const bool dado = a.caminho.isEmpty(); // the text given, not read
            QFile f(a.caminho);
            if (!dado && !f.open(QIODevice::ReadOnly)) {
                Erro(a.linha, QStringLiteral("não consegui ler \"%1\"").arg(NomeNaMensagem(nome)));
                // A failed read is recorded and the loop continues, so every unreadable file is
                // reported together.
                continue;
            }
            // Each read asks for at most the remaining budget plus one byte. With desempacotado
            // 100 and total 90, at most 11 bytes are read; 11 would make 101 and trip the limit
            // without reading a huge file whole.
            if (!dado)
                a.bytes = f.read(limites_.desempacotado - total + 1);
            total += a.bytes.size();
            if (total > limites_.desempacotado) {
                Erro(0, limites_.PassaDoDesempacotado());
                return false;
            }
        }
        return !TemErro();
    }

    // Deflated past half the ratio, a file is stored as it is, so no package of ours reads as
    // a bomb, one file or all of them together.
    bool Guarda(const QByteArray& bytes) const
    {
        // A file is stored when its deflated size times razao/2 is below its real size. With razao
        // 100, 1000 bytes deflating to 10 give 500 < 1000, so it is stored.
        return qint64(qCompress(bytes, NivelDeflate).size()) * (limites_.razao / 2) < bytes.size();
    }

    bool Adiciona(zip_t* zip, const QString& nome, const QByteArray& bytes) const
    {
        // With freep 0 the source only points at bytes, which must live until zip_close; the
        // entries in arquivos_ keep them alive.
        zip_source_t* fonte = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!fonte)
            return false;
        const zip_int64_t i = zip_file_add(zip, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            // A failed add leaves the source with the caller, so it is freed here.
            zip_source_free(fonte);
            return false;
        }
        const zip_uint64_t indice = zip_uint64_t(i);
        const bool guarda = Guarda(bytes);
        // True only when compression, time and attributes are all set; every entry gets the same
        // time and attributes, whatever the file's own.
        return zip_set_file_compression(zip, indice, guarda ? ZIP_CM_STORE : ZIP_CM_DEFLATE, guarda ? 0 : NivelDeflate) == 0 &&
               zip_file_set_dostime(zip, indice, HoraFixa, DataFixa, 0) == 0 &&
               zip_file_set_external_attributes(zip, indice, 0, ZIP_OPSYS_UNIX, AtributosFixos) == 0;
    }

    void Zipa()
    {
        zip_error_t erro;
        zip_error_init(&erro);
        FonteZip destino(zip_source_buffer_create(nullptr, 0, 0, &erro));
        Zip zip(destino ? zip_open_from_source(destino.get(), ZIP_TRUNCATE, &erro) : nullptr);
        zip_error_fini(&erro);
        if (zip) {
            // zip_close would free the source it was opened on; the extra reference keeps the
            // buffer readable afterward.
            zip_source_keep(destino.get()); // read back after the archive lets it go
            const bool juntou = std::all_of(arquivos_.begin(), arquivos_.end(),
                                            [&](const auto& a) { return Adiciona(zip.get(), a.first, a.second.bytes); });
            if (juntou && zip_close(zip.get()) == 0) {
                // A successful zip_close has already freed the archive, so the handle is released
                // rather than closed again.
                zip.release();
                p_.bytes = BytesDaFonte(destino.get());
            }
        }
        // Any failure along the way leaves the bytes empty, which is reported here as one general
        // error.
        if (p_.bytes.isEmpty())
            Erro(0, QStringLiteral("não consegui montar o pacote"));
        else if (p_.bytes.size() > limites_.bytes)
            Erro(0, limites_.PassaDosBytes());
    }

    TextoLivro& texto_;
    const std::optional<QByteArray>& bytesDoTexto_;
    const std::optional<DadosPublicacao>& dados_;
    const QFileInfo info_;
    const QString pasta_, pastaReal_;
    const LimitesPacote& limites_;
    // std::map keeps the names sorted, so the same files are written in the same order every time.
    std::map<QString, ArquivoDoLivro> arquivos_; // by name, the order they are written in
    PacoteEscrito p_;
};

} // namespace

PacoteEscrito EmpacotaLivro(TextoLivro& texto, const QString& arquivoLivro, const LimitesPacote& limites,
                            const std::optional<QByteArray>& bytesDoTexto, const std::optional<DadosPublicacao>& dados)
{
    return Empacotador(texto, arquivoLivro, limites, bytesDoTexto, dados).Faz();
}
