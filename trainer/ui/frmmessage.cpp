#include "ui/frmmessage.h"

#include "ui/runner_logic.h"
#include "ui/runner_widgets.h"
#include "twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPushButton>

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
}

void frmMessage::setVisible(bool bVisibile) {
    if (bVisibile && !m_bCaricato) {
        m_bCaricato = true;
        Carica();
    }
    QDialog::setVisible(bVisibile);
}

void frmMessage::Carica() {
    if (m_mainForm != nullptr) {
        const QPoint angolo = m_mainForm->frameGeometry().topLeft();
        move(angolo + QPoint(Px(100), Px(3200)));
    }
    const ModRunner::cEsito esito = ModRunner::Esito(m_nRispostaData, m_nRispostaCorretta);
    m_picBand->ImpostaSfondo(esito.coloreBanda);
    m_lbRiga1->setText(esito.sRiga1);
    m_lbRiga1->adjustSize();
    m_lbRiga2->setText(esito.sRiga2);
    m_lbRiga2->adjustSize();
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
