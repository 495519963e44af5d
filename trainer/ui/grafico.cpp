/*
 * Draws three charts of the training statistics, per topic, per day and most often wrong, as
 * widgets derived from cGrafico. Each subclass computes a geometry from a size in Geometria and
 * paints from it in Disegna; the same geometry serves for tooltips, mouse and keys, so painting
 * and pointing agree at any size. cGrafico runs Disegna both on screen and into an image of any
 * size and pixel ratio, and refreshes the accessible description after new data. Aspetto holds the
 * shared colours, and Disegno the fonts, legend layout, hatching and size hints.
 */
#include "trainer/ui/grafico.h"

#include "trainer/ui/testoschermo.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace Aspetto {
// Shared colours; the bar series also differ by texture (none, single hatching, crossed hatching),
// so they can be told apart without colour.
QColor Sfondo() {
    return Qt::white;
}
QColor Testo() {
    return QColor(20, 20, 20);
}
QColor Traccia() {
    return QColor(228, 228, 228);
}
QColor Visti() {
    return QColor(40, 70, 140);
}
QColor Esatte() {
    return QColor(130, 200, 130);
}
QColor Sbagliate() {
    return QColor(170, 40, 40);
}
} // namespace Aspetto

namespace Disegno {

// Sizes are set in pixels, so text follows the chart's pixel layout rather than point sizes;
// family and other traits come from base.
QFont Carattere(const QFont& base, int nPixel, bool bGrassetto) {
    QFont f = base;
    f.setPixelSize(nPixel);
    f.setBold(bGrassetto);
    return f;
}

// One legend line high, with kMargine at the left, right and top; the width is never negative.
QRectF StrisciaLegenda(const QSizeF& dim) {
    return QRectF(kMargine, kMargine, std::max<qreal>(0, dim.width() - 2 * kMargine), kLegenda);
}

// The width is always 760. The height is the margins, the legend, an 8-pixel gap and the rows,
// counted as at least one row, so an empty chart still has room for its message.
QSize DimensioneARighe(std::size_t nRighe, qreal dRiga) {
    return QSize(760, static_cast<int>(2 * kMargine + kLegenda + 8 +
                                       dRiga * static_cast<qreal>(std::max<std::size_t>(1, nRighe))));
}

// Lines rise at 45 degrees, from (x, bottom) to (x + h, top), spaced passo apart. Starting h to
// the left of r lets a line entering through the left edge still cover the lower-left corner, and
// the clip trims every line to r.
void Tratteggia(QPainter& p, const QRectF& r, const QColor& colore, qreal passo, bool bIncrociato) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colore, 1.2));
    const qreal h = r.height();
    // save() and restore() keep the clip, pen and antialiasing from leaking to later drawing.
    for (qreal x = r.left() - h; x < r.right() + h; x += passo) {
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + h, r.top()));
        if (bIncrociato)
            p.drawLine(QPointF(x, r.top()), QPointF(x + h, r.bottom()));
    }
    p.restore();
}

std::vector<cPostoLegenda> PostiLegenda(const QFont& font, const QRectF& r,
                                        const std::vector<QString>& testi) {
    // Each entry is a 26×14 sample, a 6-pixel gap, its text (advance + 2), then 20 pixels before
    // the next entry.
    std::vector<cPostoLegenda> posti;
    const QFontMetricsF fm(font);
    qreal x = r.left();
    qreal yRiga = r.top();
    for (const QString& t : testi) {
        const qreal wTesto = fm.horizontalAdvance(t) + 2;
        // A narrow picture (a small screen at 200 %) would cut the legend:
        // the entry moves to a new line instead, where the strip has room
        // for one (a picture that keeps a strip of one line cuts as before).
        if (x > r.left() && x + 32 + wTesto > r.right() && yRiga + 2 * kLegenda <= r.bottom() + 0.5) {
            x = r.left();
            yRiga += kLegenda;
        }
        const qreal y = yRiga + kLegenda / 2;
        cPostoLegenda posto;
        posto.campione = QRectF(x, y - 7, 26, 14);
        posto.testo = QRectF(x + 32, yRiga, wTesto, kLegenda);
        posti.push_back(posto);
        x += 32 + wTesto + 20;
    }
    return posti;
}

qreal AltezzaLegenda(const QFont& font, qreal dLarghezza, const std::vector<QString>& testi) {
    // The layout is done in a strip tall enough never to refuse a wrap, so this is the height the
    // legend needs at that width.
    const auto posti = PostiLegenda(font, QRectF(0, 0, dLarghezza, 1e9), testi);
    return posti.empty() ? kLegenda : posti.back().testo.bottom();
}

void Legenda(QPainter& p, const QRectF& r, const std::vector<QString>& testi,
             const std::function<void(QPainter&, const QRectF&, std::size_t)>& campione) {
    const auto posti = PostiLegenda(p.font(), r, testi);
    // The callback paints each sample first, then a grey frame and the entry's text are drawn over
    // and beside it.
    for (std::size_t i = 0; i < posti.size(); ++i) {
        campione(p, posti[i].campione, i);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(posti[i].campione);
        p.setPen(Aspetto::Testo());
        p.drawText(posti[i].testo, Qt::AlignLeft | Qt::AlignVCenter, testi[i]);
    }
}

} // namespace Disegno

using namespace Disegno;

namespace {

// "3 errate, 1 esatta": one answer in the singular.
QString ConteggiSbagliata(int nSbagliate, int nEsatte) {
    // Zero is plural: 0 and 1 give "0 errate, 1 esatta".
    return (nSbagliate == 1 ? QStringLiteral("1 errata") : QStringLiteral("%1 errate").arg(nSbagliate)) +
           QStringLiteral(", ") +
           (nEsatte == 1 ? QStringLiteral("1 esatta") : QStringLiteral("%1 esatte").arg(nEsatte));
}

void BarraVisti(QPainter& p, const QRectF& r) {
    // Plain fill with no texture; a zero-width bar draws nothing.
    if (r.width() > 0)
        p.fillRect(r, Aspetto::Visti());
}

void BarraEsatte(QPainter& p, const QRectF& r) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(r, Aspetto::Esatte());
    // A single dark hatching over the green.
    Tratteggia(p, r, QColor(30, 90, 30), 6, false);
}

void BarraSbagliate(QPainter& p, const QRectF& r) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(r, Aspetto::Sbagliate());
    // A crossed light hatching over the red, unlike the single hatching of right answers.
    Tratteggia(p, r, QColor(255, 220, 220), 6, true);
}

// A number written on a bar: on a light plate, so that it reads over any
// part of the bar.
void TestoSuBarra(QPainter& p, const QRectF& traccia, const QString& testo) {
    // The plate starts 4 pixels into the track and is the text width + 8, but never wider than the
    // track minus 8; the plate is translucent (alpha 225).
    const QFontMetricsF fm(p.font());
    const qreal w = fm.horizontalAdvance(testo) + 8;
    const qreal h = fm.height();
    const QRectF piastra(traccia.left() + 4, traccia.center().y() - h / 2,
                         std::min(w, std::max<qreal>(0, traccia.width() - 8)), h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRoundedRect(piastra, 3, 3);
    p.setPen(Aspetto::Testo());
    p.drawText(piastra.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, testo);
    p.restore();
}

// The series of these pictures, as legend entries.
enum class Serie { Visti, Esatte, Sbagliate };
struct cVoceLegenda {
    Serie serie;
    QString sTesto;
};

void Legenda(QPainter& p, const QRectF& r, const std::vector<cVoceLegenda>& voci) {
    std::vector<QString> testi;
    for (const cVoceLegenda& v : voci)
        testi.push_back(v.sTesto);
    // Each sample is painted as its series' bar over the track colour, filling the whole sample.
    Disegno::Legenda(p, r, testi, [&voci](QPainter& q, const QRectF& riquadro, std::size_t i) {
        q.fillRect(riquadro, Aspetto::Traccia());
        switch (voci[i].serie) {
        case Serie::Visti:
            BarraVisti(q, riquadro);
            break;
        case Serie::Esatte:
            BarraEsatte(q, riquadro);
            break;
        case Serie::Sbagliate:
            BarraSbagliate(q, riquadro);
            break;
        }
    });
}

// Integer part, as every percentage of the trainer is shown.
QString Percento(double d) {
    // The cast truncates: 66.9 gives "66%".
    return QString::number(static_cast<int>(d)) + QLatin1Char('%');
}

// The top of the count scale: four equal steps of 1, 2 or 5 times a power
// of ten, so that every grid line carries a whole number.
qint64 ScalaTonda(qint64 n) {
    // Example: n = 7 gives a step of (7 + 3) / 4 = 2, and 2 is the first of 1, 2, 5 that reaches
    // it, so the top is 8; n = 23 gives a step of 6, which is reached only at 10, so the top is 40
    // with grid lines at 10, 20, 30. Callers pass at least 1, which gives a top of 4.
    const qint64 nPasso = (n + 3) / 4;
    qint64 s = 1;
    for (;;) {
        for (qint64 k : {1, 2, 5}) {
            if (s * k >= nPasso)
                return 4 * s * k;
        }
        s *= 10;
    }
}

} // namespace

// ------------------------------------------------------------------ cGrafico

cGrafico::cGrafico(QWidget* parent) : QWidget(parent) {
    // Every Disegna fills its whole area with the background first, so Qt need not clear the
    // widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QImage cGrafico::Immagine(qreal dDpr) const {
    return Immagine(size(), dDpr);
}

QImage cGrafico::Immagine(const QSize& dimensione, qreal dDpr) const {
    // Rounded up to whole device pixels: 760×420 at 1.5 gives 1140×630; the pixel ratio set next
    // lets Disegna keep working in logical units.
    const QSize pixel(static_cast<int>(std::ceil(dimensione.width() * dDpr)),
                      static_cast<int>(std::ceil(dimensione.height() * dDpr)));
    QImage img(pixel, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dDpr);
    img.fill(Aspetto::Sfondo());
    QPainter p(&img);
    p.setFont(font());
    // Only Disegna runs here, so the on-screen overlays that a subclass adds in paintEvent never
    // reach the image.
    Disegna(p, QRectF(QPointF(0, 0), QSizeF(dimensione)));
    return img;
}

void cGrafico::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    Disegna(p, QRectF(rect()));
}

void cGrafico::AggiornaDescrizione() {
    // Called by each ImpostaDati after storing the data, since Descrizione reads it.
    setAccessibleDescription(Descrizione());
    update();
}

QString cGrafico::SuggerimentoIn(const QPointF&) const {
    // The default has no per-point text, so event() falls back to QWidget's handling, which shows
    // the widget's own toolTip().
    return {};
}

bool cGrafico::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* h = static_cast<QHelpEvent*>(e);
        const QString s = SuggerimentoIn(h->pos());
        // A non-empty text is shown and the event is consumed; an empty one leaves it to QWidget.
        if (!s.isEmpty()) {
            QToolTip::showText(h->globalPos(), s, this);
            return true;
        }
    }
    return QWidget::event(e);
}

QFont FontTitolo(const QFont& base) {
    return Carattere(base, 12, true);
}

bool TitoloTagliato(const QFont& font, const QRectF& r, const QString& sTitolo) {
    // Compares the full text width with the room in r; TitoloSuUnaRiga cuts in exactly that case.
    return QFontMetricsF(font).horizontalAdvance(sTitolo) > r.width();
}

void TitoloSuUnaRiga(QPainter& p, const QRectF& r, const QString& sTitolo) {
    // Always one line, cut at the right with an ellipsis to the width of r.
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(sTitolo, Qt::ElideRight, r.width()));
}

// ---------------------------------------------------------- per topic

cGraficoArgomenti::cGraficoArgomenti(QWidget* parent) : cGrafico(parent) {
    setObjectName(QStringLiteral("grafArgomenti"));
    setAccessibleName(QStringLiteral("Andamento per argomento"));
}

void cGraficoArgomenti::ImpostaDati(std::vector<cVoceArgomento> voci) {
    // updateGeometry() is needed because sizeHint depends on the number of rows.
    m_voci = std::move(voci);
    updateGeometry();
    AggiornaDescrizione();
}

namespace {
// Two tracks of 22 pixels: the first at +2 to +24 and the second at +26 to +48 in each 58-pixel
// row, leaving 10 pixels before the next row.
constexpr qreal kRigaArgomento = 58;
constexpr qreal kTraccia = 22;
} // namespace

cGraficoArgomenti::cGeometria cGraficoArgomenti::Geometria(const QSizeF& dim) const {
    cGeometria g;
    g.legenda = StrisciaLegenda(dim);
    // 30 % of the width, clamped between 120 and 260: 760 gives 228, and 1000 gives 260.
    const qreal nTitolo = std::clamp<qreal>(dim.width() * 0.3, 120, 260);
    const qreal x0 = kMargine + nTitolo + 10;
    const qreal w = std::max<qreal>(0, dim.width() - x0 - kMargine);
    qreal y = g.legenda.bottom() + 8;
    for (const cVoceArgomento& v : m_voci) {
        cRiga r;
        r.titolo = QRectF(kMargine, y, nTitolo, kRigaArgomento - 6);
        r.tracciaVisti = QRectF(x0, y + 2, w, kTraccia);
        r.tracciaEsatte = QRectF(x0, y + 4 + kTraccia, w, kTraccia);
        // Example: 30 of 120 questions seen gives 0.25 of the track; with no questions, or counts
        // outside the range, the share is clamped to 0 to 1.
        const double quotaVisti =
            v.nQuesiti > 0 ? std::clamp(static_cast<double>(v.nVisti) / v.nQuesiti, 0.0, 1.0) : 0.0;
        r.barraVisti = QRectF(x0, r.tracciaVisti.top(), w * quotaVisti, kTraccia);
        const qint64 nRisp = v.nEsatte + v.nSbagliate;
        // With no answers the bar stays empty and the text says "nessuna risposta".
        const double quotaEsatte =
            nRisp > 0
                ? std::clamp(static_cast<double>(v.nEsatte) / static_cast<double>(nRisp), 0.0, 1.0)
                : 0.0;
        r.barraEsatte = QRectF(x0, r.tracciaEsatte.top(), w * quotaEsatte, kTraccia);
        g.righe.push_back(r);
        y += kRigaArgomento;
    }
    return g;
}

void cGraficoArgomenti::Disegna(QPainter& p, const QRectF& area) const {
    p.fillRect(area, Aspetto::Sfondo());
    const QFont base = p.font();
    p.setFont(Carattere(base, 12));
    // Recomputed from the area on every paint, so an image of another size gets a layout of its
    // own.
    const cGeometria g = Geometria(area.size());
    Legenda(p, g.legenda,
            {{Serie::Visti, QStringLiteral("Quesiti visti, sul totale dell'argomento")},
             {Serie::Esatte, QStringLiteral("Risposte esatte, sul totale delle risposte")}});
    // The legend is drawn even when there is no data, above the message.
    if (m_voci.empty()) {
        p.setPen(Aspetto::Testo());
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Nessun argomento nell'archivio."));
        return;
    }
    for (std::size_t i = 0; i < m_voci.size(); ++i) {
        const cVoceArgomento& v = m_voci[i];
        const cRiga& r = g.righe[i];
        p.setPen(Aspetto::Testo());
        p.setFont(FontTitolo(base));
        TitoloSuUnaRiga(p, r.titolo, v.sTitolo);
        p.setFont(Carattere(base, 12));

        p.fillRect(r.tracciaVisti, Aspetto::Traccia());
        BarraVisti(p, r.barraVisti);
        // Integer percentage: 30 of 120 gives 25.
        const int nPercVisti = v.nQuesiti > 0 ? (v.nVisti * 100) / v.nQuesiti : 0;
        TestoSuBarra(p, r.tracciaVisti,
                     QStringLiteral("%1 su %2 quesiti visti (%3%)")
                         .arg(v.nVisti)
                         .arg(v.nQuesiti)
                         .arg(nPercVisti));

        p.fillRect(r.tracciaEsatte, Aspetto::Traccia());
        BarraEsatte(p, r.barraEsatte);
        // Example: 7 right and 3 wrong give "70% esatte (7 su 10 risposte)".
        const qint64 nRisp = v.nEsatte + v.nSbagliate;
        TestoSuBarra(p, r.tracciaEsatte,
                     nRisp > 0 ? QStringLiteral("%1 esatte (%2 su %3 risposte)")
                                     .arg(Percento(100.0 * static_cast<double>(v.nEsatte) /
                                                   static_cast<double>(nRisp)))
                                     .arg(v.nEsatte)
                                     .arg(nRisp)
                               : QStringLiteral("nessuna risposta"));
    }
}

// One sentence per topic, joined by ".\n", read as the widget's accessible description.
QString cGraficoArgomenti::Descrizione() const {
    QStringList righe;
    for (const cVoceArgomento& v : m_voci) {
        const qint64 nRisp = v.nEsatte + v.nSbagliate;
        righe << QStringLiteral("%1: %2 su %3 quesiti visti; %4")
                     .arg(v.sTitolo)
                     .arg(v.nVisti)
                     .arg(v.nQuesiti)
                     .arg(nRisp > 0
                              ? QStringLiteral("%1 risposte esatte su %2").arg(v.nEsatte).arg(nRisp)
                              : QStringLiteral("nessuna risposta"));
    }
    return righe.join(QStringLiteral(".\n"));
}

QString cGraficoArgomenti::SuggerimentoIn(const QPointF& punto) const {
    // Hit testing uses the geometry at the widget's current size.
    return TitoloInteroIn(punto, Geometria(size()).righe, m_voci);
}

QSize cGraficoArgomenti::sizeHint() const {
    return DimensioneARighe(m_voci.size(), kRigaArgomento);
}

QSize cGraficoArgomenti::minimumSizeHint() const {
    // Only the width can shrink, down to 420; the height stays that of the hint, so rows are never
    // squeezed.
    return QSize(420, sizeHint().height());
}

// ------------------------------------------------------------------ per day

cGraficoGiorni::cGraficoGiorni(QWidget* parent) : cGrafico(parent) {
    setObjectName(QStringLiteral("grafGiorni"));
    setAccessibleName(QStringLiteral("Andamento per giorno"));
    // StrongFocus lets the arrow keys choose a bar; mouse tracking lets the hovered bar update
    // without a button pressed.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setToolTip(QString()); // given per bar
}

void cGraficoGiorni::ImpostaDati(std::vector<cVoceGiorno> voci, const QString& sPeriodo) {
    m_voci = std::move(voci);
    m_sPeriodo = sPeriodo;
    // A hover index from the old data would point at another day, so it is cleared.
    m_nSotto = -1;
    // The keyboard starts on the latest bar with answers, else the last.
    m_nCorrente = static_cast<int>(m_voci.size()) - 1;
    // With no days m_nCorrente stays -1, and the loop does not run.
    for (int i = m_nCorrente; i >= 0; --i) {
        if (m_voci[static_cast<std::size_t>(i)].nRisposte > 0) {
            m_nCorrente = i;
            break;
        }
    }
    AggiornaDescrizione();
}

cGraficoGiorni::cGeometria cGraficoGiorni::Geometria(const QSizeF& dim) const {
    cGeometria g;
    g.legenda = StrisciaLegenda(dim);
    // An 18-pixel line under the legend, where paintEvent writes the chosen bar's values.
    g.dettaglio = QRectF(kMargine, g.legenda.bottom() + 2,
                         std::max<qreal>(0, dim.width() - 2 * kMargine), 18);
    // 46 pixels at the left hold the scale numbers, and 36 below hold the day labels and the
    // period line.
    const qreal sinistra = kMargine + 46;
    const qreal destra = kMargine + 12;
    const qreal sotto = kMargine + 36;
    const qreal alto = g.dettaglio.bottom() + 10;
    g.grafico = QRectF(sinistra, alto, std::max<qreal>(0, dim.width() - sinistra - destra),
                       std::max<qreal>(0, dim.height() - alto - sotto));
    qint64 nMax = 0;
    for (const cVoceGiorno& v : m_voci)
        nMax = std::max(nMax, v.nRisposte);
    // Example: a busiest day of 23 answers gives a scale of 40, so each answer is 1/40 of the plot
    // height.
    g.nScala = ScalaTonda(std::max<qint64>(1, nMax));
    const auto n = static_cast<qreal>(std::max<std::size_t>(1, m_voci.size()));
    const qreal passo = g.grafico.width() / n;
    // The bar covers 70 % of its step and is never thinner than one pixel.
    const qreal larghezza = std::max<qreal>(1, passo * 0.7);
    const qreal unita = g.grafico.height() / static_cast<qreal>(g.nScala);
    for (std::size_t i = 0; i < m_voci.size(); ++i) {
        const cVoceGiorno& v = m_voci[i];
        const qreal cx = g.grafico.left() + passo * (static_cast<qreal>(i) + 0.5);
        // Right answers are clamped to 0 through nRisposte, so the right part never exceeds the
        // bar and the wrong part is never negative.
        const qint64 nEsatte = std::clamp<qint64>(v.nEsatte, 0, v.nRisposte);
        const qreal hTot = unita * static_cast<qreal>(v.nRisposte);
        const qreal hOk = unita * static_cast<qreal>(nEsatte);
        const qreal x = cx - larghezza / 2;
        g.barre.emplace_back(x, g.grafico.bottom() - hTot, larghezza, hTot);
        g.esatte.emplace_back(x, g.grafico.bottom() - hOk, larghezza, hOk);
        // The wrong part sits on top. Example: hTot 80 and hOk 60 give a 60-pixel right part at
        // the bottom and a 20-pixel wrong part above it.
        g.errate.emplace_back(x, g.grafico.bottom() - hTot, larghezza, hTot - hOk);
    }
    return g;
}

int cGraficoGiorni::BarraIn(const QPointF& punto) const {
    const cGeometria g = Geometria(size());
    // The plot is widened 4 pixels up and down so that points on a bar's outline still count.
    if (m_voci.empty() || !g.grafico.adjusted(0, -4, 0, 4).contains(punto))
        return -1;
    const qreal passo = g.grafico.width() / static_cast<qreal>(m_voci.size());
    // Example: a plot 700 wide with 7 days has steps of 100, so a point 250 from the left is bar
    // 2; the clamp maps the right edge to the last bar.
    const int n = static_cast<int>((punto.x() - g.grafico.left()) / passo);
    return std::clamp(n, 0, static_cast<int>(m_voci.size()) - 1);
}

int cGraficoGiorni::BarraMostrata() const {
    // The hovered bar wins; the keyboard's bar shows only while the chart has the focus.
    if (m_nSotto >= 0)
        return m_nSotto;
    return hasFocus() ? m_nCorrente : -1;
}

void cGraficoGiorni::ImpostaBarraCorrente(int n) {
    if (m_voci.empty())
        return;
    // Left past the first bar or Right past the last stays at the end bar.
    m_nCorrente = std::clamp(n, 0, static_cast<int>(m_voci.size()) - 1);
    // Screen readers hear the bar chosen.
    setAccessibleName(QStringLiteral("Andamento per giorno: ") + Dettaglio(m_nCorrente));
    update();
}

QString cGraficoGiorni::Dettaglio(int n) const {
    if (n < 0 || n >= static_cast<int>(m_voci.size()))
        return {};
    const cVoceGiorno& v = m_voci[static_cast<std::size_t>(n)];
    // The label stands in when no date is given.
    const QString sQuando = v.sData.isEmpty() ? v.sEtichetta : v.sData;
    if (v.nRisposte == 0)
        return sQuando + QStringLiteral(": nessuna risposta");
    const qint64 nEsatte = std::clamp<qint64>(v.nEsatte, 0, v.nRisposte);
    // Example: 10 answers with 7 right give "...: 10 risposte, 7 esatte (70%), 3 errate".
    return QStringLiteral("%1: %2 risposte, %3 esatte (%4), %5 errate")
        .arg(sQuando)
        .arg(v.nRisposte)
        .arg(nEsatte)
        .arg(Percento(100.0 * static_cast<double>(nEsatte) / static_cast<double>(v.nRisposte)))
        .arg(v.nRisposte - nEsatte);
}

void cGraficoGiorni::Disegna(QPainter& p, const QRectF& area) const {
    p.fillRect(area, Aspetto::Sfondo());
    const QFont base = p.font();
    p.setFont(Carattere(base, 12));
    const cGeometria g = Geometria(area.size());
    Legenda(p, g.legenda,
            {{Serie::Esatte, QStringLiteral("Risposte esatte")}, {Serie::Sbagliate, QStringLiteral("Risposte errate")}});

    // Grid and the one scale: answers given.
    const QRectF& r = g.grafico;
    p.setFont(Carattere(base, 11));
    // Five lines, a solid base and four dashed. g.nScala is a multiple of 4, so every label is
    // whole: 40 gives 0, 10, 20, 30, 40.
    for (int k = 0; k <= 4; ++k) {
        const qreal y = r.bottom() - r.height() * k / 4.0;
        p.setPen(QPen(QColor(200, 200, 200), 1, k == 0 ? Qt::SolidLine : Qt::DashLine));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Aspetto::Testo());
        p.drawText(QRectF(kMargine, y - 8, r.left() - kMargine - 6, 16),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(g.nScala * k / 4));
    }

    // The message appears only when no day has answers; the empty grid stays behind it.
    bool bRisposte = false;
    for (const cVoceGiorno& v : m_voci)
        bRisposte = bRisposte || v.nRisposte > 0;
    if (!bRisposte) {
        p.setFont(Carattere(base, 13));
        const QString sVuoto = QStringLiteral("Nessuna risposta registrata nel periodo.");
        // On a plate of the background, so that the grid's dashed lines do
        // not run through the words.
        const QRectF testo = QFontMetricsF(p.font()).boundingRect(r, Qt::AlignCenter, sVuoto);
        p.fillRect(testo.adjusted(-8, -4, 8, 4), Aspetto::Sfondo());
        p.setPen(Aspetto::Testo());
        p.drawText(r, Qt::AlignCenter, sVuoto);
    }

    // Stacked bars: right answers at the bottom, wrong ones on top, each
    // with its texture, and an outline round the whole.
    for (std::size_t i = 0; i < g.barre.size(); ++i) {
        // Days with no answers get no bar, so no flat outline is drawn on the base line.
        if (g.barre[i].height() <= 0)
            continue;
        BarraEsatte(p, g.esatte[i]);
        BarraSbagliate(p, g.errate[i]);
        p.setPen(QPen(QColor(60, 70, 100), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(g.barre[i]);
    }

    // Labels under the plot, as many as fit without overlapping.
    p.setPen(Aspetto::Testo());
    p.setFont(Carattere(base, 11));
    const QFontMetricsF fm(p.font());
    // Every label gets the width of the widest label + 10, so the spacing below is uniform.
    qreal nLargEtichetta = 0;
    for (const cVoceGiorno& v : m_voci)
        nLargEtichetta = std::max(nLargEtichetta, fm.horizontalAdvance(v.sEtichetta) + 10);
    const qreal passo = r.width() / static_cast<qreal>(std::max<std::size_t>(1, m_voci.size()));
    // Example: labels 60 wide and steps of 25 give ceil(2.4) = 3, so every third bar is labelled,
    // counted from the last.
    const auto nOgni = static_cast<std::size_t>(
        std::max<qreal>(1, std::ceil(nLargEtichetta / std::max<qreal>(1, passo))));
    // From the end, so that today is always labelled. A label wider than
    // the room beside its bar is moved inside the picture rather than cut
    // at its edge (a cut date reads as another date); one that would then
    // touch its neighbour is left out.
    qreal nLiberoFinoA = area.right();
    for (std::size_t k = 0; k < m_voci.size(); k += nOgni) {
        const std::size_t i = m_voci.size() - 1 - k;
        const qreal cx = r.left() + passo * (static_cast<qreal>(i) + 0.5);
        QRectF etichetta(cx - nLargEtichetta / 2, r.bottom() + 6, nLargEtichetta, 16);
        if (etichetta.right() > area.right())
            etichetta.moveRight(area.right());
        if (etichetta.left() < area.left())
            etichetta.moveLeft(area.left());
        // A label that would overlap the one already placed to its right is skipped, and its tick
        // is not drawn.
        if (etichetta.right() > nLiberoFinoA)
            continue;
        nLiberoFinoA = etichetta.left();
        p.drawLine(QPointF(cx, r.bottom()), QPointF(cx, r.bottom() + 4));
        p.drawText(etichetta, Qt::AlignHCenter | Qt::AlignTop, m_voci[i].sEtichetta);
    }
    p.setFont(Carattere(base, 11, true));
    // The period is written 20 pixels under the plot, below the day labels.
    p.drawText(QRectF(r.left(), r.bottom() + 20, r.width(), 16), Qt::AlignHCenter | Qt::AlignTop,
               m_sPeriodo);
}

void cGraficoGiorni::paintEvent(QPaintEvent* e) {
    // The chart is drawn first, then the chosen bar's highlight and values over it.
    cGrafico::paintEvent(e);
    const int n = BarraMostrata();
    if (n < 0)
        return;
    // On screen only: the bar whose values are read, and the values.
    QPainter p(this);
    const cGeometria g = Geometria(size());
    // n is at least 0 only when there is at least one day, since BarraIn and ImpostaBarraCorrente
    // both stop on an empty list, so the count here is never zero.
    const qreal passo = g.grafico.width() / static_cast<qreal>(m_voci.size());
    const QRectF colonna(g.grafico.left() + passo * n, g.grafico.top(), passo, g.grafico.height());
    p.fillRect(colonna, QColor(40, 70, 140, 28));
    p.setPen(QPen(Aspetto::Testo(), 1, hasFocus() ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(colonna.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(Carattere(font(), 12, true));
    p.setPen(Aspetto::Testo());
    // The values are cut at the right to fit the detail line.
    p.drawText(g.dettaglio, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font())
                   .elidedText(Dettaglio(n), Qt::ElideRight, g.dettaglio.width()));
}

bool cGraficoGiorni::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* h = static_cast<QHelpEvent*>(e);
        // The event is always consumed; outside the bars any visible tooltip is hidden, so the
        // base class's tooltip handling never runs for this chart.
        const int n = BarraIn(h->pos());
        if (n >= 0)
            QToolTip::showText(h->globalPos(), Dettaglio(n), this);
        else
            QToolTip::hideText();
        return true;
    }
    return cGrafico::event(e);
}

void cGraficoGiorni::mouseMoveEvent(QMouseEvent* e) {
    const int n = BarraIn(e->position());
    // A repaint happens only when the hovered bar changes, not on every mouse move.
    if (n != m_nSotto) {
        m_nSotto = n;
        update();
    }
    cGrafico::mouseMoveEvent(e);
}

void cGraficoGiorni::leaveEvent(QEvent* e) {
    // Leaving clears the hover, so only the keyboard's bar (with the focus) or nothing stays
    // marked.
    m_nSotto = -1;
    update();
    cGrafico::leaveEvent(e);
}

void cGraficoGiorni::focusInEvent(QFocusEvent* e) {
    // Reapplying the current bar sets the accessible name and repaints; with no days it does
    // nothing.
    ImpostaBarraCorrente(m_nCorrente);
    cGrafico::focusInEvent(e);
}

void cGraficoGiorni::focusOutEvent(QFocusEvent* e) {
    // Repaints to remove the highlight, which is shown only with the focus.
    update();
    cGrafico::focusOutEvent(e);
}

void cGraficoGiorni::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
        ImpostaBarraCorrente(m_nCorrente - 1);
        break;
    case Qt::Key_Right:
        ImpostaBarraCorrente(m_nCorrente + 1);
        break;
    case Qt::Key_Home:
        ImpostaBarraCorrente(0);
        break;
    case Qt::Key_End:
        ImpostaBarraCorrente(static_cast<int>(m_voci.size()) - 1);
        break;
    default:
        cGrafico::keyPressEvent(e);
        return;
    }
    // Handled keys are accepted so they go no further; all other keys go to the base class.
    e->accept();
}

QString cGraficoGiorni::Descrizione() const {
    // The period comes first, then one line for each day with answers.
    QStringList righe;
    righe << m_sPeriodo;
    for (int i = 0; i < static_cast<int>(m_voci.size()); ++i)
        if (m_voci[static_cast<std::size_t>(i)].nRisposte > 0)
            righe << Dettaglio(i);
    // A size of 1 means that only the period was added.
    if (righe.size() == 1)
        righe << QStringLiteral("nessuna risposta registrata nel periodo");
    righe << QStringLiteral("Frecce a sinistra e a destra: scegli la barra");
    return righe.join(QStringLiteral(".\n"));
}

QSize cGraficoGiorni::sizeHint() const {
    return QSize(760, 420);
}

QSize cGraficoGiorni::minimumSizeHint() const {
    // Small enough for the window to fit a 1366 x 768 screen at 200 %.
    return QSize(320, 170);
}

// ------------------------------------------------------------ most often wrong

namespace {
// Bars are 18 pixels high, with 4 pixels free above and below in each 26-pixel row.
constexpr qreal kRigaSbagliata = 26;

// A long topic takes at most this much of a row's label, so that the start
// of the question still shows after it.
qreal LarghezzaArgomento(const QRectF& etichetta) {
    return etichetta.width() * 0.4;
}
} // namespace

cGraficoSbagliati::cGraficoSbagliati(QWidget* parent) : cGrafico(parent) {
    setObjectName(QStringLiteral("grafSbagliati"));
    setAccessibleName(QStringLiteral("Quesiti sbagliati più spesso"));
    setFocusPolicy(Qt::StrongFocus);
    // Also shown, after the full topic, by SuggerimentoIn when a topic is cut.
    setToolTip(QStringLiteral("Doppio clic o Invio: mostra il testo del quesito. "
                              "Frecce su e giù: scegli il quesito."));
}

void cGraficoSbagliati::ImpostaDati(std::vector<cVoceSbagliata> voci) {
    m_voci = std::move(voci);
    // The first row is current when there is data, -1 otherwise.
    m_nCorrente = m_voci.empty() ? -1 : 0;
    updateGeometry();
    AggiornaDescrizione();
}

void cGraficoSbagliati::ImpostaRigaCorrente(int n) {
    if (m_voci.empty())
        return;
    m_nCorrente = std::clamp(n, 0, static_cast<int>(m_voci.size()) - 1);
    update();
}

cGraficoSbagliati::cGeometria cGraficoSbagliati::Geometria(const QSizeF& dim) const {
    cGeometria g;
    g.legenda = StrisciaLegenda(dim);
    // The label takes half the width, clamped between 150 and 520, and the counts column is fixed
    // at 150; the bars share what is left.
    const qreal nEtichetta = std::clamp<qreal>(dim.width() * 0.5, 150, 520);
    const qreal nNumeri = 150;
    const qreal x0 = kMargine + nEtichetta + 8;
    const qreal w = std::max<qreal>(0, dim.width() - x0 - nNumeri - kMargine - 8);
    // At least 1, and the largest total of answers in any row; every row is scaled to it, so the
    // busiest row fills w.
    int nMax = 1;
    for (const cVoceSbagliata& v : m_voci)
        nMax = std::max(nMax, v.nSbagliate + v.nEsatte);
    qreal y = g.legenda.bottom() + 8;
    for (const cVoceSbagliata& v : m_voci) {
        cRiga r;
        // The row rectangle extends 4 pixels beyond the margins on each side, for the highlight
        // and for hit testing.
        r.riga = QRectF(kMargine - 4, y, dim.width() - 2 * kMargine + 8, kRigaSbagliata);
        r.etichetta = QRectF(kMargine, y, nEtichetta, kRigaSbagliata);
        // Example: with nMax 20, a row with 5 wrong and 3 right gets 25 % and 15 % of w, and the
        // right part starts where the wrong one ends.
        const qreal ws = w * v.nSbagliate / nMax;
        const qreal we = w * v.nEsatte / nMax;
        r.barraSbagliate = QRectF(x0, y + 4, ws, kRigaSbagliata - 8);
        r.barraEsatte = QRectF(x0 + ws, y + 4, we, kRigaSbagliata - 8);
        r.numeri = QRectF(x0 + w + 8, y, nNumeri, kRigaSbagliata);
        g.righe.push_back(r);
        y += kRigaSbagliata;
    }
    return g;
}

int cGraficoSbagliati::RigaIn(const QPointF& punto) const {
    const cGeometria g = Geometria(size());
    // Rows are stacked without overlap, so at most one contains the point.
    for (std::size_t i = 0; i < g.righe.size(); ++i) {
        if (g.righe[i].riga.contains(punto))
            return static_cast<int>(i);
    }
    return -1;
}

void cGraficoSbagliati::Disegna(QPainter& p, const QRectF& area) const {
    p.fillRect(area, Aspetto::Sfondo());
    const QFont base = p.font();
    p.setFont(Carattere(base, 12));
    const cGeometria g = Geometria(area.size());
    Legenda(p, g.legenda,
            {{Serie::Sbagliate, QStringLiteral("Risposte errate")}, {Serie::Esatte, QStringLiteral("Risposte esatte")}});
    if (m_voci.empty()) {
        p.setPen(Aspetto::Testo());
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Nessuna risposta errata registrata."));
        return;
    }
    const QFontMetricsF fm(p.font());
    for (std::size_t i = 0; i < m_voci.size(); ++i) {
        const cVoceSbagliata& v = m_voci[i];
        const cRiga& r = g.righe[i];
        // The current row is always tinted; the dotted frame is added only while the chart has the
        // focus.
        if (static_cast<int>(i) == m_nCorrente) {
            p.fillRect(r.riga, QColor(222, 230, 248));
            if (hasFocus()) {
                p.setPen(QPen(Aspetto::Testo(), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.riga.adjusted(0.5, 0.5, -0.5, -0.5));
            }
        }
        p.setPen(Aspetto::Testo());
        // The start of the question says which one it is; the code alone
        // does not.
        QString sEtichetta = QStringLiteral("%1. cod. %2 – %3")
                                 .arg(i + 1)
                                 .arg(v.nIDGazzetta)
                                 .arg(fm.elidedText(v.sArgomento, Qt::ElideRight,
                                                    LarghezzaArgomento(r.etichetta)));
        if (!v.sTesto.isEmpty())
            sEtichetta += QStringLiteral(": ") + QString(v.sTesto).simplified();
        p.drawText(r.etichetta, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(sEtichetta, Qt::ElideRight, r.etichetta.width()));
        BarraSbagliate(p, r.barraSbagliate);
        BarraEsatte(p, r.barraEsatte);
        p.setPen(Aspetto::Testo());
        p.drawText(r.numeri, Qt::AlignLeft | Qt::AlignVCenter,
                   ConteggiSbagliata(v.nSbagliate, v.nEsatte));
    }
}

QString cGraficoSbagliati::Descrizione() const {
    QStringList righe;
    for (std::size_t i = 0; i < m_voci.size(); ++i) {
        const cVoceSbagliata& v = m_voci[i];
        righe << QStringLiteral("%1. codice %2, %3: %4. %5")
                     .arg(i + 1)
                     .arg(v.nIDGazzetta)
                     .arg(v.sArgomento)
                     .arg(ConteggiSbagliata(v.nSbagliate, v.nEsatte))
                     .arg(QString(v.sTesto).simplified());
    }
    if (righe.isEmpty())
        righe << QStringLiteral("Nessuna risposta errata registrata");
    return righe.join(QStringLiteral(".\n"));
}

QString cGraficoSbagliati::SuggerimentoIn(const QPointF& punto) const {
    const int n = RigaIn(punto);
    if (n < 0)
        return {};
    const cVoceSbagliata& v = m_voci[static_cast<std::size_t>(n)];
    const QRectF etichetta = Geometria(size()).righe[static_cast<std::size_t>(n)].etichetta;
    const QFont f = Carattere(font(), 12);
    // Measured with the same 12-pixel font as the drawing, so the tooltip appears exactly when the
    // topic was cut; otherwise the empty result lets the widget's own tooltip show.
    if (QFontMetricsF(f).horizontalAdvance(v.sArgomento) <= LarghezzaArgomento(etichetta))
        return {};
    // The whole topic, then what the row's own tooltip says.
    return TestoSchermo::SuggerimentoTitolo(v.sArgomento) + QStringLiteral("<p>") +
           toolTip().toHtmlEscaped() + QStringLiteral("</p>");
}

QSize cGraficoSbagliati::sizeHint() const {
    return DimensioneARighe(m_voci.size(), kRigaSbagliata);
}

QSize cGraficoSbagliati::minimumSizeHint() const {
    // Only the width can shrink, down to 460; the height follows the rows.
    return QSize(460, sizeHint().height());
}

void cGraficoSbagliati::mousePressEvent(QMouseEvent* e) {
    // A press outside the rows changes nothing; either way the base class handles the press as
    // well.
    const int n = RigaIn(e->position());
    if (n >= 0)
        ImpostaRigaCorrente(n);
    cGrafico::mousePressEvent(e);
}

void cGraficoSbagliati::mouseDoubleClickEvent(QMouseEvent* e) {
    const int n = RigaIn(e->position());
    // A double click outside every row is ignored and is not passed on.
    if (n < 0)
        return;
    ImpostaRigaCorrente(n);
    // The signal carries nCodice, not the nIDGazzetta shown on the row.
    emit apriQuesito(m_voci[static_cast<std::size_t>(n)].nCodice);
}

void cGraficoSbagliati::keyPressEvent(QKeyEvent* e) {
    const int nUltima = static_cast<int>(m_voci.size()) - 1;
    switch (e->key()) {
    // Steps of one or ten rows, clamped to the list, so Up on the first row and PageDown near the
    // end stop at the ends.
    case Qt::Key_Up:
        ImpostaRigaCorrente(m_nCorrente - 1);
        break;
    case Qt::Key_Down:
        ImpostaRigaCorrente(m_nCorrente + 1);
        break;
    case Qt::Key_PageUp:
        ImpostaRigaCorrente(m_nCorrente - 10);
        break;
    case Qt::Key_PageDown:
        ImpostaRigaCorrente(m_nCorrente + 10);
        break;
    case Qt::Key_Home:
        ImpostaRigaCorrente(0);
        break;
    case Qt::Key_End:
        ImpostaRigaCorrente(nUltima);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter does nothing when there are no rows, that is when m_nCorrente is -1.
        if (m_nCorrente >= 0)
            emit apriQuesito(m_voci[static_cast<std::size_t>(m_nCorrente)].nCodice);
        break;
    default:
        cGrafico::keyPressEvent(e);
        return;
    }
    e->accept();
}
