/*
 * Parses an htpasswd-style members list in which every entry must be bcrypt, checks passwords
 * against it and keeps it current for concurrent requests. LeMembros goes through the text line by
 * line and refuses the whole file at the first bad line, naming its number. It also keeps the
 * costliest hash for Confere to use when a login is unknown. ArquivoDeMembros compares the file's
 * stat identity on each Atuais call, under a mutex. It reads the file again only when that
 * identity changed or the last change was recent, and keeps the last good list when a new reading
 * is refused.
 */
#include "publicacao/Membros.h"
#include <QDateTime>
#include <QFile>
#include <crypt.h>
#include <cstdio>
#include <sys/stat.h>

namespace {

// A members file is a short list; anything larger is not one.
constexpr qint64 MaxBytesMembros = 1024 * 1024;
// 60 is the 7 characters of "$2y$NN$" plus the 53 that follow.
constexpr qsizetype TamanhoBcrypt = 60;
constexpr qsizetype MaxLogin = 255;

QString NaLinha(int linha, const QString& motivo)
{
    return QStringLiteral("Arquivo de membros, linha %1: %2").arg(linha).arg(motivo);
}

bool AlfabetoBcrypt(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '/';
}

int CustoBcrypt(QByteArrayView h)
{
    // This reads the two digits at offsets 4 and 5, so "$2y$12$..." gives 12. It assumes
    // HashBcrypt already checked those are digits.
    return (h[4] - '0') * 10 + (h[5] - '0');
}

// "$2y$NN$" and 53 characters of bcrypt's alphabet, NN a cost from 04 to 31.
bool HashBcrypt(QByteArrayView h)
{
    if (h.size() != TamanhoBcrypt || h[0] != '$' || h[1] != '2' || h[3] != '$' || h[6] != '$')
        return false;
    if (h[2] != 'y' && h[2] != 'b' && h[2] != 'a')
        return false;
    // The first digit is limited to 0-3 and the range is then checked, so "03" and "39" both fail.
    if (h[4] < '0' || h[4] > '3' || h[5] < '0' || h[5] > '9')
        return false;
    const int custo = CustoBcrypt(h);
    if (custo < 4 || custo > 31)
        return false;
    for (char c : h.sliced(7))
        if (!AlfabetoBcrypt(c))
            return false;
    return true;
}

// What kind of hash a refused entry holds, so the message tells how to mend it.
QString TipoRecusado(QByteArrayView h)
{
    if (h.startsWith("{SHA}"))
        return QStringLiteral("SHA-1 ({SHA})");
    if (h.startsWith("$apr1$") || h.startsWith("$1$"))
        return QStringLiteral("MD5");
    // "$2" is tested before "$" so that a malformed bcrypt is not reported as plain crypt.
    if (h.startsWith("$2"))
        return QStringLiteral("bcrypt malformado");
    if (h.startsWith("$"))
        return QStringLiteral("crypt");
    return QStringLiteral("senha em texto puro ou crypt antigo");
}

bool LoginValido(QByteArrayView login)
{
    if (login.isEmpty() || login.size() > MaxLogin)
        return false;
    for (char c : login)
        if (uchar(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Why one line cannot be an entry; empty when it is one.
QString MotivoDaEntrada(QByteArrayView linha, const Membros& m)
{
    const qsizetype doisPontos = linha.indexOf(':');
    if (doisPontos < 0)
        return QStringLiteral("falta o \":\" entre o login e a senha.");
    const QByteArrayView login = linha.first(doisPontos);
    const QByteArrayView hash = linha.sliced(doisPontos + 1);
    if (!LoginValido(login))
        return QStringLiteral("o login está vazio, é longo demais ou tem caracteres de controle.");
    // Duplicate logins are found against the entries already stored from earlier lines.
    if (m.hashes.count(login.toByteArray()))
        return QStringLiteral("o login aparece mais de uma vez.");
    if (!HashBcrypt(hash))
        return QStringLiteral("a senha está como %1; só bcrypt é aceito (crie-a com htpasswd -B).").arg(TipoRecusado(hash));
    return {};
}

Membros Recusado(const QString& motivo)
{
    Membros m;
    m.recusa = motivo;
    return m;
}

bool Ignorada(QByteArrayView linha)
{
    return linha.trimmed().isEmpty() || linha.startsWith('#');
}

// Equal bytes in a time that does not depend on where they first differ.
bool IguaisEmTempoFixo(QByteArrayView a, QByteArrayView b)
{
    // Only a length difference returns early. Beyond that, the loop always runs over every byte.
    if (a.size() != b.size())
        return false;
    unsigned char dif = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        dif |= uchar(a[i] ^ b[i]);
    return dif == 0;
}

bool SenhaConfere(QByteArrayView senha, const QByteArray& hash)
{
    const auto dados = std::make_unique<crypt_data>();
    const QByteArray s = senha.toByteArray();
    // crypt_r keeps its working state in `dados` and not in shared storage, so checks on different
    // threads do not share state.
    const char* r = crypt_r(s.constData(), hash.constData(), dados.get());
    // A null result from crypt_r counts as a mismatch.
    return r && IguaisEmTempoFixo(QByteArrayView(r, qsizetype(qstrlen(r))), hash);
}

} // namespace

bool Membros::Confere(QByteArrayView login, QByteArrayView senha) const
{
    // An empty list refuses every login.
    if (hashes.empty())
        return false;
    // crypt would read a password with a NUL as shorter than it is.
    const bool senhaInteira = !senha.contains('\0');
    const auto it = hashes.find(login.toByteArray());
    // An unknown login costs as much as the costliest known one, so timing does not tell which exist.
    const QByteArray& hash = it != hashes.end() ? it->second : maisCaro;
    const bool confere = SenhaConfere(senha, hash);
    // The hash is checked before the NUL and unknown-login results are combined, so every attempt
    // pays for one bcrypt run.
    return confere && senhaInteira && it != hashes.end();
}

Membros LeMembros(QByteArrayView texto)
{
    Membros m;
    int numero = 0;
    for (qsizetype inicio = 0; inicio < texto.size();) {
        // A last line with no "\n" still counts as a line and is given its number.
        qsizetype fim = texto.indexOf('\n', inicio);
        if (fim < 0)
            fim = texto.size();
        QByteArrayView linha = texto.sliced(inicio, fim - inicio);
        inicio = fim + 1;
        ++numero;
        // CRLF files read the same as LF files.
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (Ignorada(linha))
            continue;
        const QString motivo = MotivoDaEntrada(linha, m);
        if (!motivo.isEmpty())
            return Recusado(NaLinha(numero, motivo));
        const qsizetype doisPontos = linha.indexOf(':');
        const QByteArrayView hash = linha.sliced(doisPontos + 1);
        m.hashes.emplace(linha.first(doisPontos).toByteArray(), hash.toByteArray());
        // The hash with the highest cost is kept. On equal costs the first one stays.
        if (m.maisCaro.isEmpty() || CustoBcrypt(hash) > CustoBcrypt(m.maisCaro))
            m.maisCaro = hash.toByteArray();
    }
    // A file with only blank and comment lines is refused as having no members.
    if (m.hashes.empty())
        m.recusa = QStringLiteral("O arquivo de membros não tem nenhum membro.");
    return m;
}

Membros LeArquivoDeMembros(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return Recusado(QStringLiteral("Não foi possível ler o arquivo de membros %1: %2").arg(arquivo, f.errorString()));
    if (f.size() > MaxBytesMembros)
        return Recusado(QStringLiteral("O arquivo de membros %1 é grande demais.").arg(arquivo));
    // Reading one byte past the limit lets LeMembros see a file that grew after the size check,
    // which it then parses as it is.
    return LeMembros(f.read(MaxBytesMembros + 1));
}

ArquivoDeMembros::ArquivoDeMembros(QString arquivo) : arquivo_(std::move(arquivo))
{
    Le(IdentidadeAgora());
    // The first reading's reason is kept only when no list was loaded at all.
    if (!membros_)
        recusaInicial_ = recusaDita_;
}

ArquivoDeMembros::Identidade ArquivoDeMembros::IdentidadeAgora() const
{
    struct stat s {};
    if (::stat(QFile::encodeName(arquivo_).constData(), &s) != 0)
        return {};
    const auto ns = [](const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {s.st_dev, s.st_ino, s.st_size, ns(s.st_mtim), ns(s.st_ctim)};
}

void ArquivoDeMembros::Le(const Identidade& agora)
{
    // Two writes within one tick of the file system's clock leave the same times: a file changed
    // that recently is read again at the next check too.
    constexpr int64_t tique = 2'000'000'000;
    // The clock time in nanoseconds minus mtime below 2 s marks the file as recent. The next
    // Atuais then reads it again even if its identity looks unchanged.
    recente_ = QDateTime::currentMSecsSinceEpoch() * 1'000'000 - agora.modificado < tique;
    lida_ = agora;
    Membros lidos = LeArquivoDeMembros(arquivo_);
    if (lidos.recusa.isEmpty()) {
        membros_ = std::make_shared<const Membros>(std::move(lidos));
        recusaDita_.clear();
        return;
    }
    // The same identity giving the same reason again is not reported a second time.
    if (agora == recusada_ && lidos.recusa == recusaDita_)
        return;
    recusada_ = agora;
    recusaDita_ = lidos.recusa;
    // The message goes to stderr only when a previous list exists. On the first reading the reason
    // goes to recusaInicial_ instead.
    if (membros_)
        std::fprintf(stderr, "%s: %s A lista de membros anterior continua valendo.\n", qPrintable(arquivo_),
                     qPrintable(lidos.recusa));
}

std::shared_ptr<const Membros> ArquivoDeMembros::Atuais()
{
    // The stat runs outside the lock. Only the comparison and any new reading are serialized.
    const Identidade agora = IdentidadeAgora();
    std::lock_guard trava(trava_);
    if (recente_ || !(agora == lida_))
        Le(agora);
    return membros_;
}
