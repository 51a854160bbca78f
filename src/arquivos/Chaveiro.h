// The club's password kept like a password: in the desktop's keyring, not in "vorpek.ini".
// The keyring is behind a small interface, so the moving of the password is plain logic and a
// test can stand in for the keyring; the program's own is in the shell (ChaveiroDoSistema).
#pragma once
#include <QString>

struct Configuracao;

class Chaveiro {
public:
    enum class Resultado {
        Feito,
        SemChaveiro, // no keyring on this desktop (no secret service)
        Falhou,      // a keyring that refused: locked, denied, broken
    };
    struct Leitura {
        Resultado resultado = Resultado::SemChaveiro;
        QString senha; // empty when none is kept
    };
    virtual ~Chaveiro() = default;
    virtual Leitura LeSenha() = 0;
    // Keeps `senha`; an empty one removes what was kept.
    virtual Resultado Grava(const QString& senha) = 0;
    // Why the last call failed, in the keyring's words; empty when it did not.
    virtual QString Erro() const { return {}; }
};

// A desktop without a keyring: the password stays in the settings file, as it always did.
class SemChaveiro : public Chaveiro {
public:
    Leitura LeSenha() override { return {}; }
    Resultado Grava(const QString&) override { return Resultado::SemChaveiro; }
};

// Moves the club's password between the settings file and the keyring.
class GuardaSenha {
public:
    explicit GuardaSenha(Chaveiro& chaveiro) : chaveiro_(chaveiro) {}

    // After the settings file was read into `c`: a password the file lacks (a login without
    // one) is taken from the keyring; one the file holds (an old file, or no keyring) is kept
    // and logs in as before, until ParaOArquivo moves it. Answers a sentence for the status line
    // when the keyring failed to give it; empty otherwise.
    QString Carrega(Configuracao& c);
    // What the settings file is to hold of `c`: its password blanked once the keyring keeps it
    // (moved there at the first save), kept in plain text when there is no keyring. `aviso`
    // gets, once, the sentence that says so.
    Configuracao ParaOArquivo(const Configuracao& c, QString& aviso);

private:
    // The sentence for a failed keyring, the first time only; empty after.
    QString AvisoUmaVez(Chaveiro::Resultado r);

    Chaveiro& chaveiro_;
    bool noChaveiro_ = false; // the keyring holds `guardada_`
    QString guardada_;
    bool avisado_ = false;
};
