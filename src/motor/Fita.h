// The game's data as bytes, written and read by one list of fields: a tape that writes each
// field of the list (`FitaEscrita`, over data it only reads) or reads it back (`FitaLeitura`),
// in the list's order. The lists are below; a struct's list is its `CamposDe`.
#pragma once
#include "motor/EstadoJogo.h"
#include "motor/Vista.h"
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QtEndian>
#include <array>
#include <concepts>
#include <cstring>
#include <type_traits>

// `T` is `U`, or `U` to be only read.
template <typename T, typename U>
concept Eh = std::same_as<std::remove_const_t<T>, U>;

// Kept as QDataStream writes them.
template <typename T>
concept TipoDoFluxo = Eh<T, bool> || Eh<T, QString> || Eh<T, QByteArray> || Eh<T, QPoint> || Eh<T, QRect>;

// A picture's sides and pixels are bounded: a tape never asks for more memory than this.
inline constexpr qint64 PixelsMaximosNaFita = 4096 * 4096;
// zlib's quickest: a named game is saved with a click, and its pictures are mostly flat.
inline constexpr int NivelDeCompressao = 1;

template <bool Le>
class Fita {
public:
    explicit Fita(QByteArray* dados) : s_(dados, Le ? QIODevice::ReadOnly : QIODevice::WriteOnly)
    {
        s_.setVersion(QDataStream::Qt_6_4);
    }
    bool Ok() const { return s_.status() == QDataStream::Ok; }
    bool NoFim() const { return s_.atEnd(); }
    // The bytes read do not make sense as the field they were read for.
    void Recusa() { s_.setStatus(QDataStream::ReadCorruptData); }

    template <typename T>
    void operator()(T& v)
    {
        if constexpr (std::is_enum_v<std::remove_const_t<T>>) {
            auto n = std::underlying_type_t<std::remove_const_t<T>>(v);
            (*this)(n);
            Poe(v, std::remove_const_t<T>(n));
        } else if constexpr (TipoDoFluxo<T>) {
            if constexpr (Le)
                s_ >> v;
            else
                s_ << v;
        } else if constexpr (std::is_integral_v<std::remove_const_t<T>>) {
            qint64 n = qint64(v);
            (*this)(n);
            Poe(v, std::remove_const_t<T>(n));
        } else {
            CamposDe(*this, v);
        }
    }
    void operator()(qint64& n) { Fluxo(n); }
    void operator()(const qint64& n) { Fluxo(n); }

    template <typename... T>
    void Todos(T&... v)
    {
        ((*this)(v), ...);
    }

    // A list of at most `maximo` items.
    template <typename L>
    void Lista(L& lista, qint64 maximo)
    {
        qint64 n = lista.size();
        (*this)(n);
        if (n < 0 || n > maximo) {
            Recusa();
            return;
        }
        if constexpr (Le)
            lista.resize(n);
        for (auto& item : lista)
            (*this)(item);
    }

    // A picture as its size, format, colours and every byte of its pixels, so it comes back
    // exactly as it was: later strokes on it paint the same pixels.
    template <typename I>
    requires Eh<I, QImage>
    void Figura(I& figura)
    {
        qint64 largura = figura.width(), altura = figura.height(), formato = figura.format();
        Todos(largura, altura, formato);
        QList<QRgb> cores = figura.colorTable();
        Lista(cores, 256);
        QByteArray pixels;
        if constexpr (!Le)
            pixels = qCompress(QByteArray::fromRawData(reinterpret_cast<const char*>(figura.constBits()), figura.sizeInBytes()),
                               NivelDeCompressao);
        (*this)(pixels);
        if constexpr (Le)
            figura = LeFigura(largura, altura, formato, cores, pixels);
    }

private:
    template <typename T, typename V>
    void Poe(T& v, V lido)
    {
        if constexpr (Le)
            v = lido;
    }
    template <typename T>
    void Fluxo(T& v)
    {
        if constexpr (Le)
            s_ >> v;
        else
            s_ << v;
    }

    QImage LeFigura(qint64 largura, qint64 altura, qint64 formato, const QList<QRgb>& cores, const QByteArray& pixels)
    {
        if (!Ok())
            return {};
        if (largura == 0 && altura == 0)
            return {};
        if (largura <= 0 || altura <= 0 || largura * altura > PixelsMaximosNaFita || formato <= QImage::Format_Invalid ||
            formato >= QImage::NImageFormats) {
            Recusa();
            return {};
        }
        QImage figura{int(largura), int(altura), QImage::Format(formato)};
        // qCompress begins with the size it unpacks to: checked before any memory is taken.
        const qsizetype tamanho = figura.sizeInBytes();
        if (figura.isNull() || pixels.size() < 4 || qFromBigEndian<quint32>(pixels.constData()) != quint32(tamanho)) {
            Recusa();
            return {};
        }
        const QByteArray bytes = qUncompress(pixels);
        if (bytes.size() != tamanho) {
            Recusa();
            return {};
        }
        std::memcpy(figura.bits(), bytes.constData(), size_t(tamanho));
        if (!cores.isEmpty())
            figura.setColorTable(cores);
        return figura;
    }

    QDataStream s_;
};
using FitaEscrita = Fita<false>;
using FitaLeitura = Fita<true>;

// The tape that writes takes only data it reads; the list's functions take either.
inline void CamposDe(auto& f, Eh<FichaPers> auto& p)
{
    f.Todos(p.ForcaAtual, p.ForcaMax, p.PoderAtual, p.PoderMax, p.SorteAtual, p.SorteMax, p.LinhaSalva, p.PaginaSalva);
}
inline void CamposDe(auto& f, Eh<NumerosAcao> auto& n)
{
    f.Todos(n.Num1, n.Num2, n.Num3);
}
template <typename F, typename T, size_t N>
void CamposDe(F& f, std::array<T, N>& a)
{
    for (T& v : a)
        f(v);
}
template <typename F, typename T, size_t N>
void CamposDe(F& f, const std::array<T, N>& a)
{
    for (const T& v : a)
        f(v);
}
inline void CamposDe(auto& f, Eh<QChar> auto& c)
{
    char16_t u = c.unicode();
    f(u);
    if constexpr (!std::is_const_v<std::remove_reference_t<decltype(c)>>)
        c = QChar(u);
}
inline void CamposDe(auto& f, Eh<Medidor> auto& m)
{
    f.Todos(m.valor, m.maximo, m.largura, m.visivel, m.corFrente, m.corFundo);
}
inline void CamposDe(auto& f, Eh<Rotulo> auto& r)
{
    f.Todos(r.texto, r.visivel, r.cor);
}
inline void CamposDe(auto& f, Eh<Fonte> auto& fonte)
{
    f.Todos(fonte.nome, fonte.pontos, fonte.cor, fonte.negrito, fonte.italico);
}
inline void CamposDe(auto& f, Eh<Escolha> auto& e)
{
    f.Todos(e.legenda, e.visivel, e.fonte);
}

// The one list of the running game's record: every field of EstadoJogo, in order.
inline void CamposDe(auto& f, Eh<EstadoJogo> auto& e)
{
    f.Todos(e.LinhaAtual, e.PosLinha, e.Pagina, e.LinhaBusca, e.LinhaPaginas, e.LinhaVarre);
    f.Todos(e.MargemEsq, e.MargemSup, e.Alinha, e.Entrelinha, e.CanetaX, e.CanetaY, e.DeslocWeb, e.EndWeb, e.ExtWeb);
    f.Todos(e.DestAcao, e.NumAcao, e.NumAtivo);
    f.Todos(e.ModoLuta, e.VezOgro, e.DadoRola, e.FaceAt, e.FaceDf, e.Giros, e.Pausa, e.ForcaOgro, e.Dano, e.SorteAjuda,
            e.PoderAjuda, e.OgroNumerado, e.ModoMorte, e.PalavrasLuta, e.SonsLuta);
    f.Todos(e.PersAtual, e.Pers, e.NomesPers);
}

// The panel and page controls, every field of Vista in order.
inline void CamposDe(auto& f, Eh<Vista> auto& v)
{
    f.Todos(v.Titulo, v.Pagina, v.Personagem, v.Defesa, v.Ataque, v.NomeOgro, v.ForcaOgro, v.LegendaForca, v.LegendaPoder,
            v.LegendaSorte);
    f.Todos(v.Forca, v.Poder, v.Sorte, v.Ogro, v.DadoAtVisivel, v.DadoDfVisivel, v.Escolhas, v.MudaHabilitado, v.Distintivo,
            v.TopoWeb, v.AreaWeb);
}
