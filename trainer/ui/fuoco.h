#pragma once
// A clearly visible focus: a bright frame drawn around whichever control of
// its window has the keyboard focus. The window's controls keep their own
// look (coloured faces, palettes); the frame lies above them and lets every
// click through. And Enter on a focused button, which presses it.

#include <QPointer>
#include <QWidget>

class cCorniceFuoco : public QWidget {
    Q_OBJECT
public:
    explicit cCorniceFuoco(QWidget* finestra);

    // The control framed now; nullptr when the focus is elsewhere.
    QWidget* Bersaglio() const { return m_bersaglio; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Segui(QWidget* ora);
    void Aggiorna();

    QPointer<QWidget> m_bersaglio;
};

// Enter (either key) on a push button of `finestra` that has the focus
// presses it, in plain windows as in dialogs; Qt leaves Enter to a
// dialog's default button only. Buttons created later are not covered.
void InvioPremePulsanti(QWidget* finestra);
