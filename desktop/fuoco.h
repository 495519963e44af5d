#pragma once
// A clearly visible focus: a bright frame drawn around whichever control of
// its window has the keyboard focus. The window's controls keep their own
// look (coloured faces, palettes); the frame lies above them and lets every
// click through.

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
