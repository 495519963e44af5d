#pragma once
// A plain progress bar: a light grey frame with a light blue filling whose
// width shows how far the work is. Every new value repaints the bar and lets
// the event loop run once, so that the window stays alive during long work
// done on the GUI thread.

#include <QWidget>

class ProgressSlider : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSlider(QWidget* parent = nullptr);

    // The value that means 100 %. Nothing is redrawn.
    void SetBarUpper(int nUpper);

    // Fills the bar in proportion to nValue / upper, from a sliver at 0 to
    // the full inner width at the upper value, within those two widths. With
    // an upper value of 0 the width stays as it was. Pending events are
    // processed once in every case.
    void SetBarValue(int nValue);

    int Upper() const { return m_nUpper; }

private:
    QWidget* m_barOuter;
    QWidget* m_barInner;
    int m_nMinWidth;  // inner width at 0 %
    int m_nFullWidth; // inner width at 100 %, the inner box's design width
    int m_nUpper = 100;
};
