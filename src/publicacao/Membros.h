// The club's members: the file `htpasswd -B` writes, one "login:hash" a line, every hash bcrypt.
// The same file can guard the club's folder in nginx, so one list serves both.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sys/types.h>

struct Membros {
    QString recusa;                          // why the file was refused, in Portuguese, naming the line; empty when read
    std::map<QByteArray, QByteArray> hashes; // login -> its bcrypt hash
    QByteArray maisCaro;                     // the hash of the highest cost, which an unknown login is checked against

    // Whether `senha` is the password of `login`.
    bool Confere(QByteArrayView login, QByteArrayView senha) const;
};

// Reads a members file's bytes. Blank lines and lines starting with "#" are skipped, as Apache
// and nginx do; any entry that is not a bcrypt hash ($2y$, $2b$, $2a$) refuses the whole file.
Membros LeMembros(QByteArrayView texto);
// The same from a file, refused when it cannot be read or is very large.
Membros LeArquivoDeMembros(const QString& arquivo);

// A members file read again when it changes, for requests on any thread: each check looks at
// the file's identity (a `stat`) and reads it only when that changed. A file that becomes
// unreadable or refused keeps the last good list, and says why on stderr once.
class ArquivoDeMembros {
public:
    // Reads `arquivo` now.
    explicit ArquivoDeMembros(QString arquivo);
    // Why the first reading refused the file; empty when it was read.
    const QString& Recusa() const { return recusaInicial_; }
    // The list as the file holds it now, or the last good one.
    std::shared_ptr<const Membros> Atuais();

private:
    struct Identidade {
        dev_t dispositivo = 0;
        ino_t inode = 0;
        off_t bytes = -1;
        int64_t modificado = 0, mudado = 0; // nanoseconds
        bool operator==(const Identidade&) const = default;
    };
    Identidade IdentidadeAgora() const;
    void Le(const Identidade& agora);

    const QString arquivo_;
    QString recusaInicial_;
    std::mutex trava_;
    std::shared_ptr<const Membros> membros_;
    Identidade lida_, recusada_;
    bool recente_ = false; // read within the file system clock's tick of its last change
    QString recusaDita_;
};
