// A wait for the tests that runs the event loop: unlike QTest::qWaitFor it never sleeps between
// turns, so a transfer's own short quiet limit sees the events as the program's loop would.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Runs the event loop until `pronto` holds; the time limit is only a safety net.
inline bool Espera(const std::function<bool()>& pronto, int ms = 20000)
{
    QElapsedTimer relogio;
    relogio.start();
    QTimer despertador; // wakes the wait now and then to look at the clock
    despertador.start(20);
    while (!pronto()) {
        if (relogio.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
