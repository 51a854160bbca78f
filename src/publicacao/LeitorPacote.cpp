// Reading a book package: the central directory is checked whole before a byte is inflated,
// and the inflated bytes are counted against the bounds as they come.
#include "publicacao/LeitorPacote.h"
#include "biblioteca/Biblioteca.h"
#include "publicacao/Zip.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <sys/stat.h>

namespace {

// Inflation reads at most 64 KiB at a time, so each bound is checked again after no more than 64
// KiB of new bytes, before those bytes are written.
constexpr qint64 Pedaco = 64 * 1024;
// Each entry is capped at 2^60 and the running total is capped again after each addition, so one
// more addition stays below 2^61, well inside qint64.
constexpr qint64 Teto = qint64(1) << 60; // declared sizes are cut here, so sums cannot overflow
// This caps both the random name tries for the hidden folder and the NOME, NOME2, ... search. When
// the tries run out, the caller gets a Gravacao refusal.
constexpr int TentativasDeNome = 1000;

// This is used when an entry cannot be stat-ed, opened or read, or inflates to a size other than
// the declared one. It does not go through Limite, so the refusal stays Conteudo.
QString Danificado(const QString& nome)
{
    return QStringLiteral("\"%1\" está danificado no pacote").arg(NomeNaMensagem(nome));
}

// Where a package's files go as they inflate.
class Destino {
public:
    // Call order: Pasta for each folder entry, and for each file Abre, then any number of Escreve,
    // then Fecha. A false from any of them becomes a Gravacao refusal through NaoGravou.
    virtual ~Destino() = default;
    virtual bool Pasta(const QString& nome) = 0;
    virtual bool Abre(const QString& nome) = 0;
    virtual bool Escreve(QByteArrayView bytes) = 0;
    virtual bool Fecha() = 0;
};

// Each file becomes one ArquivoDoPacote appended to the caller's vector. Folder entries leave no
// record.
class NaMemoria : public Destino {
public:
    explicit NaMemoria(std::vector<ArquivoDoPacote>& arquivos) : arquivos_(arquivos) {}
    bool Pasta(const QString&) override { return true; }
    bool Abre(const QString& nome) override
    {
        arquivos_.push_back({nome, {}});
        return true;
    }
    bool Escreve(QByteArrayView bytes) override
    {
        // This appends to the file opened last, so it relies on Abre coming first, as Infla
        // ensures.
        arquivos_.back().bytes += bytes;
        return true;
    }
    bool Fecha() override { return true; }

private:
    std::vector<ArquivoDoPacote>& arquivos_;
};

// Names were checked before: each stays inside `raiz`, and no link is ever made there.
class NaPasta : public Destino {
public:
    explicit NaPasta(const QString& raiz) : raiz_(raiz) {}
    bool Pasta(const QString& nome) override { return raiz_.mkpath(nome); }
    bool Abre(const QString& nome) override
    {
        // A file's parent folders are made here even when the zip has no entry for them, so entry
        // order does not matter.
        if (!raiz_.mkpath(QFileInfo(nome).path()))
            return false;
        arquivo_.setFileName(raiz_.filePath(nome));
        // NewOnly makes the open fail if the file already exists. The names are unique by
        // VerificaNomes, so nothing is overwritten.
        return arquivo_.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    // A short write counts as a failure.
    bool Escreve(QByteArrayView bytes) override { return arquivo_.write(bytes.data(), bytes.size()) == bytes.size(); }
    bool Fecha() override
    {
        // Flushing first lets a failed buffered write show up here and not be lost on close.
        const bool gravou = arquivo_.flush();
        arquivo_.close();
        return gravou && arquivo_.error() == QFileDevice::NoError;
    }

private:
    QDir raiz_;
    QFile arquivo_;
};

struct Entrada {
    zip_uint64_t indice = 0;
    QString nome; // without a folder's closing "/"
    bool pasta = false;
    qint64 tamanho = 0;    // as declared
    qint64 comprimido = 0; // as declared, never more than the package
};

// This checks and unpacks one package. Desempacota relies on entradas_, texto_ and comprimidos_,
// which only a successful Verifica fills. pacote_ and limites_ are a view and a reference, so the
// bytes and bounds must outlive this object.
class Leitura {
public:
    Leitura(QByteArrayView pacote, const LimitesPacote& limites) : pacote_(pacote), limites_(limites) {}

    // Every name, kind and declared size, before anything is unpacked.
    QString Verifica()
    {
        // An oversized package is refused before libzip ever opens it.
        if (pacote_.size() > limites_.bytes)
            return Limite(limites_.PassaDosBytes());
        if (QString motivo = Abre(); !motivo.isEmpty())
            return motivo;
        if (QString motivo = Lista(); !motivo.isEmpty())
            return motivo;
        if (QString motivo = VerificaNomes(); !motivo.isEmpty())
            return motivo;
        return VerificaTamanhos();
    }

    // After `Verifica`: every entry inflated into `destino`, counted as it comes.
    QString Desempacota(Destino& destino)
    {
        // Entries are processed in central directory order. A folder entry that comes after files
        // inside it is harmless, since Abre already made the parents.
        for (const Entrada& e : entradas_) {
            if (e.pasta) {
                if (!destino.Pasta(e.nome))
                    return NaoGravou(e.nome);
            } else if (QString motivo = Infla(e, destino); !motivo.isEmpty()) {
                return motivo;
            }
        }
        return {};
    }

    const QString& Livro() const { return livro_; }
    const QString& Texto() const { return texto_; }
    // The kind of the last refusal, once `Verifica` or `Desempacota` gave one.
    TipoDeRecusa Tipo(const QString& recusa) const { return recusa.isEmpty() ? TipoDeRecusa::Nenhuma : tipo_; }

private:
    QString Abre()
    {
        zip_error_t erro;
        zip_error_init(&erro);
        // A freep of 0 means the source does not free the bytes, so pacote_ must stay alive for as
        // long as zip_ does.
        FonteZip fonte(zip_source_buffer_create(pacote_.data(), zip_uint64_t(pacote_.size()), 0, &erro));
        if (fonte)
            // No ZIP_CHECKCONS: it refuses zips streamed with data descriptors, and every name
            // read comes from the central directory and every byte is counted anyway.
            zip_.reset(zip_open_from_source(fonte.get(), ZIP_RDONLY, &erro));
        zip_error_fini(&erro);
        if (!zip_)
            return QStringLiteral("o pacote não é um arquivo zip que se possa ler");
        // On failure `fonte` still owns the source and frees it when it goes out of scope.
        fonte.release(); // the archive holds it now
        return {};
    }

    QString Lista()
    {
        const zip_int64_t n = zip_get_num_entries(zip_.get(), 0);
        // The entry count is bounded before a single entry is stat-ed.
        if (n > limites_.arquivos)
            return Limite(limites_.PassaDosArquivos());
        for (zip_int64_t i = 0; i < n; ++i) {
            Entrada e;
            if (QString motivo = LeEntrada(zip_uint64_t(i), e); !motivo.isEmpty())
                return motivo;
            entradas_.push_back(std::move(e));
        }
        return {};
    }

    QString LeEntrada(zip_uint64_t i, Entrada& e)
    {
        zip_stat_t st;
        // A record that has no name is treated as damage to the whole package.
        if (zip_stat_index(zip_.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return QStringLiteral("o pacote está danificado");
        e.indice = i;
        e.nome = QString::fromUtf8(st.name);
        // A trailing "/" marks a folder: "img/" becomes the folder entry "img".
        e.pasta = e.nome.endsWith(u'/');
        if (e.pasta)
            e.nome.chop(1);
        if (QString motivo = MotivoDoNome(e.nome); !motivo.isEmpty())
            return motivo;
        if (QString motivo = MotivoDoTipo(e); !motivo.isEmpty())
            return motivo;
        const QString citado = NomeNaMensagem(e.nome);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return QStringLiteral("\"%1\" está cifrado").arg(citado);
        if (!e.pasta && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            return QStringLiteral("\"%1\" usa uma compressão que o Quelar não lê").arg(citado);
        e.tamanho = qint64(std::min<zip_uint64_t>(st.size, Teto));
        // A compressed size claimed larger than the package is cut down to the package size. For
        // example, 10 GB claimed in a 1 MB package counts as 1 MB, so a false claim cannot loosen
        // the ratio checks.
        e.comprimido = qint64(std::min<zip_uint64_t>(st.comp_size, zip_uint64_t(pacote_.size())));
        return {};
    }

    // Links and devices: the type a Unix zipper keeps in the external attributes' top bits.
    QString MotivoDoTipo(const Entrada& e)
    {
        zip_uint8_t sistema = 0;
        zip_uint32_t atributos = 0;
        if (zip_file_get_external_attributes(zip_.get(), e.indice, 0, &sistema, &atributos) != 0)
            return Danificado(e.nome);
        // Only Unix and macOS zippers store a file type here. Entries from other systems pass on
        // their name alone.
        if (sistema != ZIP_OPSYS_UNIX && sistema != ZIP_OPSYS_OS_X)
            return {};
        // The Unix mode sits in the top 16 bits. For example, 0xA1FF0000 >> 16 gives 0xA1FF, and
        // 0xA1FF & S_IFMT gives S_IFLNK.
        const zip_uint32_t tipo = (atributos >> 16) & S_IFMT;
        const QString citado = NomeNaMensagem(e.nome);
        if (tipo == S_IFLNK)
            return QStringLiteral("\"%1\" é um link simbólico").arg(citado);
        // A type of 0 (no mode stored) is accepted. A directory type is accepted only on a name
        // that ends in "/".
        if (tipo != 0 && tipo != S_IFREG && !(tipo == S_IFDIR && e.pasta))
            return QStringLiteral("\"%1\" não é um arquivo comum nem uma pasta").arg(citado);
        return {};
    }

    // Each name once, none both a file and a folder, and one book text at the top.
    QString VerificaNomes()
    {
        QSet<QString> nomes, arquivos, pastas; // pastas: every folder, named or implied
        QStringList textos;
        for (const Entrada& e : entradas_) {
            if (nomes.contains(e.nome))
                return QStringLiteral("o nome \"%1\" aparece duas vezes").arg(NomeNaMensagem(e.nome));
            nomes.insert(e.nome);
            (e.pasta ? pastas : arquivos).insert(e.nome);
            // Every prefix before a "/" counts as a folder. "img/a/b.png" adds "img" and "img/a",
            // so a file entry named "img" is caught below.
            for (qsizetype barra = e.nome.indexOf(u'/'); barra >= 0; barra = e.nome.indexOf(u'/', barra + 1))
                pastas.insert(e.nome.left(barra));
            if (!e.pasta && TextoDeLivro(e.nome))
                textos << e.nome;
        }
        // This runs after the loop, so a clash is found whichever of the two entries comes first.
        for (const QString& nome : arquivos)
            if (pastas.contains(nome))
                return QStringLiteral("\"%1\" é um arquivo e uma pasta ao mesmo tempo").arg(NomeNaMensagem(nome));
        if (textos.isEmpty())
            return QStringLiteral("o pacote não tem o texto de um livro (NOME.txt, fora de pastas)");
        if (textos.size() > 1)
            return QStringLiteral("o pacote tem mais de um texto de livro: \"%1\" e \"%2\"")
                .arg(NomeNaMensagem(textos[0]), NomeNaMensagem(textos[1]));
        if (QString motivo = MotivoDoLivro(textos[0]); !motivo.isEmpty())
            return motivo;
        // texto_ and livro_ are set only when every name check has passed.
        texto_ = textos[0];
        livro_ = LivroDoTexto(texto_);
        return {};
    }

    // What the zip declares; the bytes themselves are counted again as they inflate.
    QString VerificaTamanhos()
    {
        qint64 total = 0;
        comprimidos_ = 0;
        for (const Entrada& e : entradas_) {
            if (e.pasta)
                continue;
            // Each file's declared ratio is checked on its own before the totals.
            if (!limites_.DentroDaRazao(e.tamanho, e.comprimido))
                return Bomba(e.nome);
            if (e.nome == texto_ && e.tamanho > limites_.texto)
                return Limite(limites_.PassaDoTexto());
            total = std::min(total + e.tamanho, Teto);
            // comprimidos_ is capped at the package size, like each entry. Infla uses it again for
            // the ratio of the bytes really inflated.
            comprimidos_ = std::min<qint64>(comprimidos_ + e.comprimido, pacote_.size());
        }
        if (total > limites_.desempacotado)
            return Limite(limites_.PassaDoDesempacotado());
        if (!limites_.DentroDaRazao(total, comprimidos_))
            return Bomba();
        return {};
    }

    QString Infla(const Entrada& e, Destino& destino)
    {
        ArquivoZip arquivo(zip_fopen_index(zip_.get(), e.indice, 0));
        if (!arquivo)
            return Danificado(e.nome);
        if (!destino.Abre(e.nome))
            return NaoGravou(e.nome);
        // One buffer is reused for every read of this entry.
        QByteArray pedaco(Pedaco, Qt::Uninitialized);
        qint64 lidos = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(arquivo.get(), pedaco.data(), zip_uint64_t(pedaco.size()));
            if (n < 0)
                return Danificado(e.nome);
            if (n == 0)
                break;
            // lidos counts this file and total_ counts the whole package. Bounds hold on bytes
            // really inflated, whatever sizes were declared.
            lidos += n;
            total_ += n;
            // Every bound is checked before Escreve, so a chunk that crosses one is never written.
            if (!limites_.DentroDaRazao(lidos, e.comprimido))
                return Bomba(e.nome);
            if (total_ > limites_.desempacotado)
                return Limite(limites_.PassaDoDesempacotado());
            if (e.nome == texto_ && lidos > limites_.texto)
                return Limite(limites_.PassaDoTexto());
            if (!limites_.DentroDaRazao(total_, comprimidos_))
                return Bomba();
            if (!destino.Escreve(QByteArrayView(pedaco.constData(), n)))
                return NaoGravou(e.nome);
        }
        // A file that inflates to any length other than the declared one is refused as damaged.
        if (lidos != e.tamanho)
            return Danificado(e.nome);
        return destino.Fecha() ? QString() : NaoGravou(e.nome);
    }

    QString Bomba(const QString& nome = {})
    {
        // The default argument is a null QString, and then the message names the package as a
        // whole.
        const QString quem = nome.isNull() ? QStringLiteral("o pacote") : u'"' + NomeNaMensagem(nome) + u'"';
        return Limite(
            QStringLiteral("%1 cresce mais de %2 vezes ao desempacotar: parece uma bomba zip").arg(quem).arg(limites_.razao));
    }

    QString Limite(const QString& motivo)
    {
        tipo_ = TipoDeRecusa::Limite;
        return motivo;
    }

    QString NaoGravou(const QString& nome)
    {
        tipo_ = TipoDeRecusa::Gravacao;
        return QStringLiteral("não consegui gravar \"%1\" na pasta do livro").arg(NomeNaMensagem(nome));
    }

    QByteArrayView pacote_;
    const LimitesPacote& limites_;
    Zip zip_;
    std::vector<Entrada> entradas_;
    QString texto_, livro_;
    qint64 comprimidos_ = 0;                     // every file's compressed bytes
    qint64 total_ = 0;                           // bytes inflated so far
    TipoDeRecusa tipo_ = TipoDeRecusa::Conteudo; // of a refusal, unless it says otherwise
};

// A hidden folder of our own beside the books, removed with all it holds unless kept.
class PastaTemporaria {
public:
    // The name is 8 zero-padded lowercase hex digits after ".desempacotando-". mkdir fails when
    // the name already exists, so a folder that is already there is never taken over.
    explicit PastaTemporaria(const QDir& dir)
    {
        for (int i = 0; i < TentativasDeNome && caminho_.isEmpty(); ++i) {
            const QString nome =
                QStringLiteral(".desempacotando-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            if (dir.mkdir(nome))
                caminho_ = dir.filePath(nome);
        }
    }
    ~PastaTemporaria()
    {
        // caminho_ is empty when no folder was made or when PoeNoLugar kept it, and in either case
        // nothing is removed.
        if (!caminho_.isEmpty())
            QDir(caminho_).removeRecursively();
    }
    const QString& Caminho() const { return caminho_; }
    // Gives it the first free name of NOME, NOME2, NOME3...; that folder is then kept.
    QString PoeNoLugar(const QDir& dir, const QString& livro)
    {
        for (int n = 1; n <= TentativasDeNome; ++n) {
            // The first try has no suffix, then "2", "3": "livro", "livro2", "livro3".
            const QString nome = n == 1 ? livro : livro + QString::number(n);
            const QString alvo = dir.filePath(nome);
            const QFileInfo existe(alvo);
            // isSymLink is checked apart because QFileInfo::exists follows links and reports a
            // dangling link as absent.
            if (NomeDoPrograma(nome) || existe.exists() || existe.isSymLink())
                continue;
            // Qt renames without replacing what may have appeared there meanwhile.
            if (QDir().rename(caminho_, alvo)) {
                // Clearing the path stops the destructor from removing the folder that now holds
                // the book.
                caminho_.clear();
                return alvo;
            }
        }
        return {};
    }

private:
    QString caminho_;
};

LivroDesempacotado Recusa(const QString& motivo, TipoDeRecusa tipo)
{
    return {motivo, tipo, {}, {}};
}

} // namespace

PacoteLido LePacote(QByteArrayView pacote, const LimitesPacote& limites)
{
    // Files inflate straight into lido.arquivos. On any refusal that vector is cleared, so the
    // caller never gets part of a package.
    PacoteLido lido;
    Leitura leitura(pacote, limites);
    NaMemoria destino(lido.arquivos);
    lido.recusa = leitura.Verifica();
    if (lido.recusa.isEmpty())
        lido.recusa = leitura.Desempacota(destino);
    lido.tipo = leitura.Tipo(lido.recusa);
    if (lido.recusa.isEmpty())
        lido.livro = leitura.Livro();
    else
        lido.arquivos.clear();
    return lido;
}

LivroDesempacotado DesempacotaLivro(QByteArrayView pacote, const QString& dirLivros, const LimitesPacote& limites)
{
    // Verifica runs before any folder is made, so a refused package touches nothing in
    // `dirLivros`.
    Leitura leitura(pacote, limites);
    if (QString motivo = leitura.Verifica(); !motivo.isEmpty())
        return Recusa(motivo, leitura.Tipo(motivo));
    const QDir dir(dirLivros);
    // On every early return below, the destructor removes this folder and whatever was written in
    // it.
    PastaTemporaria temporaria(dir);
    if (temporaria.Caminho().isEmpty())
        return Recusa(QStringLiteral("não consegui criar uma pasta em \"%1\"").arg(dirLivros), TipoDeRecusa::Gravacao);
    NaPasta destino(temporaria.Caminho());
    if (QString motivo = leitura.Desempacota(destino); !motivo.isEmpty())
        return Recusa(motivo, leitura.Tipo(motivo));
    const QString pasta = temporaria.PoeNoLugar(dir, leitura.Livro());
    if (pasta.isEmpty())
        return Recusa(QStringLiteral("não consegui dar nome à pasta do livro em \"%1\"").arg(dirLivros), TipoDeRecusa::Gravacao);
    // `pasta` is the path PoeNoLugar returned. The text's path is that folder plus the book text's
    // name from the package.
    return {{}, TipoDeRecusa::Nenhuma, pasta + u'/', pasta + u'/' + leitura.Texto()};
}

LivroDesempacotado DesempacotaArquivo(const QString& arquivoPacote, const QString& dirLivros, const LimitesPacote& limites)
{
    // The size is checked before the file is opened or read.
    if (QFileInfo(arquivoPacote).size() > limites.bytes)
        return Recusa(limites.PassaDosBytes(), TipoDeRecusa::Limite);
    QFile arquivo(arquivoPacote);
    if (!arquivo.open(QIODevice::ReadOnly))
        return Recusa(QStringLiteral("não consegui ler o pacote \"%1\"").arg(arquivoPacote), TipoDeRecusa::Gravacao);
    // One byte past the bound tells a file that grew since it was measured.
    const QByteArray bytes = arquivo.read(limites.bytes + 1);
    // A file that grew since it was measured reaches Verifica with bounds+1 bytes and is refused
    // there for size.
    return DesempacotaLivro(bytes, dirLivros, limites);
}
