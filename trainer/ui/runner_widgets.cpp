#include "trainer/ui/runner_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// A press asked by a screen reader runs from the event loop, after the
// reply: an answer opens the feedback dialog and a side button a message
// box or a file dialog, modal loops that would otherwise hold the reader's
// call (and the reader with it) until they close.
template <typename Widget, typename Metodo> void PremiDopo(Widget* w, Metodo metodo) {
    QMetaObject::invokeMethod(w, metodo, Qt::QueuedConnection);
}

// What a screen reader sees of an answer box: a push button with the
// answer's name whose default action answers it. Its strip, letter and text
// are drawing only: the button is read as one object, as a push button is.
class cAccessibileBoxRisposta : public QAccessibleWidget {
public:
    explicit cAccessibileBoxRisposta(cBoxRisposta* box)
        : QAccessibleWidget(box, QAccessible::Button) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        QStringList nomi = QAccessibleWidget::actionNames();
        if (Attiva())
            nomi.prepend(pressAction());
        return nomi;
    }

    void doAction(const QString& sAzione) override {
        if (sAzione == pressAction()) {
            if (Attiva())
                PremiDopo(static_cast<cBoxRisposta*>(widget()), &cBoxRisposta::Premi);
            return;
        }
        QAccessibleWidget::doAction(sAzione);
    }

    QStringList keyBindingsForAction(const QString& sAzione) const override {
        if (sAzione == pressAction()) {
            const auto* box = static_cast<const cBoxRisposta*>(widget());
            return {QString(QChar(u'A' + box->Indice()))};
        }
        return QAccessibleWidget::keyBindingsForAction(sAzione);
    }

private:
    bool Attiva() const { return widget()->isEnabled() && widget()->isVisible(); }
};

// The side buttons: push buttons as Qt shows them, pressed from the event
// loop (see PremiDopo).
class cAccessibilePulsante : public QAccessibleWidget {
public:
    explicit cAccessibilePulsante(cPulsanteColorato* pulsante)
        : QAccessibleWidget(pulsante, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = static_cast<const QAbstractButton*>(widget())->text();
        return s;
    }

    QStringList actionNames() const override {
        QStringList nomi = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && widget()->isVisible())
            nomi.prepend(pressAction());
        return nomi;
    }

    void doAction(const QString& sAzione) override {
        if (sAzione == pressAction()) {
            if (widget()->isEnabled() && widget()->isVisible())
                PremiDopo(static_cast<QAbstractButton*>(widget()), &QAbstractButton::click);
            return;
        }
        QAccessibleWidget::doAction(sAzione);
    }
};

QAccessibleInterface* FabbricaAccessibili(const QString& sClasse, QObject* oggetto) {
    if (sClasse == QLatin1String("cBoxRisposta"))
        if (auto* box = qobject_cast<cBoxRisposta*>(oggetto))
            return new cAccessibileBoxRisposta(box);
    if (sClasse == QLatin1String("cPulsanteColorato"))
        if (auto* pulsante = qobject_cast<cPulsanteColorato*>(oggetto))
            return new cAccessibilePulsante(pulsante);
    return nullptr;
}

void InstallaFabbrica() {
    static const bool bFatto = [] {
        QAccessible::installFactory(FabbricaAccessibili);
        return true;
    }();
    (void)bFatto;
}

} // namespace

cPulsanteColorato::cPulsanteColorato(const QString& testo, const QColor& faccia, QWidget* parent)
    : QPushButton(testo, parent) {
    InstallaFabbrica();
    // Tab reaches it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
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
    : cPannello(QColor(255, 224, 192), parent), m_nIndice(nIndice) {
    InstallaFabbrica();
    setFocusPolicy(Qt::TabFocus);
}

void cBoxRisposta::Premi() {
    emit cliccato(m_nIndice);
}

void cBoxRisposta::keyPressEvent(QKeyEvent* event) {
    const int nTasto = event->key();
    const bool bPremi = nTasto == Qt::Key_Space || nTasto == Qt::Key_Return ||
                        nTasto == Qt::Key_Enter;
    if (bPremi && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // A held key answers once, not the questions that follow as well.
        if (!event->isAutoRepeat())
            Premi();
        return;
    }
    cPannello::keyPressEvent(event);
}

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
