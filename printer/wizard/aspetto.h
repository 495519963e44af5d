#pragma once
// Shared look of the wizard: its places and sizes are designed in twips
// (1/1440 inch, 15 to a device-independent pixel; the desktop library's
// twips.h, as for the trainer) and its labels use Arial.

#include <QColor>
#include <QFont>
#include <QString>

#include "desktop/twips.h"

class QLabel;
class QWidget;

namespace Aspetto {

using Twips::Px;

QFont Arial(qreal dPunti, bool bGrassetto = false);

// A label with a transparent background, text colour and font; sized to
// its text unless a width is given, in which case it wraps.
QLabel* Etichetta(QWidget* parent, const QString& sTesto, const QFont& font, const QColor& colore,
                  int xTwips, int yTwips, int nLarghezzaTwips = 0);

void Sfondo(QWidget* widget, const QColor& colore);
void ColoreTesto(QWidget* widget, const QColor& colore);

} // namespace Aspetto
