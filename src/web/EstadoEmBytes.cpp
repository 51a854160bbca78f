// The game's data as bytes, written and read by one list of fields.
#include "web/EstadoEmBytes.h"
#include "motor/Jogo.h"
#include "web/MundoWeb.h"
#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <type_traits>

namespace {

// One pass over the fields, writing or reading them in the same order.
class Fita {
public:
    Fita(QByteArray* dados, bool le) : s_(dados, le ? QIODevice::ReadOnly : QIODevice::WriteOnly), le_(le)
    {
        s_.setVersion(QDataStream::Qt_6_4);
    }
    bool Ok() const { return s_.status() == QDataStream::Ok; }
    bool NoFim() const { return s_.atEnd(); }

    template <typename T>
    void operator()(T& v)
    {
        if constexpr (std::is_enum_v<T>) {
            auto n = std::underlying_type_t<T>(v);
            (*this)(n);
            v = T(n);
        } else if constexpr (std::is_same_v<T, bool>) {
            Simples(v);
        } else if constexpr (std::is_integral_v<T>) {
            qint64 n = qint64(v);
            Simples(n);
            v = T(n);
        } else {
            Simples(v);
        }
    }
    void operator()(QChar& c)
    {
        char16_t u = c.unicode();
        (*this)(u);
        c = QChar(u);
    }
    template <typename T, size_t N>
    void operator()(std::array<T, N>& a)
    {
        for (T& v : a)
            (*this)(v);
    }
    void operator()(FichaPers& f)
    {
        for (int i = 0; i < FichaPers::NumCampos; ++i)
            (*this)(f.Campo(i));
    }
    void operator()(NumerosAcao& n) { Todos(n.Num1, n.Num2, n.Num3); }
    void operator()(Medidor& m) { Todos(m.valor, m.maximo, m.largura, m.visivel, m.corFrente, m.corFundo); }
    void operator()(Rotulo& r) { Todos(r.texto, r.visivel, r.cor); }
    void operator()(Fonte& f) { Todos(f.nome, f.pontos, f.cor, f.negrito, f.italico); }
    void operator()(Escolha& e) { Todos(e.legenda, e.visivel, e.fonte); }
    void operator()(TagDeFigura& t) { Todos(t.nome, t.oper, t.valor, t.pincel, t.caneta, t.pers); }
    void operator()(QList<TagDeFigura>& lista)
    {
        qint64 n = lista.size();
        (*this)(n);
        if (n < 0 || n > MaximoTagsDeFigura) {
            s_.setStatus(QDataStream::ReadCorruptData);
            return;
        }
        lista.resize(n);
        for (TagDeFigura& t : lista)
            (*this)(t);
    }

    template <typename... T>
    void Todos(T&... v)
    {
        ((*this)(v), ...);
    }

private:
    template <typename T>
    void Simples(T& v)
    {
        if (le_)
            s_ >> v;
        else
            s_ << v;
    }

    QDataStream s_;
    bool le_;
};

void Campos(Fita& f, Jogo& j, MundoWeb& m)
{
    EstadoJogo& e = j.Estado;
    f.Todos(e.LinhaAtual, e.PosLinha, e.Pagina, e.LinhaBusca, e.LinhaPaginas, e.LinhaVarre);
    f.Todos(e.MargemEsq, e.MargemSup, e.Alinha, e.Entrelinha, e.CanetaX, e.CanetaY, e.DeslocWeb, e.EndWeb, e.ExtWeb);
    f.Todos(e.DestAcao, e.NumAcao, e.NumAtivo);
    f.Todos(e.ModoLuta, e.VezOgro, e.DadoRola, e.FaceAt, e.FaceDf, e.Giros, e.Pausa, e.ForcaOgro, e.Dano,
            e.SorteAjuda, e.PoderAjuda, e.OgroNumerado, e.ModoMorte, e.PalavrasLuta, e.SonsLuta);
    f.Todos(e.PersAtual, e.Pers, e.NomesPers);

    f.Todos(j.CorPagina, j.Telao.corPincel, j.Telao.corCaneta, j.FonteTela, j.Buf.corPincel, j.Buf.corCaneta);
    f.Todos(j.Aber.pos, j.painel.Distintivo, j.painel.DadoAtVisivel, j.painel.DadoDfVisivel);
    f.Todos(j.painel.Titulo, j.painel.Pagina, j.painel.Personagem, j.painel.Defesa, j.painel.Ataque, j.painel.NomeOgro, j.painel.ForcaOgro, j.painel.LegendaForca, j.painel.LegendaPoder, j.painel.LegendaSorte);
    f.Todos(j.painel.Forca, j.painel.Poder, j.painel.Sorte, j.painel.Ogro, j.painel.Escolhas, j.painel.MudaHabilitado);
    f.Todos(j.Caderno.pagina, j.Caderno.cor, j.painel.TopoWeb, j.painel.AreaWeb);
    Variaveis& v = j.Vars;
    f.Todos(v.ForcaMax, v.ForcaAtual, v.PoderMax, v.PoderAtual, v.SorteMax, v.SorteAtual, v.Sorteado);
    f.Todos(j.PaginaMostrada, j.NomeTag, j.ValorTag, j.OperTag, j.Espacos);

    f.Todos(m.gerador, m.tocando, m.endereco, m.xAtaque, m.xDefesa, m.figuras);
}

} // namespace

QByteArray EmBytes(const Jogo& jogo, const MundoWeb& mundo)
{
    QByteArray dados;
    Fita f(&dados, false);
    // Writing only reads the fields; one list serves both ways.
    Campos(f, const_cast<Jogo&>(jogo), const_cast<MundoWeb&>(mundo));
    return dados;
}

bool DeBytes(const QByteArray& dados, Jogo& jogo, MundoWeb& mundo)
{
    QByteArray copia = dados;
    Fita f(&copia, true);
    Campos(f, jogo, mundo);
    if (!f.Ok() || !f.NoFim())
        return false;
    // Numbers the engine indexes with must stay in range, whatever the bytes said.
    EstadoJogo& e = jogo.Estado;
    return e.PersAtual >= 1 && e.PersAtual <= 8 && mundo.tocando.size() == 3 &&
           std::all_of(mundo.figuras.cbegin(), mundo.figuras.cend(), [](const TagDeFigura& t) { return t.Linha().has_value(); });
}
