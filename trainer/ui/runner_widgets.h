#pragma once
// Small widgets of the test window: a push button that paints its face in
// its own colour and wraps its caption (the side-column buttons carry long
// captions in narrow, tall faces), and an answer box that reports a click on
// any of its parts.

#include <QPushButton>
#include <QWidget>

class cPulsanteColorato : public QPushButton {
    Q_OBJECT
public:
    cPulsanteColorato(const QString& testo, const QColor& faccia, QWidget* parent = nullptr);

    // Face colour; repaints only when it changes.
    void ImpostaFaccia(const QColor& colore);
    QColor Faccia() const { return m_faccia; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_faccia;
};

// A plain panel with its own background colour (the picture boxes of the
// window). Colours are written only when they change, so that the pointer
// tracking repaints nothing while the pointer rests.
class cPannello : public QWidget {
    Q_OBJECT
public:
    explicit cPannello(const QColor& sfondo, QWidget* parent = nullptr);
    void ImpostaSfondo(const QColor& colore);
    QColor Sfondo() const;
};

// Answer box i: a click released inside the box or any of its children
// (strip, letter, text) is one answer. Children leave mouse presses to it.
// Without a mouse it is a button: Tab reaches it (a click leaves the focus
// to the window, so a mouse user sees the window as before), Space or Enter
// answers it, and screen readers see a push button named after the answer
// whose action answers it.
class cBoxRisposta : public cPannello {
    Q_OBJECT
public:
    cBoxRisposta(int nIndice, QWidget* parent = nullptr);
    int Indice() const { return m_nIndice; }

    // The answer chosen without the mouse (keys, screen readers).
    void Premi();

signals:
    void cliccato(int nIndice);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_nIndice;
    bool m_bPremuto = false;
};
