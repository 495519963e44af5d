#include "logic/orologio.h"

#include <QElapsedTimer>

namespace {

class cOrologioSistema : public IOrologio {
public:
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
    return s_orologio != nullptr ? *s_orologio : sistema;
}

void ImpostaOrologio(IOrologio* orologio) {
    s_orologio = orologio;
}

QString DataOraTesto(const QDateTime& dt) {
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString DataOraTesto() {
    return DataOraTesto(Orologio().Adesso());
}
