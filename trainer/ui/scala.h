#pragma once
// Uniform down-scaling of a window whose drawn layout does not fit the
// screen: every child's place, size and font are multiplied by one factor,
// so the window keeps its look, only smaller. At factor 1 (the layout fits)
// everything is exactly as drawn.
//
// Each child keeps its drawn ("design") geometry and font size in dynamic
// properties; the factor lives on the window. A window records its children
// once they are built (Registra), then applies a factor whenever the room
// it has changes (Applica). Code that places or sizes a child after that
// goes through ImpostaGeometria / Sposta / ImpostaFont with design values,
// so that the record stays true and the factor is applied.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Scala {

// The factor that makes `progetto` fit in `disponibile`: 1 when it fits,
// otherwise the smaller of the two ratios. Never above 1, never 0.
double FattorePer(const QSize& progetto, const QSize& disponibile);

// The factor applied to `w`'s window (1 before any).
double Fattore(const QWidget* w);

// Records, at design size, the geometry and font of every child of
// `finestra` (windows of their own excluded) and the window's own size.
// Children recorded before keep their record. A label sized to its text
// is re-sized to its text when scaled.
void Registra(QWidget* finestra);

// Applies factor `s` to `finestra` and to every recorded child. A window
// of fixed size gets its design size times `s` as fixed size.
void Applica(QWidget* finestra, double s);

// Places `w` at design geometry `progetto` (pixels at full size).
void ImpostaGeometria(QWidget* w, const QRect& progetto);
// Moves `w` to design position `progetto`, keeping its size.
void Sposta(QWidget* w, const QPoint& progetto);
// Gives `w` the font `progetto`, at design size.
void ImpostaFont(QWidget* w, const QFont& progetto);
// The design font of `w` (its font when none was recorded).
QFont FontProgetto(const QWidget* w);

// Leaves `w` out of every scaling (a widget that places itself).
void Escludi(QWidget* w);

// A design rectangle at factor `s`, edge by edge: rectangles that do not
// overlap at full size do not overlap once scaled.
QRect Scalato(const QRect& r, double s);

// For fixed-size windows: the factor that fits the window (its design
// size plus a title bar) in the available area of its screen, applied,
// and the window centred there. Call before every showing.
void AdattaAlloSchermo(QWidget* finestra);

// For windows of free size (dialogs with layouts, file dialogs): no larger
// than the available area of their screen, frame included, and moved
// inside it. The window's minimum size is lowered where it would not fit,
// so that its layout gives way. Call when it is about to be shown.
void EntroLoSchermo(QWidget* finestra);

} // namespace Scala
