// The chat server's time: the system's, or in tests one that moves only when told, so a test
// passes a deadline or a quiet without waiting for it.
#pragma once
#include <QtGlobal>
#include <functional>
#include <memory>

// A call the clock makes once a time has passed on it.
class Alarme {
public:
    virtual ~Alarme() = default;
    // Calls the action once, `ms` from now; arming it again moves that time.
    virtual void Arma(int ms) = 0;
    virtual void Desarma() = 0;
    virtual bool Armado() const = 0;
};

class Relogio {
public:
    virtual ~Relogio() = default;
    // Milliseconds since the clock was made.
    virtual qint64 Agora() const = 0;
    virtual std::unique_ptr<Alarme> NovoAlarme(std::function<void()> acao) = 0;
};

// The system's monotonic clock, its alarms Qt's timers.
std::shared_ptr<Relogio> RelogioDoSistema();
