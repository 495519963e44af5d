#pragma once
// Topic titles of any length in lists and drop-down lists: each entry shows
// its title on one line, cut with "…" to the width the list has, and keeps
// the whole title in its tooltip and under RuoloTitolo, where the code that
// reads a choice finds it. A title as long as a page (a hand-made bank) then
// neither makes the list scroll sideways nor widens a drop-down list past
// the screen.

#include <QFont>
#include <QString>

#include <Qt>

class QComboBox;
class QListWidget;

namespace Titoli {

inline constexpr int RuoloTitolo = Qt::UserRole + 40;

// Adds an entry at the end.
void Aggiungi(QListWidget* lista, const QString& sTitolo);
void Aggiungi(QComboBox* combo, const QString& sTitolo);

// The whole title of entry n; empty outside the list.
QString Titolo(const QListWidget* lista, int n);
QString Titolo(const QComboBox* combo, int n);

// Cuts the entries again whenever the list's width or font changes (a
// window scaled down to a small screen). Call once, after creating it; the
// list never shows a horizontal scroll bar afterwards.
void Segui(QListWidget* lista);
void Segui(QComboBox* combo);

// `sTesto` on one line no wider than `nLarghezza` pixels in `font`.
QString Eliso(const QString& sTesto, const QFont& font, int nLarghezza);

} // namespace Titoli
