/*
 * Scales a window of fixed-position controls by one factor so it fits on its screen. Registra
 * stores each widget's design geometry, font size and column widths as dynamic properties, once
 * per widget. Applica then recomputes everything from those stored values times the factor, so
 * repeated scalings never compound rounding. The factor lives on the top-level window and Fattore
 * reads it back. ImpostaGeometria, Sposta and ImpostaFont change the design values after
 * registration. AdattaAlloSchermo chains registering, computing the factor, applying it and
 * centring.
 */
#include "desktop/scala.h"

#include <QApplication>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QTreeView>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Scala {

namespace {

// kFattore sits on the top-level window and holds the factor in use. The other properties hold
// design-size values on each widget.
constexpr char kFattore[] = "zel7ScalaFattore";
constexpr char kGeometria[] = "zel7ScalaGeometria";
constexpr char kPunti[] = "zel7ScalaPunti";
constexpr char kPixel[] = "zel7ScalaPixel";
constexpr char kAuto[] = "zel7ScalaAuto";
constexpr char kDimensione[] = "zel7ScalaDimensione";
constexpr char kSezioni[] = "zel7ScalaSezioni";
constexpr char kEscluso[] = "zel7ScalaEscluso";

int Arrotonda(double d) {
    return static_cast<int>(std::lround(d));
}

// Equal minimum and maximum sizes mark a size fixed with setFixedSize. Such a widget must be
// re-fixed before setGeometry can change its size.
bool DimensioneFissa(const QWidget* w) {
    return w->minimumSize() == w->maximumSize();
}

// Always starts from the stored design size, never from the current font. For example, 8.25pt at
// s=0.8 gives 6.6pt. A widget with nothing stored is left alone.
void ApplicaFont(QWidget* w, double s) {
    const QVariant punti = w->property(kPunti);
    const QVariant pixel = w->property(kPixel);
    if (!punti.isValid() && !pixel.isValid())
        return;
    QFont f = w->font();
    if (punti.isValid())
        f.setPointSizeF(std::max(1.0, punti.toDouble() * s));
    else
        f.setPixelSize(std::max(1, Arrotonda(pixel.toInt() * s)));
    if (f != w->font())
        w->setFont(f);
}

// Exactly one of the two properties is kept. The point size is stored when the font has one;
// otherwise pointSizeF is not positive and the pixel size is stored instead.
void RegistraFont(QWidget* w, const QFont& f) {
    if (f.pointSizeF() > 0) {
        w->setProperty(kPunti, f.pointSizeF());
        w->setProperty(kPixel, QVariant());
    } else {
        w->setProperty(kPixel, f.pixelSize());
        w->setProperty(kPunti, QVariant());
    }
}

void ApplicaGeometria(QWidget* w, double s) {
    const QVariant g = w->property(kGeometria);
    if (!g.isValid())
        return;
    // For a label sized to its text, only the top-left corner of the scaled rectangle is used
    // directly.
    const QRect r = Scalato(g.toRect(), s);
    if (w->property(kAuto).toBool()) {
        // A label sized to its text: the scaled font decides its size.
        w->move(r.topLeft());
        w->adjustSize();
        // Font sizes and letters round to whole pixels, so scaled text can
        // outgrow its drawn width and run under the control beside it: a
        // smaller font, a step at a time, until it fits again.
        if (s < 1.0) {
            QFont f = w->font();
            // Each step takes off 1 pixel from a pixel-sized font, or 0.25pt from a point-sized
            // one. It stops at 1 pixel or 1.25pt even if the text still overflows.
            while (w->width() > r.width()) {
                if (f.pixelSize() > 1)
                    f.setPixelSize(f.pixelSize() - 1);
                else if (f.pointSizeF() > 1.25)
                    f.setPointSizeF(f.pointSizeF() - 0.25);
                else
                    break;
                w->setFont(f);
                w->adjustSize();
            }
        }
        return;
    }
    // Re-fixing first; otherwise setGeometry would be held to the old fixed size.
    if (DimensioneFissa(w))
        w->setFixedSize(r.size());
    w->setGeometry(r);
}

// Children that their parent places itself (the parts of a list, a combo
// box, a button, or anything under a layout) are left to it.
bool PostoDalGenitore(const QWidget* w, const QWidget* finestra) {
    // Walks up the ancestors, stopping at the window being scaled.
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != finestra;
         p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) != nullptr ||
            qobject_cast<const QComboBox*>(p) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(p) != nullptr ||
            qobject_cast<const QAbstractButton*>(p) != nullptr ||
            qobject_cast<const QLineEdit*>(p) != nullptr)
            return true;
    }
    // A direct child that appears in its parent's layout is placed by that layout.
    const QWidget* genitore = w->parentWidget();
    return genitore != nullptr && genitore->layout() != nullptr &&
           genitore->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

// Columns beyond those recorded keep their width; each scaled width is at least 1 pixel.
void ApplicaSezioni(QHeaderView* h, double s) {
    const QVariantList sezioni = h->property(kSezioni).toList();
    for (int i = 0; i < sezioni.size() && i < h->count(); ++i)
        h->resizeSection(i, std::max(1, Arrotonda(sezioni[i].toInt() * s)));
}

} // namespace

// The smaller ratio keeps the proportions, and the window is never enlarged past 1. For example,
// design 1000x800 in 1280x700 gives sx=1.28 and sy=0.875, so the factor is 0.875. An empty size on
// either side gives 1.0.
double FattorePer(const QSize& progetto, const QSize& disponibile) {
    if (progetto.isEmpty() || disponibile.isEmpty())
        return 1.0;
    const double sx = static_cast<double>(disponibile.width()) / progetto.width();
    const double sy = static_cast<double>(disponibile.height()) / progetto.height();
    // A floor keeps the window usable on absurdly small areas.
    return std::clamp(std::min(sx, sy), 0.2, 1.0);
}

// A window never scaled has no stored factor and reads as 1.0.
double Fattore(const QWidget* w) {
    const QVariant v = w->window()->property(kFattore);
    return v.isValid() ? v.toDouble() : 1.0;
}

// Scales both corners, not the size, so rectangles that share an edge still share it after
// rounding. For example, [0,3) and [3,6) at s=0.5 become [0,2) and [2,3). Rounding each width of 3
// on its own would give 2 and 2, a total of 4 instead of 3.
QRect Scalato(const QRect& r, double s) {
    const int x0 = Arrotonda(r.x() * s);
    const int y0 = Arrotonda(r.y() * s);
    const int x1 = Arrotonda((r.x() + r.width()) * s);
    const int y1 = Arrotonda((r.y() + r.height()) * s);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Only values not yet stored are recorded, so a second call picks up just the widgets added since.
// Current sizes are divided by the current factor to recover design values.
void Registra(QWidget* finestra) {
    if (!finestra->property(kDimensione).isValid())
        finestra->setProperty(kDimensione, finestra->size());
    if (!finestra->property(kPunti).isValid() && !finestra->property(kPixel).isValid())
        RegistraFont(finestra, finestra->font());
    const double s = Fattore(finestra);
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (w->isWindow() || w->property(kEscluso).toBool() || PostoDalGenitore(w, finestra))
            continue;
        if (!w->property(kGeometria).isValid()) {
            // Recorded as it is now, brought back to design size.
            const QRect r = w->geometry();
            w->setProperty(kGeometria, QRect(Arrotonda(r.x() / s), Arrotonda(r.y() / s),
                                             Arrotonda(r.width() / s), Arrotonda(r.height() / s)));
            const auto* etichetta = qobject_cast<const QLabel*>(w);
            // An unwrapped label whose size equals its size hint is taken to be sized to its text;
            // later scalings resize it with adjustSize.
            w->setProperty(kAuto, etichetta != nullptr && !etichetta->wordWrap() &&
                                      w->size() == w->sizeHint());
        }
        if (!w->property(kPunti).isValid() && !w->property(kPixel).isValid()) {
            QFont f = w->font();
            // Only a point size is divided back by the factor; a pixel size is recorded as it
            // stands.
            if (f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() / s);
            RegistraFont(w, f);
        }
        // A list's column widths are part of its drawn look.
        auto* vista = qobject_cast<QTreeView*>(w);
        if (QHeaderView* h = vista != nullptr ? vista->header() : nullptr;
            h != nullptr && !h->property(kSezioni).isValid()) {
            QVariantList sezioni;
            for (int i = 0; i < h->count(); ++i)
                sezioni << Arrotonda(h->sectionSize(i) / s);
            h->setProperty(kSezioni, sezioni);
        }
    }
}

void Applica(QWidget* finestra, double s) {
    // Stored first, so Fattore reports the new factor from here on, for example in a later
    // ImpostaGeometria.
    finestra->setProperty(kFattore, s);
    ApplicaFont(finestra, s);
    const QVariant d = finestra->property(kDimensione);
    // Only a fixed-size window is resized; a resizable one keeps the size it has.
    if (d.isValid() && DimensioneFissa(finestra)) {
        const QSize dim = d.toSize();
        finestra->setFixedSize(std::max(1, Arrotonda(dim.width() * s)),
                               std::max(1, Arrotonda(dim.height() * s)));
    }
    // Fonts first: labels sized to their text measure it with the new font.
    const QList<QWidget*> figli = finestra->findChildren<QWidget*>();
    // findChildren is recursive; child windows are skipped, since they are scaled on their own.
    for (QWidget* w : figli)
        if (!w->isWindow())
            ApplicaFont(w, s);
    for (QWidget* w : figli) {
        if (w->isWindow())
            continue;
        ApplicaGeometria(w, s);
        if (auto* vista = qobject_cast<QTreeView*>(w); vista != nullptr && vista->header())
            ApplicaSezioni(vista->header(), s);
    }
}

// Registra skips a widget marked this way. Applica then finds nothing stored on it and leaves it
// untouched.
void Escludi(QWidget* w) {
    w->setProperty(kEscluso, true);
}

// Clearing kAuto makes later scalings give this widget its full rectangle, not just its position.
void ImpostaGeometria(QWidget* w, const QRect& progetto) {
    w->setProperty(kGeometria, progetto);
    w->setProperty(kAuto, false);
    const QRect r = Scalato(progetto, Fattore(w));
    if (w->geometry() != r)
        w->setGeometry(r);
}

// Keeps the stored design size. When none is stored, the size is derived from the current one
// divided by the factor.
void Sposta(QWidget* w, const QPoint& progetto) {
    const double s = Fattore(w);
    QRect g = w->property(kGeometria).toRect();
    if (!w->property(kGeometria).isValid())
        g = QRect(progetto, QSize(Arrotonda(w->width() / s), Arrotonda(w->height() / s)));
    g.moveTopLeft(progetto);
    w->setProperty(kGeometria, g);
    w->move(Scalato(g, s).topLeft());
}

// Records the design font and applies it at once at the window's current factor.
void ImpostaFont(QWidget* w, const QFont& progetto) {
    RegistraFont(w, progetto);
    QFont f = progetto;
    const double s = Fattore(w);
    if (progetto.pointSizeF() > 0)
        f.setPointSizeF(std::max(1.0, progetto.pointSizeF() * s));
    else
        f.setPixelSize(std::max(1, Arrotonda(progetto.pixelSize() * s)));
    if (f != w->font())
        w->setFont(f);
}

// Only a recorded point size is restored. A pixel-sized font comes back at its current, scaled
// size.
QFont FontProgetto(const QWidget* w) {
    QFont f = w->font();
    const QVariant punti = w->property(kPunti);
    if (punti.isValid())
        f.setPointSizeF(punti.toDouble());
    return f;
}

namespace {

// The room the window's screen leaves free (the primary screen's before the
// window has one); empty without any screen.
QRect AreaDisponibile(const QWidget* finestra) {
    // Before the window is placed on a screen, screen() may be null.
    const QScreen* schermo = finestra->screen();
    if (schermo == nullptr)
        schermo = QGuiApplication::primaryScreen();
    return schermo != nullptr ? schermo->availableGeometry() : QRect();
}

} // namespace

// Registering first guarantees that the design size in kDimensione is stored.
void AdattaAlloSchermo(QWidget* finestra) {
    Registra(finestra);
    const QRect area = AreaDisponibile(finestra);
    if (area.isEmpty())
        return;
    const QSize progetto = finestra->property(kDimensione).toSize();
    // The frame is known once the window has been shown; before that a
    // title bar is allowed for.
    int nCornice = finestra->frameGeometry().height() - finestra->height();
    // Before the first showing the frame height is not yet known, so the style's title-bar height
    // stands for it.
    if (nCornice <= 0)
        nCornice = finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The frame is added to the design height so the whole framed window fits. For example, design
    // 800x600 with a 30-pixel frame in a 1920x600 area gives 600/630, about 0.952.
    const double s =
        FattorePer(progetto + QSize(0, nCornice), area.size());
    // Applica runs only when the factor changes, so repeated calls do not re-lay-out the window.
    if (s != Fattore(finestra))
        Applica(finestra, s);
    // Centres the framed window in the free area.
    finestra->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                       finestra->frameGeometry().size(), area)
                       .topLeft());
}

// Does no scaling: only shrinks the window to the free area and pulls it back inside.
void EntroLoSchermo(QWidget* finestra) {
    const QRect area = AreaDisponibile(finestra);
    if (area.isEmpty())
        return;
    // Frame not known before the first showing: a title bar and thin
    // borders are allowed for.
    QSize cornice = finestra->frameGeometry().size() - finestra->size();
    if (cornice.height() <= 0)
        cornice = QSize(2, finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2);
    const QSize massima(std::max(1, area.width() - cornice.width()),
                        std::max(1, area.height() - cornice.height()));
    // The minimum size is capped first, since otherwise resize could not go below it.
    finestra->setMinimumSize(finestra->minimumSizeHint().boundedTo(massima));
    finestra->resize(finestra->size().boundedTo(massima));
    QRect esterna(finestra->pos(), finestra->size() + cornice);
    // std::max keeps clamp's upper bound from falling below its lower one when the window is wider
    // than the area. For example, area 0–1919 and width 2000 pin the window's left edge at 0.
    esterna.moveLeft(std::clamp(esterna.left(), area.left(),
                                std::max(area.left(), area.right() + 1 - esterna.width())));
    esterna.moveTop(std::clamp(esterna.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - esterna.height())));
    finestra->move(esterna.topLeft());
}

} // namespace Scala
