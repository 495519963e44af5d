/*
 * Shows the wrong answers of a finished test as cards in a list and lets the user start a test of
 * just those questions. The constructor turns each entry of the cRevisione into a QStandardItem.
 * Each item carries one sentence for display and accessibility, plus a separate data role for each
 * piece of the card. cDelegato reads those roles and draws each item as a card; it computes the
 * card's layout through Schema in both sizeHint and paint, so the measured and drawn heights
 * match. Chiedi collects the review and asks the user before any window exists, and
 * Finestre::ApriRevisione opens the dialog without blocking. OnRipeti and Finestre::RipetiQuesiti
 * prepare and open a new test, and Esercita does the same from the set-up screen's current
 * choices.
 */
#include "trainer/ui/frmrevisione.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "trainer/logic/globals.h"
#include "trainer/logic/testoqt.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/navigatore.h"
#include "trainer/ui/testoschermo.h"
#include "desktop/twips.h"

namespace {

using TestoSchermo::Lettera;
using TestoSchermo::PerSchermo;

// A pale fill and a dark frame of the same hue: green for the correct answer's box, red for the
// given one.
const QColor kSfondoCorretta(206, 238, 206);
const QColor kBordoCorretta(20, 100, 20);
const QColor kSfondoData(250, 230, 230);
const QColor kBordoData(160, 50, 50);

// Draws the check mark (bCorretta) or the cross in a square `r`.
void Segno(QPainter& p, const QRectF& r, bool bCorretta, const QColor& colore) {
    // save and restore keep the caller's pen and render hints for the text drawn afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The stroke grows with the square, a sixth of its side and never under 2; for kSegno 18 it is
    // 3 px.
    p.setPen(QPen(colore, std::max<qreal>(2, r.width() / 6), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    if (bCorretta) {
        QPainterPath path;
        // The tick runs from the left middle down to near the bottom, then up to the upper right,
        // on fixed fractions of the square.
        path.moveTo(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55);
        path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.82);
        path.lineTo(r.left() + r.width() * 0.88, r.top() + r.height() * 0.2);
        p.drawPath(path);
    } else {
        // The cross keeps a 20% margin on each side; in an 18 px square its arms span 3.6 to 14.4.
        const QRectF q =
            r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
        p.drawLine(q.topLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomLeft());
    }
    p.restore();
}

// The card of one wrong answer: heading, question, the given answer, the
// correct answer. One layout serves both measuring and drawing.
class cDelegato : public QStyledItemDelegate {
public:
    explicit cDelegato(QListView* vista) : QStyledItemDelegate(vista), m_vista(vista) {}

    // Every rectangle is in card coordinates, with the origin at the card's top left; altezza is
    // the card's total height.
    struct cSchema {
        QRectF card, titolo, domanda, etichettaData, boxData, testoData, etichettaCorretta,
            boxCorretta, testoCorretta;
        qreal altezza = 0;
    };

    // kPad is the inner margin of the card; kSegno is the side of the square holding the tick or
    // the cross.
    static constexpr qreal kPad = 10;
    static constexpr qreal kSegno = 18;

    QFont FontTitolo(const QFont& base) const {
        QFont f = base;
        f.setBold(true);
        return f;
    }
    QFont FontDomanda(const QFont& base) const {
        QFont f = base;
        f.setPointSizeF(base.pointSizeF() * 1.15);
        return f;
    }
    QFont FontCorretta(const QFont& base) const {
        QFont f = base;
        f.setBold(true);
        return f;
    }

    // Stacks the parts from the top: a one-line title, the wrapped question, then two rows, each a
    // label column beside a box. For larghezza 400, w is 392 and interno is 372, the label column
    // is at most 111.6 (30%), and each box takes the rest of the inner width.
    cSchema Schema(const QFont& base, qreal larghezza, const QModelIndex& i) const {
        cSchema s;
        // The card is 8 px narrower than the viewport and never under 200, so a narrow view still
        // gets a usable layout.
        const qreal w = std::max<qreal>(200, larghezza - 8);
        const qreal interno = w - 2 * kPad;
        qreal y = kPad;
        const int flag = Qt::TextWordWrap;

        const QFontMetricsF fmT(FontTitolo(base));
        s.titolo = QRectF(kPad, y, interno, fmT.height());
        y += fmT.height() + 4;

        const QFontMetricsF fmD(FontDomanda(base));
        // A height of 1e6 leaves the height unbounded, so boundingRect returns the full wrapped
        // height of the question.
        const QRectF d = fmD.boundingRect(QRectF(kPad, y, interno, 1e6), flag,
                                          i.data(frmRevisione::RuoloDomanda).toString());
        s.domanda = QRectF(kPad, y, interno, d.height());
        y += d.height() + 8;

        const QFontMetricsF fmB(base);
        // The column fits the longer label plus 12, capped at 30% of the inner width; past the cap
        // the labels wrap, since paint draws them with word wrap.
        const qreal nEtichetta = std::min<qreal>(
            interno * 0.3, fmB.horizontalAdvance(QStringLiteral("Risposta corretta:")) + 12);
        const qreal xBox = kPad + nEtichetta;
        const qreal wBox = interno - nEtichetta;
        // The text starts 32 px into the box (8 px gap, 18 px mark, 6 px gap) and stops 6 px
        // before the box's right edge.
        const qreal wTesto = wBox - kSegno - 20;

        const QRectF td = fmB.boundingRect(QRectF(0, 0, wTesto, 1e6), flag, TestoData(i));
        // Each row is at least as tall as the mark, with 5 px above and below; testoData is inset
        // by those 5 px.
        const qreal hData = std::max(td.height(), kSegno) + 10;
        s.etichettaData = QRectF(kPad, y, nEtichetta - 6, hData);
        s.boxData = QRectF(xBox, y, wBox, hData);
        s.testoData = QRectF(xBox + kSegno + 14, y + 5, wTesto, hData - 10);
        y += hData + 6;

        const QFontMetricsF fmC(FontCorretta(base));
        // Measured in the bold font that paint uses for it, so wrapped lines are not cut off.
        const QRectF tc = fmC.boundingRect(QRectF(0, 0, wTesto, 1e6), flag, TestoCorretta(i));
        const qreal hCorr = std::max(tc.height(), kSegno) + 10;
        s.etichettaCorretta = QRectF(kPad, y, nEtichetta - 6, hCorr);
        s.boxCorretta = QRectF(xBox, y, wBox, hCorr);
        s.testoCorretta = QRectF(xBox + kSegno + 14, y + 5, wTesto, hCorr - 10);
        y += hCorr + kPad;

        s.altezza = y;
        s.card = QRectF(0, 0, w, y);
        return s;
    }

    // The same string is measured in Schema and drawn in paint, so both go through these helpers.
    static QString TestoData(const QModelIndex& i) {
        return i.data(frmRevisione::RuoloLetteraData).toString() + QStringLiteral(")  ") +
               i.data(frmRevisione::RuoloData).toString();
    }
    static QString TestoCorretta(const QModelIndex& i) {
        return i.data(frmRevisione::RuoloLetteraCorretta).toString() + QStringLiteral(")  ") +
               i.data(frmRevisione::RuoloCorretta).toString();
    }

    // Read at each call: the view uses QListView::Adjust, so when it resizes it lays its items out
    // again and the card heights follow the new width.
    qreal Larghezza() const { return m_vista->viewport()->width(); }

    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        const cSchema s = Schema(opt.font, Larghezza(), i);
        // The extra 2 px make room for the 1 px downward shift paint applies.
        return QSize(static_cast<int>(s.card.width()), static_cast<int>(std::ceil(s.altezza)) + 2);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        const cSchema s = Schema(opt.font, Larghezza(), i);
        p->save();
        // A 4 px shift together with w = width − 8 centres the card horizontally; the 1 px shift
        // keeps the top of the frame inside the item.
        p->translate(opt.rect.topLeft() + QPointF(4, 1));
        p->setRenderHint(QPainter::Antialiasing, true);
        const bool bScelta = opt.state & QStyle::State_Selected;
        // The row in use has a thick dark frame: visible without colour.
        p->setPen(bScelta ? QPen(QColor(0, 0, 128), 3) : QPen(QColor(190, 190, 190), 1));
        p->setBrush(bScelta ? QColor(238, 243, 255) : QColor(Qt::white));
        // The 1.5 px inset keeps the 3 px frame of the current card from being clipped at the
        // item's edge.
        p->drawRoundedRect(s.card.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);

        p->setPen(QColor(20, 20, 20));
        p->setFont(FontTitolo(opt.font));
        // The total is read from the model's "totale" property, since the delegate only sees
        // indexes.
        p->drawText(s.titolo, Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Quesito n.%1 su %2  –  codice %3")
                        .arg(i.data(frmRevisione::RuoloPosizione).toInt())
                        .arg(i.model()->property("totale").toInt())
                        .arg(i.data(frmRevisione::RuoloIDGazzetta).toInt()));
        p->setFont(FontDomanda(opt.font));
        p->drawText(s.domanda, Qt::TextWordWrap, i.data(frmRevisione::RuoloDomanda).toString());

        // The given answer: pale, thin dashed frame, a cross.
        p->setFont(opt.font);
        p->drawText(s.etichettaData, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                    QStringLiteral("La tua risposta:"));
        // The given answer's box gets a thin dashed frame, so it differs from the correct answer's
        // solid frame even without colour.
        p->setPen(QPen(kBordoData, 1.2, Qt::DashLine));
        p->setBrush(kSfondoData);
        p->drawRoundedRect(s.boxData, 4, 4);
        Segno(*p, QRectF(s.boxData.left() + 8, s.boxData.center().y() - kSegno / 2, kSegno, kSegno),
              false, kBordoData);
        p->setPen(QColor(60, 20, 20));
        p->drawText(s.testoData, Qt::TextWordWrap | Qt::AlignVCenter, TestoData(i));

        // The correct answer: green, thick solid frame, bold, a check mark.
        p->setPen(QColor(20, 20, 20));
        p->drawText(s.etichettaCorretta, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                    QStringLiteral("Risposta corretta:"));
        p->setPen(QPen(kBordoCorretta, 2.5));
        p->setBrush(kSfondoCorretta);
        p->drawRoundedRect(s.boxCorretta, 4, 4);
        Segno(*p,
              QRectF(s.boxCorretta.left() + 8, s.boxCorretta.center().y() - kSegno / 2, kSegno,
                     kSegno),
              true, kBordoCorretta);
        p->setPen(QColor(0, 40, 0));
        p->setFont(FontCorretta(opt.font));
        p->drawText(s.testoCorretta, Qt::TextWordWrap | Qt::AlignVCenter, TestoCorretta(i));
        p->restore();
    }

private:
    QListView* m_vista;
};

} // namespace

frmRevisione::frmRevisione(ModRevisione::cRevisione revisione, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_revisione(std::move(revisione)) {
    setObjectName(QStringLiteral("frmRevisione"));
    setWindowTitle(QStringLiteral("Revisione degli errori"));
    setFont(Twips::Font(QStringLiteral("Arial"), 10));

    const int nErrori = static_cast<int>(m_revisione.voci.size());
    auto* lbRiepilogo = new QLabel(
        QStringLiteral("Risposte errate: %1 su %2 quesiti. Per ciascuna, la tua risposta è "
                       "segnata con una croce e la risposta corretta con un segno di spunta, "
                       "in verde e in grassetto.")
            .arg(nErrori)
            .arg(m_revisione.nTotale));
    // The expiry line, when there is one, goes on its own line below the summary.
    if (!m_revisione.sScadenza.isEmpty())
        lbRiepilogo->setText(lbRiepilogo->text() + QLatin1Char('\n') + m_revisione.sScadenza +
                             QLatin1Char('.'));
    lbRiepilogo->setObjectName(QStringLiteral("lbRiepilogo"));
    lbRiepilogo->setWordWrap(true);

    m_modello = new QStandardItemModel(this);
    // Stored on the model so that the delegate can print "su N" on every card.
    m_modello->setProperty("totale", m_revisione.nTotale);
    for (const ModRevisione::cVoce& v : m_revisione.voci) {
        auto* item = new QStandardItem;
        const QString sDomanda = PerSchermo(v.sDomanda);
        const QString sData = PerSchermo(v.sData);
        const QString sCorretta = PerSchermo(v.sCorretta);
        const QString sFrase =
            QStringLiteral("Quesito n.%1 su %2, codice %3: %4 La tua risposta: %5) %6. "
                           "Risposta corretta: %7) %8.")
                .arg(v.nPosizione)
                .arg(m_revisione.nTotale)
                .arg(v.nIDGazzetta)
                .arg(sDomanda, Lettera(v.nData), sData, Lettera(v.nCorretta), sCorretta);
        item->setData(sFrase, Qt::DisplayRole);
        // The accessible text is the whole card as one sentence, so a screen reader hears
        // everything the card draws.
        item->setData(sFrase, Qt::AccessibleTextRole);
        item->setData(v.nPosizione, RuoloPosizione);
        item->setData(v.nCodice, RuoloCodice);
        item->setData(v.nIDGazzetta, RuoloIDGazzetta);
        item->setData(sDomanda, RuoloDomanda);
        item->setData(Lettera(v.nData), RuoloLetteraData);
        item->setData(sData, RuoloData);
        item->setData(Lettera(v.nCorretta), RuoloLetteraCorretta);
        item->setData(sCorretta, RuoloCorretta);
        item->setEditable(false);
        m_modello->appendRow(item);
    }

    // Created without a parent; adding it to the layout below gives it the dialog as parent.
    m_lvErrori = new QListView;
    m_lvErrori->setObjectName(QStringLiteral("lvErrori"));
    m_lvErrori->setModel(m_modello);
    // The delegate is parented to the view, so it is deleted with it.
    m_lvErrori->setItemDelegate(new cDelegato(m_lvErrori));
    // Cards differ in height, so each size comes from the delegate's sizeHint.
    m_lvErrori->setUniformItemSizes(false);
    m_lvErrori->setResizeMode(QListView::Adjust);
    m_lvErrori->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Cards always fit the viewport width, so no horizontal bar is needed.
    m_lvErrori->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lvErrori->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvErrori->setSpacing(2);
    m_lvErrori->setAccessibleName(QStringLiteral("Elenco delle risposte errate"));
    m_lvErrori->setToolTip(
        QStringLiteral("Frecce, Pagina su e Pagina giù: scorri i quesiti. Esc: chiudi."));
    // Gives the summary label the list as its buddy.
    lbRiepilogo->setBuddy(m_lvErrori);

    m_cmdRipeti = new QPushButton(QStringLiteral("&Ripeti questi quesiti"));
    m_cmdRipeti->setObjectName(QStringLiteral("cmdRipeti"));
    // With no default button, Enter in the list neither starts a new test nor closes the window.
    m_cmdRipeti->setAutoDefault(false);
    m_cmdRipeti->setToolTip(QStringLiteral("Inizia un nuovo test con questi soli quesiti (Alt+R)"));
    m_cmdRipeti->setAccessibleName(QStringLiteral("Ripeti questi quesiti"));
    m_cmdChiudi = new QPushButton(QStringLiteral("Chiudi"));
    m_cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    m_cmdChiudi->setAutoDefault(false);
    m_cmdChiudi->setToolTip(QStringLiteral("Chiude la revisione (Esc)"));
    m_cmdChiudi->setAccessibleName(QStringLiteral("Chiudi"));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_cmdRipeti);
    pulsanti->addWidget(m_cmdChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbRiepilogo);
    layout->addWidget(m_lvErrori, 1);
    layout->addLayout(pulsanti);

    connect(m_cmdRipeti, &QPushButton::clicked, this, &frmRevisione::OnRipeti);
    connect(m_cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    // The first card starts as the current one, so the arrow keys work at once and the card shows
    // the selected frame.
    if (m_modello->rowCount() > 0)
        m_lvErrori->setCurrentIndex(m_modello->index(0, 0));
    m_lvErrori->setFocus();
    // With no rows, Ripeti is disabled because there would be no questions to repeat.
    m_cmdRipeti->setEnabled(m_modello->rowCount() > 0);
    // No larger than the screen, whatever the scaling.
    QSize dimensione(820, 620);
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        dimensione = dimensione.boundedTo(schermo->availableGeometry().size() * 0.9);
    resize(dimensione);
}

frmRevisione::~frmRevisione() = default;

void frmRevisione::keyPressEvent(QKeyEvent* e) {
    // Moving keys reach the list wherever the focus is, so that a button
    // with the focus does not swallow them.
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        m_lvErrori->setFocus();
        // The same event goes to the list; returning here keeps the dialog from acting on it too.
        QApplication::sendEvent(m_lvErrori, e);
        return;
    default:
        // Other keys, Esc among them, get QDialog's handling; Esc there rejects, which closes the
        // dialog.
        QDialog::keyPressEvent(e);
    }
}

std::optional<ModRevisione::cRevisione> frmRevisione::Chiedi(QWidget* runner) {
    // No test loaded: nothing to review.
    if (!ModGlobal::g_oQuesiti)
        return std::nullopt;
    ModRevisione::cRevisione r =
        ModRevisione::Raccogli(*ModGlobal::g_oQuesiti, ModGlobal::g_bLowerCase);
    if (r.voci.empty())
        return std::nullopt;
    const Risposta risposta = DialogService().Chiedi(
        runner, QStringLiteral("Vuoi rivedere le risposte errate?"), QStringLiteral("Quorvia"),
        Icona::Domanda, Pulsanti::SiNo, Risposta::Si);
    // Any answer other than Yes, closing the question included, means no review.
    if (risposta != Risposta::Si)
        return std::nullopt;
    return r;
}

void Finestre::ApriRevisione(const ModRevisione::cRevisione& revisione) {
    // The review is copied into the dialog, so the caller's object need not outlive it.
    auto* dlg = new frmRevisione(revisione, StartInUso());
    // Deleted when closed; show() returns at once, so the caller does not wait for the review to
    // end.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->show();
}

void frmRevisione::OnRipeti() {
    // The codes of the wrong answers, with the ended test's settings, go to the navigator.
    Navigatore().RipetiQuesiti(this, ModRevisione::Codici(m_revisione), m_revisione.impostazioni);
}

void Finestre::RipetiQuesiti(QWidget* da, const std::vector<int>& codici,
                             const ModGlobal::cImpostazioniTest& impostazioni) {
    QString sErrore;
    // On failure PreparaRipetizione leaves the reason in sErrore, which the warning shows.
    if (!ModRevisione::PreparaRipetizione(codici, impostazioni, sErrore)) {
        DialogService().Avvisa(
            da, QStringLiteral("Impossibile ripetere i quesiti: ") + sErrore + QLatin1Char('.'),
            QStringLiteral("Attenzione!"), Icona::Avviso);
        return;
    }
    // The new test is opened by the callback given to LasciaStart, together with the window it
    // came from.
    LasciaStart(da, [] { Navigatore().ApriTest(); });
}

void Finestre::Esercita(QWidget* da, const std::vector<int>& codici) {
    // Without a set-up screen (never in the program) the current settings
    // stand in for its choices.
    const frmStart* start = StartInUso();
    const ModGlobal::cImpostazioniTest scelte =
        start != nullptr ? start->Scelte() : ModGlobal::g_oImpostazioni;
    // The exercise settings are built from the chosen settings for exactly as many questions as
    // there are codes.
    Navigatore().RipetiQuesiti(
        da, codici,
        ModRevisione::ImpostazioniEsercizio(scelte, static_cast<int>(codici.size())));
}
