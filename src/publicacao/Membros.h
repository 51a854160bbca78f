// The club's members: the file `htpasswd -B` writes, one "login:hash" a line, every hash bcrypt.
// The same file can guard the club's folder in nginx, so one list serves both.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <map>

struct Membros {
    QString recusa; // why the file was refused, in Portuguese, naming the line; empty when read
    std::map<QByteArray, QByteArray> hashes; // login -> its bcrypt hash

    // Whether `senha` is the password of `login`.
    bool Confere(QByteArrayView login, QByteArrayView senha) const;
};

// Reads a members file's bytes. Blank lines and lines starting with "#" are skipped, as Apache
// and nginx do; any entry that is not a bcrypt hash ($2y$, $2b$, $2a$) refuses the whole file.
Membros LeMembros(QByteArrayView texto);
// The same from a file, refused when it cannot be read or is very large.
Membros LeArquivoDeMembros(const QString& arquivo);
