/*
 * Paints the two layout samples and the program icon, and turns mouse releases and keys into
 * clicked signals. cCampioneFormato fills itself with m_sfondo, draws a white sheet inset by
 * kMargine, then draws rows or a grid with m_nRisposte answers per question. m_nRisposte is
 * clamped to 1..kMaxRisposte, which keeps every index into kRisposte in range and the column
 * divisor above zero. The icon is drawn at four sizes in units of a sixteenth of its side.
 */
#include "printer/wizard/campioni.h"

#include <QKeyEvent>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// The sample sheet leaves this margin of the background colour around it,
// so that the choice shows as a coloured frame.
constexpr int kMargine = 4;

// Three entries, one for each of the three questions both samples draw; domanda takes only 0 to 2.
const char* const kNumeri[] = {"UNO", "DUE", "TRE"};
const char* const kRisposte[] = {"Prima risposta", "Seconda risposta", "Terza risposta",
                                 "Quarta risposta", "Quinta risposta"};
constexpr int kMaxRisposte = 5;

QFont fontCampione(int nPixel, bool bGrassetto, bool bCorsivo = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(nPixel);
    font.setBold(bGrassetto);
    font.setItalic(bCorsivo);
    return font;
}

QString domanda(int i) {
    return QStringLiteral("Domanda numero %1").arg(QLatin1String(kNumeri[i]));
}

// Answer index to letter: 0 gives 'A', 4 gives 'E'.
QChar lettera(int r) {
    return QChar(u'A' + r);
}

// As the row layout prints: the numbered question in bold, then its
// answers "A) ...", hanging.
void disegnaRighe(QPainter& p, const QRect& foglio, int nRisposte) {
    // With 3 questions of 5 answers the text needs 4 + 3 * (10 + 50 + 6) = 202 pixels of height; a
    // shorter sample loses the last lines.
    const int nRiga = 10;
    int y = foglio.top() + 4;
    for (int i = 0; i < 3; ++i) {
        p.setFont(fontCampione(8, true));
        p.drawText(QRect(foglio.left() + 6, y, foglio.width() - 12, nRiga),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1. %2").arg(151 + i).arg(domanda(i)));
        y += nRiga;
        p.setFont(fontCampione(8, false));
        for (int r = 0; r < nRisposte; ++r) {
            p.drawText(QRect(foglio.left() + 14, y, foglio.width() - 20, nRiga),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("%1) %2").arg(lettera(r)).arg(QLatin1String(kRisposte[r])));
            y += nRiga;
        }
        y += 6;
    }
}

// As the column layout prints: a header row "N.", "Domanda", "A", "B", ...
// in bold, then one row per question with the answers in italics.
void disegnaColonne(QPainter& p, const QRect& foglio, int nRisposte) {
    const QRect griglia = foglio.adjusted(5, 6, -5, -6);
    // Worked example: a grid 200 wide gives a number column of 18, a question column of 60 and,
    // for 3 answers, answer columns of (200 - 18 - 60) / 3 = 40.
    const int nColonnaNumero = griglia.width() * 9 / 100;
    const int nColonnaDomanda = griglia.width() * 30 / 100;
    const int nColonnaRisposta = (griglia.width() - nColonnaNumero - nColonnaDomanda) / nRisposte;
    const int nAltezzaTesta = 12;
    const int nAltezzaRiga = (griglia.height() - nAltezzaTesta) / 3;
    // Column edges: left, after the number, then nRisposte + 1 edges for the question and answer
    // columns, so there are nRisposte + 3 edges and nRisposte + 2 cells.
    std::vector<int> xColonne{griglia.left(), griglia.left() + nColonnaNumero};
    for (int c = 0; c <= nRisposte; ++c)
        xColonne.push_back(griglia.left() + nColonnaNumero + nColonnaDomanda +
                           c * nColonnaRisposta);
    // Row edges: top, under the header, then one below each of the three question rows, five in
    // all.
    std::vector<int> yRighe{griglia.top()};
    for (int r = 0; r <= 3; ++r)
        yRighe.push_back(griglia.top() + nAltezzaTesta + r * nAltezzaRiga);
    const std::size_t nColonne = xColonne.size() - 1;

    for (std::size_t c = 0; c < nColonne; ++c) {
        const QRect cella(xColonne[c] + 1, yRighe[0], xColonne[c + 1] - xColonne[c] - 2,
                          nAltezzaTesta);
        p.setFont(fontCampione(8, true));
        const QString sTesta = c == 0   ? QStringLiteral("N.")
                               : c == 1 ? QStringLiteral("Domanda")
                                        : QString(lettera(static_cast<int>(c) - 2));
        p.drawText(cella, Qt::AlignCenter, sTesta);
    }
    for (int r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < nColonne; ++c) {
            const QRect cella(xColonne[c] + 2, yRighe[r + 1] + 2,
                              xColonne[c + 1] - xColonne[c] - 4, nAltezzaRiga - 4);
            // Italics only for the answer cells (c from 2 on).
            p.setFont(fontCampione(8, false, c >= 2));
            const QString sTesto = c == 0   ? QString::number(151 + r)
                                   : c == 1 ? domanda(r)
                                            : QLatin1String(kRisposte[c - 2]);
            p.drawText(cella, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, sTesto);
        }
    }
    // Lines last, so that the text never covers the grid.
    p.setPen(QPen(Qt::black, 1));
    for (int y : yRighe)
        p.drawLine(xColonne.front(), y, xColonne.back(), y);
    for (int x : xColonne)
        p.drawLine(x, yRighe.front(), x, yRighe.back());
}

} // namespace

void cEtichettaCliccabile::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the label counts, so pressing and dragging off it cancels the click;
    // the base handler still runs.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

cCampioneFormato::cCampioneFormato(Tipo tipo, QWidget* parent)
    : QWidget(parent), m_tipo(tipo), m_sfondo(palette().color(QPalette::Base)) {
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, so that the layout can be chosen without a mouse.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tipo == Tipo::Righe ? QStringLiteral("Formato su più righe")
                                          : QStringLiteral("Formato su più colonne"));
    setAccessibleDescription(
        tipo == Tipo::Righe
            ? QStringLiteral("Ogni quesito seguito dalle sue risposte, una per riga. Spazio o "
                             "Invio per sceglierlo")
            : QStringLiteral("Una tabella con un quesito per riga e le risposte nelle colonne. "
                             "Spazio o Invio per sceglierlo"));
}

void cCampioneFormato::keyPressEvent(QKeyEvent* event) {
    const bool bInvio = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (bInvio && m_bScelto) {
        // Already chosen: Enter is the window's, which goes forward.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Space || bInvio) {
        emit clicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void cCampioneFormato::ImpostaRisposte(int n) {
    // For example 7 becomes 5 and 0 becomes 1; update repaints the sample with the new count.
    m_nRisposte = std::clamp(n, 1, kMaxRisposte);
    update();
}

void cCampioneFormato::ImpostaSfondo(const QColor& colore) {
    m_sfondo = colore;
    update();
}

void cCampioneFormato::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole area takes the background first; the white sheet then leaves only a kMargine-wide
    // frame of it.
    p.fillRect(rect(), m_sfondo);
    const QRect foglio = rect().adjusted(kMargine, kMargine, -kMargine, -kMargine);
    p.fillRect(foglio, Qt::white);
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_tipo == Tipo::Righe)
        disegnaRighe(p, foglio, m_nRisposte);
    else
        disegnaColonne(p, foglio, m_nRisposte);
}

void cCampioneFormato::mouseReleaseEvent(QMouseEvent* event) {
    // Same rule as the label: left button released inside the widget.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

QIcon IconaProgramma() {
    QIcon icona;
    for (int nLato : {16, 32, 48, 64}) {
        QPixmap pixmap(nLato, nLato);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Every shape is laid out on a 16-unit grid: at 48 pixels u is 3, so the corner radius is
        // 9.
        const qreal u = nLato / 16.0;
        p.setBrush(QColor(0, 112, 208));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, nLato, nLato), 3 * u, 3 * u);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3 * u, 2 * u, 10 * u, 12 * u));
        p.setBrush(QColor(0, 96, 160));
        p.drawRect(QRectF(4.5 * u, 4 * u, 7 * u, 1.5 * u));
        p.setBrush(QColor(128, 128, 255));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(5.5 * u, (7 + 2.2 * i) * u, 6 * u, 1 * u));
        // The painter must finish before the pixmap is added to the icon.
        p.end();
        icona.addPixmap(pixmap);
    }
    return icona;
}
