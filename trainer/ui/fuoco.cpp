/*
 * Two keyboard helpers for a window. A shared event filter makes Enter press the push button it is
 * installed on, and InvioPremePulsanti puts it on the buttons present at the time of the call.
 * cCorniceFuoco is a child widget that follows the application's focus changes, frames the focused
 * control of its own window, and tracks that control's move, resize, show and hide through its own
 * event filter. It hides itself whenever there is no visible target.
 */
#include "ui/fuoco.h"

#include "ui/scala.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kMargine = 3; // pixels around the control

class cInvioSulPulsante : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        // Only the keypad modifier is allowed, so the keypad Enter counts, while Shift+Enter or
        // Ctrl+Enter passes through unchanged.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* pulsante = qobject_cast<QPushButton*>(watched);
        if (pulsante == nullptr || !pulsante->isEnabled() || !pulsante->isVisible())
            return false;
        pulsante->click();
        // Consuming the key keeps it from also reaching a dialog's default button.
        return true;
    }
};
} // namespace

void InvioPremePulsanti(QWidget* finestra) {
    // One filter serves every button; it is a child of the window, so it lives as long as the
    // window does.
    auto* filtro = new cInvioSulPulsante(finestra);
    for (QPushButton* b : finestra->findChildren<QPushButton*>())
        b->installEventFilter(filtro);
}

cCorniceFuoco::cCorniceFuoco(QWidget* finestra) : QWidget(finestra) {
    setObjectName(QStringLiteral("corniceFuoco"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // It follows its control, never the window's scaling.
    Scala::Escludi(this);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* ora) { Segui(ora); });
    Segui(QApplication::focusWidget());
}

void cCorniceFuoco::Segui(QWidget* ora) {
    if (m_bersaglio)
        m_bersaglio->removeEventFilter(this);
    m_bersaglio = nullptr;
    // The frame itself, the window itself and controls of other windows are never framed.
    if (ora != nullptr && ora != this && ora->window() == window() && ora != window()) {
        m_bersaglio = ora;
        ora->installEventFilter(this);
    }
    Aggiorna();
}

void cCorniceFuoco::Aggiorna() {
    if (!m_bersaglio || !m_bersaglio->isVisible()) {
        hide();
        return;
    }
    // The target's top-left corner is mapped into the frame's parent, so the frame can sit in that
    // parent's coordinates whatever the target's depth.
    const QRect r(m_bersaglio->mapTo(parentWidget(), QPoint(0, 0)), m_bersaglio->size());
    setGeometry(r.adjusted(-kMargine, -kMargine, kMargine, kMargine));
    // Raised above the sibling controls so that the frame is drawn on top of them.
    raise();
    show();
    update();
}

bool cCorniceFuoco::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_bersaglio) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Aggiorna();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void cCorniceFuoco::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Yellow on a dark edge: visible on the window's teal and on white.
    p.setPen(QPen(Qt::black, 1));
    // Rectangles are shrunk by one pixel so each pen stays inside the widget: a 1-pixel black edge
    // outside, then a 2-pixel yellow band within it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(255, 230, 0), 2));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}
