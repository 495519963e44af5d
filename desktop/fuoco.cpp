/*
 * Draws a bright frame around whichever control of a window has the keyboard focus, and makes
 * Enter press a focused push button. cCorniceFuoco listens to the application's focusChanged
 * signal and re-targets itself through Segui. It installs itself as an event filter on the framed
 * control, so moves, resizes, shows and hides of that control reposition the frame through
 * Aggiorna. InvioPremePulsanti puts one shared filter on the buttons that exist when it is called.
 */
#include "desktop/fuoco.h"

#include "desktop/scala.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// One instance serves all the buttons of a window; it is parented to that window, so it goes away
// with it.
class cInvioSulPulsante : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        // The keypad modifier is ignored, so the numeric keypad's Enter counts. Any other
        // modifier, such as Shift or Ctrl, lets the key through untouched.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* pulsante = qobject_cast<QPushButton*>(watched);
        // A hidden or disabled button keeps Qt's normal handling of the key.
        if (pulsante == nullptr || !pulsante->isEnabled() || !pulsante->isVisible())
            return false;
        pulsante->click();
        // Consuming the key stops it here, so no other handler also acts on this Enter.
        return true;
    }
};
} // namespace

void InvioPremePulsanti(QWidget* finestra) {
    auto* filtro = new cInvioSulPulsante(finestra);
    for (QPushButton* b : finestra->findChildren<QPushButton*>())
        b->installEventFilter(filtro);
}

// nSpessore is clamped to at least 1, so a zero or negative thickness still draws a band.
cCorniceFuoco::cCorniceFuoco(QWidget* finestra, int nMargine, int nSpessore)
    : QWidget(finestra), m_nMargine(nMargine), m_nSpessore(std::max(1, nSpessore)) {
    setObjectName(QStringLiteral("corniceFuoco"));
    // Mouse transparency lets every click reach the control underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // It follows its control, never the window's scaling.
    Scala::Escludi(this);
    hide();
    // With `this` as context, the connection ends when the frame is destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* ora) { Segui(ora); });
    // Frames a focus that is already in place when the frame is built.
    Segui(QApplication::focusWidget());
}

void cCorniceFuoco::Segui(QWidget* ora) {
    // m_bersaglio is a QPointer, so a former target that was deleted reads as null and is skipped.
    if (m_bersaglio)
        m_bersaglio->removeEventFilter(this);
    m_bersaglio = nullptr;
    // Only a control of the same top-level window is framed: never the window itself, nor the
    // frame.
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
    // The control's rectangle in the parent's coordinates, grown by the margin on each side. For
    // example, a 100x30 control at (10,10) with margin 3 gives a frame at (7,7), 106x36.
    const QRect r(m_bersaglio->mapTo(parentWidget(), QPoint(0, 0)), m_bersaglio->size());
    setGeometry(r.adjusted(-m_nMargine, -m_nMargine, m_nMargine, m_nMargine));
    // raise keeps the frame above sibling controls, including ones created after it.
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
    // Events are only observed, never consumed, so the target still receives them.
    return QWidget::eventFilter(watched, event);
}

void cCorniceFuoco::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Yellow between dark edges: visible on the window's teal, on white and
    // on the pale faces of the answers.
    p.setPen(QPen(Qt::black, 1));
    // With the default n=2 and margin 3, the dark line is at pixel 0 and the yellow at pixels 1–2.
    // The control starts at pixel 3, so the whole band lies outside it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const int n = m_nSpessore;
    p.fillRect(QRect(1, 1, width() - 2, n), QColor(255, 230, 0));
    p.fillRect(QRect(1, height() - 1 - n, width() - 2, n), QColor(255, 230, 0));
    p.fillRect(QRect(1, 1, n, height() - 2), QColor(255, 230, 0));
    p.fillRect(QRect(width() - 1 - n, 1, n, height() - 2), QColor(255, 230, 0));
    // The inner rectangle starts at n+1, just inside the yellow band.
    if (n > 2) {
        // A thick band gets an inner edge too, where it lies on the control.
        p.drawRect(rect().adjusted(n + 1, n + 1, -n - 2, -n - 2));
    }
}
