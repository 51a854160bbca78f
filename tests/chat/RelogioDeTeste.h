// A clock for the chat server that moves only when the test moves it: a deadline or a quiet is
// passed at once, and nothing the test did not ask for fires on its own.
#pragma once
#include "chat/servidor/Relogio.h"
#include <optional>
#include <set>
#include <tuple>

class RelogioDeTeste : public Relogio {
public:
    qint64 Agora() const override { return estado_->agora; }
    std::unique_ptr<Alarme> NovoAlarme(std::function<void()> acao) override
    {
        return std::make_unique<AlarmeDeTeste>(estado_, std::move(acao));
    }
    // Moves the clock `ms` on, calling every alarm due on the way, earliest first, each at its time.
    void Avanca(qint64 ms)
    {
        const qint64 fim = estado_->agora + ms;
        while (AlarmeDeTeste* proximo = Proximo(fim)) {
            estado_->agora = *proximo->quando;
            proximo->quando.reset();
            const std::function<void()> acao = proximo->acao; // the call may destroy its alarm
            acao();
        }
        estado_->agora = fim;
    }

private:
    struct AlarmeDeTeste;
    // Shared with the alarms, which may outlive the clock (a socket's alarm goes with the socket).
    struct Estado {
        qint64 agora = 0;
        qint64 armados = 0;
        std::set<AlarmeDeTeste*> alarmes;
    };
    struct AlarmeDeTeste : Alarme {
        std::shared_ptr<Estado> estado;
        std::function<void()> acao;
        std::optional<qint64> quando;
        qint64 ordem = 0; // alarms due at the same time go in the order they were armed

        AlarmeDeTeste(std::shared_ptr<Estado> e, std::function<void()> a) : estado(std::move(e)), acao(std::move(a))
        {
            estado->alarmes.insert(this);
        }
        ~AlarmeDeTeste() override { estado->alarmes.erase(this); }
        void Arma(int ms) override
        {
            quando = estado->agora + ms;
            ordem = ++estado->armados;
        }
        void Desarma() override { quando.reset(); }
        bool Armado() const override { return quando.has_value(); }
    };

    AlarmeDeTeste* Proximo(qint64 ate) const
    {
        AlarmeDeTeste* proximo = nullptr;
        for (AlarmeDeTeste* a : estado_->alarmes) {
            if (a->quando && *a->quando <= ate &&
                (!proximo || std::tie(*a->quando, a->ordem) < std::tie(*proximo->quando, proximo->ordem)))
                proximo = a;
        }
        return proximo;
    }

    std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
};
