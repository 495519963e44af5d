/*
 * Builds the wizard's labels and colours from twip coordinates: Etichetta makes a plain-text
 * label, converts its place and width through Px and sets its text colour with ColoreTesto, while
 * Sfondo paints a widget with a solid colour.
 */
#include "printer/wizard/aspetto.h"

#include <QLabel>
#include <QPalette>

namespace Aspetto {

QFont Arial(qreal dPunti, bool bGrassetto) {
    return Twips::Font(QStringLiteral("Arial"), dPunti, bGrassetto);
}

QLabel* Etichetta(QWidget* parent, const QString& sTesto, const QFont& font, const QColor& colore,
                  int xTwips, int yTwips, int nLarghezzaTwips) {
    auto* label = new QLabel(sTesto, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    ColoreTesto(label, colore);
    if (nLarghezzaTwips > 0) {
        label->setWordWrap(true);
        const int nLarghezza = Px(nLarghezzaTwips);
        // heightForWidth gives the height of the wrapped text at that width, so a long text grows
        // the label downward, not sideways.
        label->setGeometry(Px(xTwips), Px(yTwips), nLarghezza, label->heightForWidth(nLarghezza));
    } else {
        label->move(Px(xTwips), Px(yTwips));
        label->adjustSize();
    }
    return label;
}

void Sfondo(QWidget* widget, const QColor& colore) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colore);
    widget->setPalette(palette);
    // Without auto-fill the widget does not paint its Window colour, and the parent shows through.
    widget->setAutoFillBackground(true);
}

void ColoreTesto(QWidget* widget, const QColor& colore) {
    QPalette palette = widget->palette();
    // WindowText only: Text is the check mark of a check box, drawn on white.
    palette.setColor(QPalette::WindowText, colore);
    widget->setPalette(palette);
}

} // namespace Aspetto
