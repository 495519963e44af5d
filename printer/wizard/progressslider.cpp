#include "printer/wizard/progressslider.h"

#include "printer/wizard/aspetto.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using Aspetto::Px;

ProgressSlider::ProgressSlider(QWidget* parent)
    : QWidget(parent), m_barOuter(new QWidget(this)), m_barInner(new QWidget(m_barOuter)),
      m_nMinWidth(Px(15)), m_nFullWidth(Px(5925)) {
    m_barOuter->setObjectName(QStringLiteral("barOuter"));
    m_barOuter->setGeometry(0, 0, Px(6015), Px(375));
    Aspetto::Sfondo(m_barOuter, QColor(224, 224, 224));

    m_barInner->setObjectName(QStringLiteral("barInner"));
    // Value 0 to start with.
    m_barInner->setGeometry(Px(30), Px(30), m_nMinWidth, Px(285));
    Aspetto::Sfondo(m_barInner, QColor(192, 192, 255));

    // Whoever places the control cannot change its size: it is the bar's.
    setFixedSize(m_barOuter->size());
    setAccessibleName(QStringLiteral("Avanzamento della creazione del documento"));
}

void ProgressSlider::SetBarUpper(int nUpper) {
    m_nUpper = nUpper;
}

void ProgressSlider::SetBarValue(int nValue) {
    if (m_nUpper != 0) {
        // On a window scaled down to fit the screen the bar is shorter than
        // drawn; its widths shrink with it.
        const double dScala = static_cast<double>(m_barOuter->width()) / Px(6015);
        const int nMin = static_cast<int>(std::lround(m_nMinWidth * dScala));
        const int nFull = static_cast<int>(std::lround(m_nFullWidth * dScala));
        const double dLarghezza = nMin + static_cast<double>(nFull - nMin) / m_nUpper * nValue;
        if (std::isfinite(dLarghezza)) {
            const int nLarghezza =
                std::clamp(static_cast<int>(std::lround(dLarghezza)), nMin, nFull);
            m_barInner->resize(nLarghezza, m_barInner->height());
            m_barOuter->repaint();
        }
    }
    QCoreApplication::processEvents();
}
