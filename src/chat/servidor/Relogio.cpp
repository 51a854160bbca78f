// The system's clock for the chat server.
#include "chat/servidor/Relogio.h"
#include <QElapsedTimer>
#include <QTimer>

namespace {

class AlarmeQt : public Alarme {
public:
    explicit AlarmeQt(std::function<void()> acao)
    {
        // The timer fires once per Arma, and starting it while it runs restarts it, which moves
        // the time.
        timer_.setSingleShot(true);
        // The timer is the connection's context, so the action goes away with the alarm.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(acao));
    }
    void Arma(int ms) override { timer_.start(ms); }
    void Desarma() override { timer_.stop(); }
    bool Armado() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class RelogioQt : public Relogio {
public:
    // Counting starts when the clock is made.
    RelogioQt() { desde_.start(); }
    qint64 Agora() const override { return desde_.elapsed(); }
    std::unique_ptr<Alarme> NovoAlarme(std::function<void()> acao) override
    {
        return std::make_unique<AlarmeQt>(std::move(acao));
    }

private:
    QElapsedTimer desde_;
};

} // namespace

std::shared_ptr<Relogio> RelogioDoSistema()
{
    // Each call gives a new clock with its own zero.
    return std::make_shared<RelogioQt>();
}
