/*
 * Keeps topic titles cut to the width of a list or drop-down list. Each entry stores the whole
 * title under RuoloTitolo and shows an elided copy, with a tooltip only when something was cut
 * off. Aggiungi stores the title and cuts it at once; Segui installs a filter, owned by the
 * widget, that cuts every entry again on resize or font change. Imposta changes text and tooltip
 * only when the cut text differs, so a repeat at the same width changes nothing.
 */
#include "trainer/ui/titoli.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

#include "trainer/ui/testoschermo.h"

namespace Titoli {

namespace {

// Room the item view leaves round a text (focus frame and margins), and the
// drop-down list's arrow.
constexpr int kMargineLista = 8;
constexpr int kMargineCombo = 32;

// Contents width, less the vertical scroll bar when shown, less the margins; never below 1.
// Example: 300 wide with a 17-pixel bar gives 275.
int Larghezza(const QListWidget* lista) {
    int n = lista->contentsRect().width();
    if (lista->verticalScrollBar()->isVisibleTo(lista))
        n -= lista->verticalScrollBar()->sizeHint().width();
    return std::max(1, n - kMargineLista);
}

// The combo's own width less the arrow's room: 200 gives 168.
int Larghezza(const QComboBox* combo) {
    return std::max(1, combo->width() - kMargineCombo);
}

QString Suggerimento(const QString& sTitolo, const QString& sEliso) {
    // Only where something was cut off: a short title needs no tooltip.
    return sEliso == sTitolo ? QString() : TestoSchermo::SuggerimentoTitolo(sTitolo);
}

void Imposta(QListWidgetItem* item, const QFont& font, int nLarghezza) {
    const QString sTitolo = item->data(RuoloTitolo).toString();
    const QString sEliso = Eliso(sTitolo, font, nLarghezza);
    if (item->text() != sEliso) {
        item->setText(sEliso);
        item->setToolTip(Suggerimento(sTitolo, sEliso));
    }
}

void Imposta(QComboBox* combo, int n, int nLarghezza) {
    const QString sTitolo = combo->itemData(n, RuoloTitolo).toString();
    const QString sEliso = Eliso(sTitolo, combo->font(), nLarghezza);
    if (combo->itemText(n) != sEliso) {
        combo->setItemText(n, sEliso);
        combo->setItemData(n, Suggerimento(sTitolo, sEliso), Qt::ToolTipRole);
    }
}

void Taglia(QListWidget* lista) {
    const int n = Larghezza(lista);
    for (int i = 0; i < lista->count(); ++i)
        Imposta(lista->item(i), lista->font(), n);
}

void Taglia(QComboBox* combo) {
    const int n = Larghezza(combo);
    for (int i = 0; i < combo->count(); ++i)
        Imposta(combo, i, n);
}

// Cuts the entries again after a change of width or font.
template <class T>
class cSegui : public QObject {
public:
    // Parented to the watched widget, so the filter is destroyed with it.
    explicit cSegui(T* w) : QObject(w), m_w(w) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange)
            Taglia(m_w);
        // Passes the event on, so the widget still handles it.
        return QObject::eventFilter(o, e);
    }

private:
    T* m_w;
};

} // namespace

QString Eliso(const QString& sTesto, const QFont& font, int nLarghezza) {
    return QFontMetrics(font).elidedText(sTesto, Qt::ElideRight, nLarghezza);
}

void Aggiungi(QListWidget* lista, const QString& sTitolo) {
    auto* item = new QListWidgetItem;
    item->setData(RuoloTitolo, sTitolo);
    Imposta(item, lista->font(), Larghezza(lista));
    lista->addItem(item);
}

void Aggiungi(QComboBox* combo, const QString& sTitolo) {
    // Added with empty text, then titled through RuoloTitolo, which Imposta reads; a non-empty
    // title then always differs from the empty text and is set.
    combo->addItem(QString());
    const int n = combo->count() - 1;
    combo->setItemData(n, sTitolo, RuoloTitolo);
    Imposta(combo, n, Larghezza(combo));
}

QString Titolo(const QListWidget* lista, int n) {
    const QListWidgetItem* item = lista->item(n);
    return item != nullptr ? item->data(RuoloTitolo).toString() : QString();
}

QString Titolo(const QComboBox* combo, int n) {
    return n >= 0 && n < combo->count() ? combo->itemData(n, RuoloTitolo).toString() : QString();
}

void Segui(QListWidget* lista) {
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setTextElideMode(Qt::ElideRight);
    auto* filtro = new cSegui<QListWidget>(lista);
    lista->installEventFilter(filtro);
    // The viewport is watched too: its size also changes when the vertical scroll bar appears or
    // goes.
    lista->viewport()->installEventFilter(filtro);
}

void Segui(QComboBox* combo) {
    combo->installEventFilter(new cSegui<QComboBox>(combo));
}

} // namespace Titoli
