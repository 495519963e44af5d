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
    // The frame's yellow band is `nSpessore` pixels wide between two dark
    // lines, `nMargine` pixels of it outside the control and the rest over
    // its edge: controls packed close together (the test window's answers,
    // two pixels apart) need a band that lies on the control itself.
    explicit cCorniceFuoco(QWidget* finestra, int nMargine = 3, int nSpessore = 2);

    // The control framed now; nullptr when the focus is elsewhere.
    QWidget* Bersaglio() const { return m_bersaglio; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Segui(QWidget* ora);
    void Aggiorna();

    QPointer<QWidget> m_bersaglio;
    int m_nMargine;
    int m_nSpessore;
};

// Enter (either key) on a push button of `finestra` that has the focus
// presses it, in plain windows as in dialogs; Qt leaves Enter to a
// dialog's default button only. Buttons created later are not covered.
void InvioPremePulsanti(QWidget* finestra);
