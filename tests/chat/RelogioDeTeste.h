// A clock for the chat server that moves only when the test moves it: a deadline or a quiet is
// passed at once, and nothing the test did not ask for fires on its own.
#pragma once
#include "chat/servidor/Relogio.h"
#include <optional>
#include <set>
#include <tuple>

class RelogioDeTeste : public Relogio {
public:
    qint64 Agora() const override { return agora_; }
    std::unique_ptr<Alarme> NovoAlarme(std::function<void()> acao) override
    {
        return std::make_unique<AlarmeDeTeste>(*this, std::move(acao));
    }
    // Moves the clock `ms` on, calling every alarm due on the way, earliest first, each at its time.
    void Avanca(qint64 ms)
    {
        const qint64 fim = agora_ + ms;
        while (AlarmeDeTeste* proximo = Proximo(fim)) {
            agora_ = *proximo->quando;
            proximo->quando.reset();
            const std::function<void()> acao = proximo->acao; // the call may destroy its alarm
            acao();
        }
        agora_ = fim;
    }

private:
    struct AlarmeDeTeste : Alarme {
        RelogioDeTeste& relogio;
        std::function<void()> acao;
        std::optional<qint64> quando;
        qint64 ordem = 0; // alarms due at the same time go in the order they were armed

        AlarmeDeTeste(RelogioDeTeste& r, std::function<void()> a) : relogio(r), acao(std::move(a)) { relogio.alarmes_.insert(this); }
        ~AlarmeDeTeste() override { relogio.alarmes_.erase(this); }
        void Arma(int ms) override
        {
            quando = relogio.agora_ + ms;
            ordem = ++relogio.armados_;
        }
        void Desarma() override { quando.reset(); }
        bool Armado() const override { return quando.has_value(); }
    };

    AlarmeDeTeste* Proximo(qint64 ate) const
    {
        AlarmeDeTeste* proximo = nullptr;
        for (AlarmeDeTeste* a : alarmes_) {
            if (a->quando && *a->quando <= ate &&
                (!proximo || std::tie(*a->quando, a->ordem) < std::tie(*proximo->quando, proximo->ordem)))
                proximo = a;
        }
        return proximo;
    }

    qint64 agora_ = 0;
    qint64 armados_ = 0;
    std::set<AlarmeDeTeste*> alarmes_;
};
