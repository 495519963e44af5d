#include "trainer/ui/frmmessage.h"

#include "trainer/ui/runner_logic.h"
#include "trainer/ui/runner_widgets.h"
#include "desktop/scala.h"
#include "desktop/twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

using Twips::Px;

namespace {
QFont Tahoma(double dPunti) {
    return Twips::Font(QStringLiteral("Tahoma"), dPunti, true);
}

// Screen readers meet the feedback as an alert, like a message box, and
// read its outcome at once.
class cEsitoAccessibile : public QAccessibleWidget {
public:
    explicit cEsitoAccessibile(QWidget* w) : QAccessibleWidget(w, QAccessible::AlertMessage) {}
};

QAccessibleInterface* FabbricaAccessibile(const QString& sClasse, QObject* oggetto) {
    if (sClasse == QLatin1String("frmMessage") && oggetto != nullptr && oggetto->isWidgetType())
        return new cEsitoAccessibile(static_cast<QWidget*>(oggetto));
    return nullptr;
}
} // namespace

frmMessage::frmMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmMessage"));
    static const bool bFabbrica = [] {
        QAccessible::installFactory(&FabbricaAccessibile);
        return true;
    }();
    (void)bFabbrica;
    setWindowTitle(QStringLiteral("Esito risposta"));
    setModal(true);
    setFont(Twips::FontPredefinito());
    // The whole drawing area is given the dialog's size so that the OK
    // button, whose bottom lies 120 twips above it, stays inside.
    setFixedSize(Px(2595), Px(1575));

    m_picBand = new cPannello(QColor(192, 255, 192), this);
    m_picBand->setObjectName(QStringLiteral("picBand"));
    m_picBand->setGeometry(-Px(390), Px(150), Px(5295), Px(495));

    m_lbRiga1 = new QLabel(m_picBand);
    m_lbRiga1->setObjectName(QStringLiteral("lbRiga1"));
    m_lbRiga1->setTextFormat(Qt::PlainText);
    m_lbRiga1->setFont(Tahoma(14.25));
    m_lbRiga1->move(Px(540), Px(60));

    m_lbRiga2 = new QLabel(this);
    m_lbRiga2->setObjectName(QStringLiteral("lbRiga2"));
    m_lbRiga2->setTextFormat(Qt::PlainText);
    m_lbRiga2->setFont(Tahoma(8.25));
    m_lbRiga2->move(Px(90), Px(750));

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(Px(600), Px(1110), Px(1365), Px(345));
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Drawn at full size; scaled with the runner when it comes up.
    Scala::Registra(this);
}

int frmMessage::LarghezzaPerTitolo(const QString& sTitolo) {
    // The window manager draws the title in a font of its own, mostly bold
    // and often larger than the program's (11 points is common), and
    // centres it between the icon or menu button and the close button:
    // the title needs its width plus a button's room on both sides, and
    // some slack at each end.
    QFont f = QApplication::font("QWorkspaceTitleBar");
    f.setBold(true);
    if (f.pointSizeF() > 0 && f.pointSizeF() < 11)
        f.setPointSizeF(11);
    const QFontMetrics fm(f);
    const int nBarra = std::max(fm.height() + 8, QApplication::style()->pixelMetric(
                                                     QStyle::PM_TitleBarHeight));
    return fm.horizontalAdvance(sTitolo) + 4 * nBarra + 24;
}

void frmMessage::setVisible(bool bVisibile) {
    if (bVisibile && !m_bCaricato) {
        m_bCaricato = true;
        Carica();
    }
    QDialog::setVisible(bVisibile);
}

// At the runner's scale, so that it fits beside the answers of a runner
// made smaller for its screen; never narrower than its title needs.
void frmMessage::Dimensiona() {
    const double s = m_mainForm != nullptr ? Scala::Fattore(m_mainForm) : 1.0;
    if (s != Scala::Fattore(this))
        Scala::Applica(this, s);
    const int nMinima = LarghezzaPerTitolo(windowTitle());
    if (width() >= nMinima)
        return;
    // The content stays centred in the wider dialog.
    const int dx = (nMinima - width()) / 2;
    setFixedWidth(nMinima);
    // The band runs on from the left edge; its text moves with the rest.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != m_picBand)
            w->move(w->pos() + QPoint(dx, 0));
    m_picBand->resize(m_picBand->width() + dx, m_picBand->height());
    m_lbRiga1->move(m_lbRiga1->pos() + QPoint(dx, 0));
}

// Beside the answer boxes, covering none of them, so that the letter the
// dialog names can be seen while it is open.
void frmMessage::Colloca() {
    if (m_mainForm == nullptr)
        return;
    const QRect runner = m_mainForm->frameGeometry();
    const QRect interno = m_mainForm->geometry();
    // This dialog's frame is not known before it is shown; the runner's
    // title bar and borders stand for it.
    const QSize cornice(std::max(0, runner.width() - interno.width()),
                        std::max(0, runner.height() - interno.height()));
    QRect area = runner;
    if (const QScreen* schermo = m_mainForm->screen()) {
        const QRect visibile = runner.intersected(schermo->availableGeometry());
        if (!visibile.isEmpty())
            area = visibile;
    }
    move(ModRunner::PostoEsito(size() + cornice, area, m_risposte, Px(60)));
}

void frmMessage::Carica() {
    Dimensiona();
    const ModRunner::cEsito esito = ModRunner::Esito(m_nRispostaData, m_nRispostaCorretta);
    m_picBand->ImpostaSfondo(esito.coloreBanda);
    m_lbRiga1->setText(esito.sRiga1);
    m_lbRiga1->adjustSize();
    m_lbRiga2->setText(esito.sRiga2);
    m_lbRiga2->adjustSize();
    Colloca();
    m_cmdOK->setFocus();

    // Read out at once, like a message box.
    const QString sEsito = esito.sRiga2.isEmpty() ? esito.sRiga1
                                                  : esito.sRiga1 + QLatin1Char(' ') + esito.sRiga2;
    setAccessibleName(QStringLiteral("Esito risposta"));
    setAccessibleDescription(sEsito);
    m_picBand->setAccessibleName(esito.sRiga1);
    m_cmdOK->setAccessibleDescription(QStringLiteral("Chiude l'esito (Invio o Esc)"));
}

void frmMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QAccessibleEvent avviso(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&avviso);
}
