/*
 * Stateless helpers for the test runner: the messages it shows, font sizes chosen from window
 * width and text length, the rectangles of its controls, where the result window goes, and the
 * visual state of each answer box. CalcolaLayout feeds SpazioNecessario, while PostoEsito and
 * StatiBox work on rectangles the caller already has.
 */
#include "trainer/ui/runner_logic.h"

#include <algorithm>

namespace ModRunner {

QString TestoNumero(int nPosizione, int nTotale, int nIDGazzetta) {
    return QStringLiteral("Quesito n.%1 su %2 totali - (codice %3)")
        .arg(nPosizione)
        .arg(nTotale)
        .arg(nIDGazzetta);
}

int Percentuale(int nEsatte, int nTotale) {
    if (nTotale <= 0)
        return 0;
    // The product is taken in 64 bits so it cannot overflow, and the division truncates: 2 of 3
    // gives 66. A zero or negative total gives 0.
    return static_cast<int>(static_cast<std::int64_t>(nEsatte) * 100 / nTotale);
}

QString TestoPunteggio(int nEsatte, int nMax) {
    QString s = QStringLiteral("Risposte esatte: %1 su %2").arg(nEsatte).arg(nMax);
    // 7 of 10 gives "Risposte esatte: 7 su 10  (70%)"; with nMax 0 no percentage is added.
    if (nMax > 0)
        s += QStringLiteral("  (%1%)").arg(Percentuale(nEsatte, nMax));
    return s;
}

QString TestoFinale(int nEsatte, int nTotale) {
    return QStringLiteral("  TEST COMPLETATO!\r\n\r\nSono stati indovinati %1 quesiti, pari al %2% "
                          "delle %3 domande totali.")
        .arg(nEsatte)
        .arg(Percentuale(nEsatte, nTotale))
        .arg(nTotale);
}

QString TestoAnnullato(int nSlotCorretto) {
    return QStringLiteral(
               "Il quesito attualmente visualizzato è stato ufficialmente annullato.\r\n"
               "Esso NON verrà proposto in sede d'esame, e quindi NON è necessario "
               "memorizzarlo.\r\n\r\nIn questo test la risposta esatta è la lettera  --") +
           Lettera(nSlotCorretto) + QStringLiteral("--");
}

QString TestoRispostaCorretta(int nSlotCorretto) {
    return QStringLiteral("La risposta corretta per questa domanda è la '") +
           Lettera(nSlotCorretto) + QStringLiteral("'.");
}

QString TestoTempoScaduto() {
    return QStringLiteral("\r\n!!! TEMPO SCADUTO !!!\r\n \r\n");
}

QString TestoScadenza(int nEsatte, int nRisposte, int nTotale) {
    return QStringLiteral("Allo scadere del tempo: %1 esatte su %2 risposte (%3 quesiti)")
        .arg(nEsatte)
        .arg(nRisposte)
        .arg(nTotale);
}

QString TestoContrassegnoNonRegistrato(const QString& sProblema) {
    return QStringLiteral("Impossibile aggiornare il contrassegno del quesito: il file delle "
                          "statistiche non è utilizzabile (%1).")
        .arg(sProblema);
}

QString TestoTempo(int nOre, int nMinuti, int nSecondi) {
    // Each field is zero-padded to two digits: 1, 5, 9 gives 01:05:09.
    return QStringLiteral("%1:%2:%3")
        .arg(nOre, 2, 10, QLatin1Char('0'))
        .arg(nMinuti, 2, 10, QLatin1Char('0'))
        .arg(nSecondi, 2, 10, QLatin1Char('0'));
}

cDifficolta Difficolta(int nDifficolta) {
    switch (nDifficolta) {
    case 1:
        return {QStringLiteral("facile"), QColor(0, 192, 0), true};
    case 2:
        return {QStringLiteral("media"), QColor(192, 192, 0), true};
    case 3:
        return {QStringLiteral("difficile"), QColor(192, 0, 0), true};
    // Any other level gives an empty name, an invalid colour and false.
    default:
        return {QString(), QColor(), false};
    }
}

cContrassegno Contrassegno(int bnUltimoEsito) {
    if (bnUltimoEsito == 2)
        return {QStringLiteral("Questa domanda è contrassegnata come \"ERRATA\"."),
                QStringLiteral("Clicca qui per rimuoverla dalla lista"), 750, 795};
    return {QString(),
            QStringLiteral("Clicca qui per contrassegnare questo quesito come \"ERRATO\""), 30,
            1515};
}

cEsito Esito(int nRispostaData, int nRispostaCorretta) {
    if (nRispostaData == nRispostaCorretta)
        return {true, QColor(192, 255, 192), QStringLiteral("Risposta esatta!"), QString()};
    return {false, QColor(255, 32, 32), QStringLiteral("Risposta errata!"),
            QStringLiteral("La risposta corretta è la '") + Lettera(nRispostaCorretta) +
                QStringLiteral("'")};
}

int FontQuesito(int nLarghezzaFinestraPx, int nLunghezzaTesto) {
    // A negative width counts as wide. With width 800 and text 750 long the size goes 10, 9, 8,
    // and the third step is skipped at 8; with width 1200 it goes 12, 11, 10, 9.
    int n = (nLarghezzaFinestraPx < 0 || nLarghezzaFinestraPx > 1100) ? 12 : 10;
    if (nLunghezzaTesto > 300)
        --n;
    if (nLunghezzaTesto > 500)
        --n;
    if (nLunghezzaTesto > 720 && n > 8)
        --n;
    return n;
}

int FontRisposta(int nLarghezzaFinestraPx, int nLunghezzaRisposta) {
    const bool bLarga = nLarghezzaFinestraPx > 1000;
    if (nLunghezzaRisposta > 200)
        return bLarga ? 9 : 8;
    return bLarga ? 11 : 10;
}

int FontComuneRisposte(int nLarghezzaFinestraPx, const std::array<int, kMaxBox>& lunghezze) {
    // The start value is above any FontRisposta result, so the smallest size over all kMaxBox
    // entries wins and every box shares it. An entry of length 0 yields the short-answer size and
    // never lowers the result.
    int n = 100;
    for (int nLen : lunghezze)
        n = std::min(n, FontRisposta(nLarghezzaFinestraPx, nLen));
    return n;
}

cLayout CalcolaLayout(int nClientLarghezzaTw, int nClientAltezzaTw, int nAltezzaBox0Tw) {
    // Negative sizes are clamped to 0, so no rectangle gets a negative width or height.
    const auto nonNeg = [](int n) { return std::max(0, n); };
    cLayout l;
    l.picSide = QRect(300, 0, 1800, nonNeg(nClientAltezzaTw));
    l.picErrata = QRect(300, 5000, l.picSide.width(), kAltezzaErrataTw);
    l.picTop = QRect(0, 30, nonNeg(nClientLarghezzaTw), kAltezzaTopTw);
    l.lbArgomentoPos = QRect(2415, 495, 0, 0);
    l.lbQuesito = QRect(2400, 690, nonNeg(nClientLarghezzaTw - 2400 - 300), 2100);
    l.cmdSalva = QRect(0, 2260, l.picSide.width(), 390);
    l.cmdRispDopo = QRect(0, 2840, l.picSide.width(), 390);
    l.cmdRispostaCorretta = QRect(0, 7000, l.picSide.width(), kAltezzaRispostaCorrettaTw);

    const int h0 = nonNeg(nAltezzaBox0Tw);
    const int nLarghezzaBox = nonNeg(nClientLarghezzaTw - 3300);
    for (int i = 0; i < kMaxBox; ++i) {
        // Boxes stack below the question from 690 + 2100 + 60 = 2850 with gaps of 30: with h0 =
        // 600, box 1 starts at 3480.
        const int nTop = l.lbQuesito.y() + l.lbQuesito.height() + 60 + (h0 + 30) * i;
        l.box[i] = QRect(2700, nTop, nLarghezzaBox, h0);
        // The same rectangle for every i, inset 720 left, 90 right, 30 top and 90 bottom within a
        // box nLarghezzaBox wide and h0 high.
        l.lbRisposta[i] = QRect(720, 30, nonNeg(nLarghezzaBox - 720 - 90), nonNeg(h0 - 30 - 90));
    }
    return l;
}

QRect PostoTasto(const QRect& pulsante) {
    // The side column ends at 2100 and the question starts at 2400.
    constexpr int kLarghezza = 255;
    constexpr int kAltezza = 240;
    // Centred vertically on the button: for cmdSalva (y 2260, height 390) the top is 2260 + 75 =
    // 2335.
    return QRect(2130, pulsante.y() + (pulsante.height() - kAltezza) / 2, kLarghezza, kAltezza);
}

QSize SpazioNecessario(int nAltezzaBox0Tw, int nNumRisposte) {
    // Wide enough for the score label in the top bar with three-digit
    // figures.
    constexpr int kLarghezzaTw = 11400;
    constexpr int kMargineTw = 60;
    // The client height only sizes picSide, which is not read here, so 0 will do.
    const cLayout l = CalcolaLayout(kLarghezzaTw, 0, nAltezzaBox0Tw);
    // At least three boxes are reserved even for fewer answers, and at most kMaxBox.
    const int nBox = std::clamp(nNumRisposte, 3, kMaxBox);
    const int nFondoBox = l.box[static_cast<std::size_t>(nBox - 1)].bottom() + 1;
    const int nFondoLato = l.cmdRispostaCorretta.y() + l.cmdRispostaCorretta.height();
    // The lower of the answer column's end and the side column's end, plus the margin.
    return QSize(kLarghezzaTw, std::max(nFondoBox, nFondoLato) + kMargineTw);
}

cColoriBox ColoriBox(int nStato) {
    switch (nStato) {
    case kSottoPuntatore:
        return {QColor(0, 255, 0), QColor(255, 255, 255), QColor(160, 255, 160)};
    case kMarcato:
        return {QColor(96, 255, 255), QColor(255, 0, 0), QColor(192, 255, 255)};
    default:
        return {QColor(255, 255, 192), QColor(192, 192, 192), QColor(255, 224, 192)};
    }
}

namespace {
// Area of the part of `r` that lies on any of `risposte`.
qint64 Copertura(const QRect& r, const std::vector<QRect>& risposte) {
    // Areas are summed box by box, so a spot under two boxes counts twice.
    qint64 n = 0;
    for (const QRect& b : risposte) {
        const QRect x = r.intersected(b);
        if (!x.isEmpty())
            n += static_cast<qint64>(x.width()) * x.height();
    }
    return n;
}

// `r` moved the least so that it lies in `area` (its top-left corner
// first when it is larger).
QRect DentroArea(QRect r, const QRect& area) {
    // The min pulls r back inside the right edge, and the max wins when r is wider than the area:
    // with area 0..99, width 30 at left 90 moves to 70, and width 150 moves to 0.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}
} // namespace

QPoint PostoEsito(const QSize& finestra, const QRect& area, const std::vector<QRect>& risposte,
                  int nDistacco) {
    QRect blocco;
    for (const QRect& b : risposte)
        blocco = blocco.united(b);
    // With no answers, the window goes at the area's top-left, clamped into it.
    if (blocco.isEmpty())
        return DentroArea(QRect(area.topLeft(), finestra), area).topLeft();
    const int w = finestra.width();
    const int h = finestra.height();
    const int yCentro = blocco.top() + (blocco.height() - h) / 2;
    // In order of preference: left of the boxes beside the letters, then
    // the empty room below them, then right, then over the question above.
    const QRect candidati[] = {
        QRect(blocco.left() - nDistacco - w, yCentro, w, h),
        QRect(blocco.left(), blocco.bottom() + 1 + nDistacco, w, h),
        QRect(blocco.right() + 1 + nDistacco, yCentro, w, h),
        QRect(blocco.left(), blocco.top() - nDistacco - h, w, h),
    };
    QRect migliore;
    qint64 nMinima = -1;
    for (const QRect& c : candidati) {
        // Only the axis away from the boxes must already fit; the other is
        // slid into the area.
        const QRect r = DentroArea(c, area);
        const qint64 n = Copertura(r, risposte);
        // DentroArea cannot fit a window larger than the area, hence the containment test; the
        // first candidate that covers nothing and fits wins at once.
        if (n == 0 && area.contains(r))
            return r.topLeft();
        // Otherwise the least covered candidate wins, and the strict < leaves ties to the earlier,
        // preferred one.
        if (nMinima < 0 || n < nMinima) {
            nMinima = n;
            migliore = r;
        }
    }
    return migliore.topLeft();
}

namespace {
// QRect::contains stops at x + width - 1; here the far edges also count as inside.
bool Dentro(const QPoint& p, const QRect& r) {
    // Both edges count as inside, as the rule compares left <= x <= left + width.
    return p.x() >= r.x() && p.x() <= r.x() + r.width() && p.y() >= r.y() &&
           p.y() <= r.y() + r.height();
}
} // namespace

std::array<int, kMaxBox> StatiBox(const QPoint& punto, const QRect& rispostaCorretta,
                                  const std::array<QRect, kMaxBox>& box,
                                  const std::array<bool, kMaxBox>& visibile, int nSlotCorretto) {
    // nSlotCorretto counts from 1, so c is the box index of the correct answer, or -1 when the
    // point is not on rispostaCorretta.
    const int c = Dentro(punto, rispostaCorretta) ? nSlotCorretto - 1 : -1;
    std::array<int, kMaxBox> stati{};
    for (int i = 0; i < kMaxBox; ++i) {
        // A hidden box is always normal, and the marked state takes precedence over hover.
        if (!visibile[i])
            stati[i] = kNormale;
        else if (i == c)
            stati[i] = kMarcato;
        else
            stati[i] = Dentro(punto, box[i]) ? kSottoPuntatore : kNormale;
    }
    return stati;
}

} // namespace ModRunner
