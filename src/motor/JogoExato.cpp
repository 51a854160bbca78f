// A named game's exact state: the game's fields, its pictures, the in-page browser's address and
// the draws, in a file beside its saved game, read whole and checked before any of it is put back.
#include "motor/CamposDoJogo.h"
#include "motor/FormatoJogoSalvo.h"
#include "motor/MundoGravador.h"
#include <QCryptographicHash>
#include <QTextDocument>
#include <utility>
#include <vector>

namespace {

const QByteArray Assinatura = QByteArrayLiteral("Quelar: estado exato de um jogo salvo");
// Bumped whenever the list of fields changes meaning: an older state is never misread, and its
// game opens as REC opens one.
constexpr qint64 VersaoExato = 2;

QByteArray Resumo(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray ImpressaoDoTexto(const TextoLivro& texto)
{
    return Resumo(texto.documento()->toPlainText().toUtf8());
}

// The world's part of the state.
struct DoMundo {
    uint32_t semente = 0;
    uint64_t lugar = 0;
    QString endereco; // the in-page browser's
};

} // namespace

// The game's pictures, the screen as painted (the desktop keeps no strokes).
template <typename F, typename J>
void FigurasExatas(F& f, J& j)
{
    for (auto* figura : {&j.telao_.imagem, &j.buf_.imagem, &j.aber_.imagem, &j.painel_, &j.foto_, &j.dadoAt_, &j.dadoDf_,
                         &j.matDadAt_, &j.matDadDf_, &j.galeria_})
        f.Figura(*figura);
}

namespace {

// The game's fields, then its pictures, then the world's part.
template <typename F, typename J, typename M>
void Campos(F& f, J& j, M& m)
{
    CamposDoJogo(f, j, VersaoDosCampos);
    FigurasExatas(f, j);
    f.Todos(m.semente, m.lugar, m.endereco);
}

// Numbers the engine indexes with, or draws again, stay in range whatever the bytes said.
bool Cabe(const Jogo& j, const DoMundo& m)
{
    const EstadoJogo& e = j.estado();
    return e.PersAtual >= 1 && e.PersAtual <= 8 && e.FaceAt <= FaceDefende && e.FaceDf <= FaceDefende &&
           int(j.aba()) >= int(Aba::Abertura) && int(j.aba()) <= int(Aba::Workshop) && m.lugar <= SorteiosMaximosExatos &&
           !j.telao().imagem.isNull();
}

// Walks a game's list twice: over the game read, noting where each field is, then over the game
// to put it in, swapping each field with the one noted. The list's order is the same both times,
// so the n-th field is of the same type; the pictures are decoded once, not once to check and
// once again to put back.
class FitaDeTroca {
public:
    template <typename T>
    void operator()(T& v)
    {
        if (!poe_)
            campos_.push_back(&v);
        else
            std::swap(v, *static_cast<T*>(campos_[proximo_++]));
    }
    template <typename... T>
    void Todos(T&... v)
    {
        ((*this)(v), ...);
    }
    void Figura(QImage& figura) { (*this)(figura); }
    // From now on the walk puts the noted fields in.
    void Poe() { poe_ = true; }

private:
    std::vector<void*> campos_;
    size_t proximo_ = 0;
    bool poe_ = false;
};

} // namespace

QByteArray Jogo::CamposExatos() const
{
    DoMundo m{mundo_.SementeDosSorteios(), mundo_.LugarDosSorteios(), navegado_};
    QByteArray campos;
    FitaEscrita f(&campos);
    Campos(f, *this, m);
    return campos;
}

bool Jogo::RepoeCamposExatos(const QByteArray& campos)
{
    // Read first into a game of its own, so bytes that do not read leave this one as it was.
    MundoGravador calado;
    Jogo lido(texto_, calado);
    DoMundo m;
    QByteArray copia = campos;
    FitaLeitura f(&copia);
    Campos(f, lido, m);
    if (!f.Ok() || !f.NoFim() || !Cabe(lido, m))
        return false;
    // The title line is not the game's: the library and the folders write their messages there.
    const Rotulo titulo = vista_.Titulo;
    FitaDeTroca troca;
    Campos(troca, lido, m);
    troca.Poe();
    DoMundo posto;
    Campos(troca, *this, posto);
    vista_.Titulo = titulo;
    PoeTela(telao_.imagem);
    historico_.Esquece();
    // The browser shows what it showed; nothing is played, and the draws go on as they would have.
    if (vista_.TopoWeb == 0 && posto.endereco != navegado_)
        mundo_.NavegaWeb(posto.endereco);
    navegado_ = posto.endereco;
    mundo_.SemeiaSorteios(posto.semente);
    mundo_.VoltaAosSorteios(posto.lugar);
    return true;
}

QByteArray Jogo::EstadoExato(const QByteArray& salvo) const
{
    const QByteArray campos = CamposExatos(), impressao = ImpressaoDoTexto(texto_), resumoSalvo = Resumo(salvo),
                     resumoCampos = Resumo(campos);
    QByteArray dados;
    FitaEscrita f(&dados);
    f.Todos(Assinatura, VersaoExato, impressao, resumoSalvo, resumoCampos, campos);
    return dados;
}

bool Jogo::RepoeEstadoExato(const QByteArray& dados, const QByteArray& salvo)
{
    QByteArray copia = dados;
    FitaLeitura f(&copia);
    QByteArray assinatura, impressao, resumoSalvo, resumoCampos, campos;
    qint64 versao = 0;
    f.Todos(assinatura, versao, impressao, resumoSalvo, resumoCampos, campos);
    return f.Ok() && f.NoFim() && assinatura == Assinatura && versao == VersaoExato && impressao == ImpressaoDoTexto(texto_) &&
           resumoSalvo == Resumo(salvo) && resumoCampos == Resumo(campos) && RepoeCamposExatos(campos);
}
