// The chat room as JSON, as the play tool prints it.
#include "chat/DespejoChat.h"
#include "chat/SalaChat.h"
#include "motor/Numeros.h"
#include <QJsonArray>

QJsonObject DespejaChat(const SalaChat& sala)
{
    // Each chat line becomes an object with its text, its style flags, its indents and its colour
    // as a CorHex string.
    QJsonArray chat;
    for (const LinhaChat& l : sala.Chat)
        chat.append(QJsonObject{{"texto", l.texto},
                                {"negrito", l.negrito},
                                {"italico", l.italico},
                                {"sublinhado", l.sublinhado},
                                {"cor", CorHex(l.cor)},
                                {"recuo", l.recuo},
                                {"deslocamento", l.deslocamento}});
    QJsonArray lista;
    // Participants keep only their text, bold and italic flags, and colour.
    for (const Participante& p : sala.LstPar)
        lista.append(QJsonObject{{"texto", p.texto}, {"negrito", p.negrito}, {"italico", p.italico}, {"cor", CorHex(p.cor)}});
    QJsonArray recebidos;
    for (const LivroRecebido& r : sala.recepcao.recebidos)
        recebidos.append(QJsonObject{{"de", r.de}, {"linhas", r.linhas}, {"pasta", r.pasta}});
    // The keys repeat SalaChat's member names, so the dump matches the room field for field. Nick
    // is nested with its text and its enabled state, and aEnviar comes from AEnviar() rather than
    // from a field.
    return {{"Chat", chat},
            {"LstPar", lista},
            {"Stk", sala.Stk},
            {"Amigo", sala.Amigo},
            {"Conec", sala.Conec},
            {"Nick", QJsonObject{{"texto", sala.Nick()}, {"habilitado", sala.NickHabilitado}}},
            {"SemEspaco", sala.SemEspaco},
            {"FiltroMsg", sala.FiltroMsg},
            {"TravaRolagem", sala.TravaRolagem},
            {"CodigoEstacao", sala.CodigoEstacao},
            {"recebidos", recebidos},
            {"aEnviar", sala.AEnviar()}};
}
