/*
 * Gives every wizard page its fixed size and blue background, and places the title and body
 * labels. It also builds one-shot timers for work that must wait until the page has been painted.
 */
#include "printer/wizard/pagina.h"

#include "printer/wizard/aspetto.h"

#include <QLabel>
#include <QTimer>

namespace {
constexpr int kXTesto = 780;
constexpr int kLarghezzaTesto = 5925;
} // namespace

cPagina::cPagina(const QString& sHeader, const QString& sDescription, bool bForwardOnly,
                 QWidget* parent)
    : QWidget(parent), m_sHeader(sHeader), m_sDescription(sDescription),
      m_bForwardOnly(bForwardOnly) {
    // Sizes and positions are given in twips and converted by Aspetto::Px.
    resize(Aspetto::Px(7920), Aspetto::Px(4005));
    Aspetto::Sfondo(this, QColor(0, 96, 160));
}

QLabel* cPagina::Titolo(const QString& sTesto, const QColor& colore, int xTwips, int yTwips) {
    QLabel* label =
        Aspetto::Etichetta(this, sTesto, Aspetto::Arial(14.25, true), colore, xTwips, yTwips);
    label->setObjectName(QStringLiteral("lbTitolo"));
    return label;
}

QLabel* cPagina::Testo(const QString& sTesto, int yTwips) {
    return Aspetto::Etichetta(this, sTesto, Aspetto::Arial(12), QColor(224, 224, 224), kXTesto,
                              yTwips, kLarghezzaTesto);
}

QTimer* cPagina::TimerDiLavoro(const char* sNome, int nMillisecondi, std::function<void()> lavoro) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QLatin1String(sNome));
    timer->setSingleShot(true);
    timer->setInterval(nMillisecondi);
    // The timer is owned by the page and deleted with it. Stopping it before lavoro runs means
    // that a restart made from inside lavoro stands.
    connect(timer, &QTimer::timeout, this, [timer, lavoro = std::move(lavoro)] {
        timer->stop();
        lavoro();
    });
    return timer;
}
