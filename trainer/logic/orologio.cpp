/*
 * Hands out the clock a test installed, or else a system clock built on first use, and turns its
 * times into the log's date form.
 */
#include "trainer/logic/orologio.h"

#include <QElapsedTimer>

namespace {

class cOrologioSistema : public IOrologio {
public:
    // The timer starts when the clock is built on the first call to Orologio, so Millisecondi
    // counts from then.
    cOrologioSistema() { m_timer.start(); }
    QDateTime Adesso() const override { return QDateTime::currentDateTime(); }
    qint64 Millisecondi() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

IOrologio* s_orologio = nullptr;

} // namespace

IOrologio& Orologio() {
    static cOrologioSistema sistema;
    // The installed pointer is not owned and is only checked against null, so an installed clock
    // must outlive its use.
    return s_orologio != nullptr ? *s_orologio : sistema;
}

void ImpostaOrologio(IOrologio* orologio) {
    s_orologio = orologio;
}

ModLog::cDataOra DataOra(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Milliseconds are dropped, because the log keeps whole seconds.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

QString DataOraTesto(const QDateTime& dt) {
    return QString::fromStdString(ModLog::TestoDataOra(DataOra(dt)));
}

QString DataOraTesto() {
    return DataOraTesto(Orologio().Adesso());
}
