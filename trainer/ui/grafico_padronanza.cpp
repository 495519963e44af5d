/*
 * Draws, per topic, one bar split into consolidated, in-learning and new questions, with a legend
 * above and the counts written under each bar. Geometria turns m_voci and a width into every
 * rectangle and the total height. Disegna, SuggerimentoIn and heightForWidth each recompute it, so
 * painting, tooltips and the height the layout asks for agree. ImpostaDati replaces m_voci and
 * then asks for a new geometry and a new description.
 */
#include "trainer/ui/grafico_padronanza.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSizePolicy>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Disegno;

namespace {

// kRiga is the row pitch and kBarra the bar height; the count line under a bar gets kRiga - kBarra
// - 10 = 22 before the row grows.
constexpr qreal kRiga = 56;
constexpr qreal kBarra = 24;

QColor ColoreConsolidate() {
    return Aspetto::Visti(); // dark, solid
}
QColor ColoreApprendimento() {
    return Aspetto::Esatte(); // lighter, hatched
}
QColor ColoreTratteggio() {
    return QColor(30, 90, 30);
}
QColor ColoreNuove() {
    return Aspetto::Traccia(); // light, plain
}


// nTipo follows the order of TestiLegenda: 0 consolidated, 1 in learning, anything else new. Empty
// rectangles draw nothing, so a category with no questions leaves no sliver.
void Parte(QPainter& p, const QRectF& r, int nTipo) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    switch (nTipo) {
    case 0:
        p.fillRect(r, ColoreConsolidate());
        break;
    case 1:
        p.fillRect(r, ColoreApprendimento());
        Tratteggia(p, r, ColoreTratteggio(), 6, false);
        break;
    default:
        p.fillRect(r, ColoreNuove());
        break;
    }
}

// A count inside its part, on a white plate, when it fits.
void Conteggio(QPainter& p, const QRectF& parte, int n) {
    if (n <= 0)
        return;
    const QString testo = QString::number(n);
    const QFontMetricsF fm(p.font());
    const qreal w = fm.horizontalAdvance(testo) + 8;
    const qreal h = fm.height();
    // A plate needs 2 spare on each side: text 14 wide gives w = 22, so the part must be at least
    // 26 wide.
    if (w + 4 > parte.width())
        return;
    const QRectF piastra(parte.center().x() - w / 2, parte.center().y() - h / 2, w, h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(piastra, 3, 3);
    p.setPen(Aspetto::Testo());
    p.drawText(piastra, Qt::AlignCenter, testo);
    p.restore();
}

const std::vector<QString>& TestiLegenda() {
    static const std::vector<QString> testi{QStringLiteral("Consolidate (note al 90% fra una settimana)"),
                                            QStringLiteral("In apprendimento"),
                                            QStringLiteral("Nuove (mai risposte)")};
    return testi;
}

constexpr int kFlagNumeri = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QString Numeri(const cVocePadronanza& v) {
    return QStringLiteral("%1 consolidate · %2 in apprendimento · %3 nuove · da ripassare oggi: %4")
        .arg(v.nConsolidate)
        .arg(v.nInApprendimento)
        .arg(v.nNuove)
        .arg(v.nDaRipassare);
}

// The counts as drawn: a narrow picture wraps them between the parts, never
// inside one ("da ripassare oggi: 4" stays whole).
QString NumeriDisegnati(const cVocePadronanza& v) {
    // Non-breaking spaces inside each part leave only the " · " separators as wrap points.
    // Geometria measures this same string with kFlagNumeri, so the height it reserves matches what
    // Disegna draws.
    QStringList parti = Numeri(v).split(QStringLiteral(" · "));
    for (QString& parte : parti)
        parte.replace(QLatin1Char(' '), QChar(0x00A0));
    return parti.join(QStringLiteral(" · "));
}

} // namespace

cGraficoPadronanza::cGraficoPadronanza(QWidget* parent) : cGrafico(parent) {
    setObjectName(QStringLiteral("grafPadronanza"));
    setAccessibleName(QStringLiteral("Padronanza per argomento"));
    // Narrower, the legend and the counts take more lines: the scroll area
    // asks the height for the width it gives.
    QSizePolicy politica = sizePolicy();
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void cGraficoPadronanza::ImpostaDati(std::vector<cVocePadronanza> voci) {
    m_voci = std::move(voci);
    // The number of rows and the wrapped counts change the height, so the layout must ask sizeHint
    // and heightForWidth again.
    updateGeometry();
    AggiornaDescrizione();
}

cGraficoPadronanza::cGeometria cGraficoPadronanza::Geometria(const QSizeF& dim) const {
    cGeometria g;
    const QFont carattere = Carattere(font(), 12);
    g.legenda = StrisciaLegenda(dim);
    g.legenda.setHeight(AltezzaLegenda(carattere, g.legenda.width(), TestiLegenda()));
    // The title column is 30% of the width, kept between 120 and 260: width 600 gives 180, width
    // 1000 gives 260.
    const qreal nTitolo = std::clamp<qreal>(dim.width() * 0.3, 120, 260);
    const qreal x0 = kMargine + nTitolo + 10;
    const qreal w = std::max<qreal>(0, dim.width() - x0 - kMargine);
    const QFontMetricsF fm(carattere);
    const qreal hNumeri = kRiga - kBarra - 10; // one line, and room to spare
    qreal y = g.legenda.bottom() + 8;
    for (const cVocePadronanza& v : m_voci) {
        cRiga r;
        r.traccia = QRectF(x0, y + 2, w, kBarra);
        // Beside its bar, on one line.
        r.titolo = QRectF(kMargine, r.traccia.top(), nTitolo, kBarra);
        // Parts are proportional to the counts: w = 400 with 3, 1 and 4 questions gives 150, 50
        // and 200. A topic with no questions divides by 1, so every part is 0 wide and only the
        // track shows.
        const qreal nTot = std::max(1, v.Totale());
        const qreal wc = w * v.nConsolidate / nTot;
        const qreal wa = w * v.nInApprendimento / nTot;
        r.consolidate = QRectF(x0, r.traccia.top(), wc, kBarra);
        r.apprendimento = QRectF(x0 + wc, r.traccia.top(), wa, kBarra);
        // nuove takes what is left of w, so the three parts together fill the track.
        r.nuove = QRectF(x0 + wc + wa, r.traccia.top(),
                         v.Totale() > 0 ? std::max<qreal>(0, w - wc - wa) : 0, kBarra);
        // The counts wrap under the bar where one line is too short for them.
        const qreal hTesto =
            std::ceil(fm.boundingRect(QRectF(0, 0, std::max<qreal>(1, w), 1e6), kFlagNumeri, NumeriDisegnati(v)).height());
        r.numeri = QRectF(x0, r.traccia.bottom() + 2, w, std::max(hNumeri, hTesto));
        g.righe.push_back(r);
        // A row grows only by what its counts need beyond 22: counts 44 tall move y on by 56 + 22
        // = 78.
        y += kRiga + (r.numeri.height() - hNumeri);
    }
    // An empty list still reserves one row under the legend, so the message Disegna writes has
    // room.
    g.dAltezza = std::max<qreal>(y, g.legenda.bottom() + 8 + kRiga) + kMargine;
    return g;
}
void cGraficoPadronanza::Disegna(QPainter& p, const QRectF& area) const {
    p.fillRect(area, Aspetto::Sfondo());
    const QFont base = p.font();
    p.setFont(Carattere(base, 12));
    const cGeometria g = Geometria(area.size());

    // Legend: a sample of each part and its name.
    Legenda(p, g.legenda, TestiLegenda(),
            [](QPainter& q, const QRectF& riquadro, std::size_t i) {
                // The index passed in becomes Parte's nTipo, so TestiLegenda must keep the order
                // consolidated, learning, new.
                Parte(q, riquadro, static_cast<int>(i));
            });
    // The legend is drawn before this check, so it shows even when there are no topics.
    if (m_voci.empty()) {
        p.setPen(Aspetto::Testo());
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Nessun argomento nell'archivio."));
        return;
    }
    for (std::size_t i = 0; i < m_voci.size(); ++i) {
        const cVocePadronanza& v = m_voci[i];
        // Geometria pushes one row per entry of m_voci, in order, so index i matches.
        const cRiga& r = g.righe[i];
        p.setPen(Aspetto::Testo());
        p.setFont(FontTitolo(base));
        TitoloSuUnaRiga(p, r.titolo, v.sTitolo);
        p.setFont(Carattere(base, 12));

        // The track is filled with the new-questions colour first, so a topic with no questions
        // still shows a plain bar.
        p.fillRect(r.traccia, ColoreNuove());
        Parte(p, r.consolidate, 0);
        Parte(p, r.apprendimento, 1);
        Parte(p, r.nuove, 2);
        // Thin white seams between parts, and a frame around the bar.
        p.setPen(QPen(Qt::white, 1.5));
        // A seam is drawn only when a non-empty part follows, judged by the counts.
        if (r.consolidate.width() > 0 && v.nInApprendimento + v.nNuove > 0)
            p.drawLine(r.consolidate.topRight(), r.consolidate.bottomRight());
        if (r.apprendimento.width() > 0 && v.nNuove > 0)
            p.drawLine(r.apprendimento.topRight(), r.apprendimento.bottomRight());
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.traccia);
        Conteggio(p, r.consolidate, v.nConsolidate);
        Conteggio(p, r.apprendimento, v.nInApprendimento);
        Conteggio(p, r.nuove, v.nNuove);

        p.setPen(Aspetto::Testo());
        p.drawText(r.numeri, kFlagNumeri, NumeriDisegnati(v));
    }
}

QString cGraficoPadronanza::Descrizione() const {
    QStringList righe;
    for (const cVocePadronanza& v : m_voci)
        righe << v.sTitolo + QStringLiteral(": ") + Numeri(v);
    // Entries are joined with ".\n", so the last one ends without a full stop; no topics gives an
    // empty string.
    return righe.join(QStringLiteral(".\n"));
}

QString cGraficoPadronanza::SuggerimentoIn(const QPointF& punto) const {
    return TitoloInteroIn(punto, Geometria(size()).righe, m_voci);
}

QSize cGraficoPadronanza::sizeHint() const {
    const QSize base = DimensioneARighe(m_voci.size(), kRiga);
    // The height comes from heightForWidth, so the hint includes legend lines and wrapped counts
    // at that width.
    return QSize(base.width(), heightForWidth(base.width()));
}

QSize cGraficoPadronanza::minimumSizeHint() const {
    return QSize(420, heightForWidth(420));
}

int cGraficoPadronanza::heightForWidth(int nLarghezza) const {
    // Rounded up so that fractional row heights are never cut off.
    return static_cast<int>(std::ceil(Geometria(QSizeF(nLarghezza, 0)).dAltezza));
}

bool cGraficoPadronanza::hasHeightForWidth() const {
    return true;
}
