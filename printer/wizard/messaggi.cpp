#include "messaggi.h"

#include <QQueue>

namespace {

struct Stato {
    bool bProva = false;
    QQueue<QMessageBox::StandardButton> risposte;
    QList<cMessaggi::Richiesta> richieste;
};

Stato& stato() {
    static Stato s;
    return s;
}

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
        return predefinito != QMessageBox::NoButton ? predefinito : primoPulsante(pulsanti);
    }

    // The texts keep the CR LF line breaks they are written with; a label
    // breaks lines at LF alone.
    QString sMostrato = sTesto;
    sMostrato.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icona, sTitolo, sMostrato, pulsanti, parent);
    box.setTextFormat(Qt::PlainText);
    if (predefinito != QMessageBox::NoButton)
        box.setDefaultButton(predefinito);
    return static_cast<QMessageBox::StandardButton>(box.exec());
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
