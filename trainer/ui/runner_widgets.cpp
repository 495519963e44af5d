#include "ui/runner_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

cPulsanteColorato::cPulsanteColorato(const QString& testo, const QColor& faccia, QWidget* parent)
    : QPushButton(testo, parent) {
    setFocusPolicy(Qt::NoFocus);
    ImpostaFaccia(faccia);
}

void cPulsanteColorato::ImpostaFaccia(const QColor& colore) {
    if (colore == m_faccia)
        return;
    m_faccia = colore;
    QPalette pal = palette();
    pal.setColor(QPalette::Button, colore);
    pal.setColor(QPalette::ButtonText, Qt::black);
    setPalette(pal);
    update();
}

void cPulsanteColorato::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    // Styles may draw the bevel with a gradient or not at all; the face is
    // filled flat inside the frame so that its colour is the one asked for.
    const int nBordo = 2;
    const QRect interno = rect().adjusted(nBordo, nBordo, -nBordo, -nBordo);
    p.fillRect(interno, isDown() ? m_faccia.darker(115) : m_faccia);
    p.setPen(Qt::black);
    p.setFont(font());
    const int nScarto = isDown() ? 1 : 0;
    p.drawText(interno.adjusted(2 + nScarto, nScarto, -2 + nScarto, nScarto),
               Qt::AlignCenter | Qt::TextWordWrap, text());
}

cPannello::cPannello(const QColor& sfondo, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, sfondo);
    setPalette(pal);
}

void cPannello::ImpostaSfondo(const QColor& colore) {
    if (colore == Sfondo())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colore);
    setPalette(pal);
}

QColor cPannello::Sfondo() const {
    return palette().color(QPalette::Window);
}

cBoxRisposta::cBoxRisposta(int nIndice, QWidget* parent)
    : cPannello(QColor(255, 224, 192), parent), m_nIndice(nIndice) {}

void cBoxRisposta::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bPremuto = true;
        event->accept();
        return;
    }
    cPannello::mousePressEvent(event);
}

void cBoxRisposta::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_bPremuto) {
        m_bPremuto = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit cliccato(m_nIndice);
        return;
    }
    cPannello::mouseReleaseEvent(event);
}
