#pragma once
// The trainer's clock. Date texts in the log and the state line and the
// runner's countdown read time only through here, so that tests can move
// time instead of waiting for it.

#include <QDateTime>

#include "stats/filelog.h"

class IOrologio {
public:
    virtual ~IOrologio() = default;
    // Local wall-clock time, for texts.
    virtual QDateTime Adesso() const = 0;
    // Monotonic milliseconds from an arbitrary origin, for measuring spans;
    // never goes back when the wall clock is changed.
    virtual qint64 Millisecondi() const = 0;
};

// The clock in use: the system's unless a test installed another.
IOrologio& Orologio();
// Installs `orologio` (not owned); nullptr restores the system clock.
void ImpostaOrologio(IOrologio* orologio);

// A clock that moves only when told; for tests.
class cOrologioManuale : public IOrologio {
public:
    explicit cOrologioManuale(QDateTime adesso = QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)))
        : m_adesso(std::move(adesso)) {}

    QDateTime Adesso() const override { return m_adesso; }
    qint64 Millisecondi() const override { return m_ms; }

    void Avanza(qint64 ms) {
        m_ms += ms;
        m_adesso = m_adesso.addMSecs(ms);
    }
    void ImpostaAdesso(QDateTime adesso) { m_adesso = std::move(adesso); }

private:
    QDateTime m_adesso;
    qint64 m_ms = 0;
};

// A local time as the log's lines carry it (to the second).
ModLog::cDataOra DataOra(const QDateTime& dt);

// Date and time as written in log lines and state lines:
// "dd/MM/yyyy HH:mm:ss" (the Italian regional form; ModLog::TestoDataOra).
QString DataOraTesto(const QDateTime& dt);
QString DataOraTesto(); // of Orologio().Adesso()
