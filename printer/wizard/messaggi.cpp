/*
 * Routes every message box of the wizard through one process-wide state, so that tests can answer
 * boxes without showing them. Outside test mode, Mostra builds a box with CreaBox and runs it
 * modally. After AttivaProva, Mostra records each request and answers from a queue instead. Tests
 * queue answers with AccodaRisposta in the order the boxes will be asked, then read Richieste.
 * Azzera empties both lists but leaves test mode on.
 */
#include "messaggi.h"

#include <QAbstractButton>
#include <QQueue>

#include <utility>

namespace {

// The function-local static in stato() makes a single instance, created on first use. Once
// AttivaProva sets bProva, no method here clears it.
struct Stato {
    bool bProva = false;
    QQueue<QMessageBox::StandardButton> risposte;
    QList<cMessaggi::Richiesta> richieste;
};

Stato& stato() {
    static Stato s;
    return s;
}

// Returns the lowest flag set in pulsanti, walking the bits from FirstButton up to LastButton. For
// example, Ok|Cancel gives Ok, because Ok's bit is lower. It returns NoButton when no flag is set.
QMessageBox::StandardButton primoPulsante(QMessageBox::StandardButtons pulsanti) {
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (pulsanti.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
            return static_cast<QMessageBox::StandardButton>(bit);
    }
    return QMessageBox::NoButton;
}

} // namespace

QMessageBox::StandardButton cMessaggi::Mostra(QWidget* parent, const QString& sTesto,
                                              const QString& sTitolo, QMessageBox::Icon icona,
                                              QMessageBox::StandardButtons pulsanti,
                                              QMessageBox::StandardButton predefinito) {
    Stato& s = stato();
    if (s.bProva) {
        s.richieste.append({sTesto, sTitolo, icona, pulsanti, predefinito});
        if (!s.risposte.isEmpty())
            return s.risposte.dequeue();
        // With the queue empty, the answer is predefinito. When that is NoButton, the answer is
        // the lowest button offered.
        return predefinito != QMessageBox::NoButton ? predefinito : primoPulsante(pulsanti);
    }

    const auto box = CreaBox(parent, sTesto, sTitolo, icona, pulsanti, predefinito);
    // For standard buttons, exec returns the pressed button's value, so the cast gives the answer.
    // The unique_ptr deletes the box when Mostra returns.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

std::unique_ptr<QMessageBox> cMessaggi::CreaBox(QWidget* parent, const QString& sTesto,
                                                const QString& sTitolo, QMessageBox::Icon icona,
                                                QMessageBox::StandardButtons pulsanti,
                                                QMessageBox::StandardButton predefinito) {
    // The texts keep the CR LF line breaks they are written with; a label
    // breaks lines at LF alone.
    QString sMostrato = sTesto;
    sMostrato.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto box = std::make_unique<QMessageBox>(icona, sTitolo, sMostrato, pulsanti, parent);
    // Plain text means that a '<' in a message is shown as it is, never taken as markup.
    box->setTextFormat(Qt::PlainText);
    if (predefinito != QMessageBox::NoButton)
        box->setDefaultButton(predefinito);
    // Qt's own captions are English unless a translation is loaded; the
    // wizard speaks Italian, like the trainer's boxes, and keeps the access keys.
    const std::pair<QMessageBox::StandardButton, QString> kCaptions[] = {
        {QMessageBox::Yes, QStringLiteral("&S\u00ec")},
        {QMessageBox::No, QStringLiteral("&No")},
        {QMessageBox::Ok, QStringLiteral("OK")},
        {QMessageBox::Cancel, QStringLiteral("Annulla")}};
    // button() returns null for a caption whose button is not among pulsanti, so those captions
    // are skipped.
    for (const auto& [pulsante, sCaption] : kCaptions) {
        if (QAbstractButton* b = box->button(pulsante))
            b->setText(sCaption);
    }
    return box;
}

void cMessaggi::AttivaProva() {
    Azzera();
    stato().bProva = true;
}

void cMessaggi::AccodaRisposta(QMessageBox::StandardButton risposta) {
    stato().risposte.enqueue(risposta);
}

const QList<cMessaggi::Richiesta>& cMessaggi::Richieste() {
    return stato().richieste;
}

void cMessaggi::Azzera() {
    stato().risposte.clear();
    stato().richieste.clear();
}
