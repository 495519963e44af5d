#pragma once
// Every message box of the wizard goes through this service, so that tests
// can answer it and see what was asked without a modal box blocking them.

#include <QList>
#include <QMessageBox>
#include <QString>

#include <memory>

class QWidget;

class cMessaggi {
public:
    // What one message box asked.
    struct Richiesta {
        QString sTesto;
        QString sTitolo;
        QMessageBox::Icon icona = QMessageBox::NoIcon;
        QMessageBox::StandardButtons pulsanti;
        QMessageBox::StandardButton predefinito = QMessageBox::NoButton;
    };

    // Shows a modal box with `pulsanti` and returns the button pressed. In
    // test mode nothing is shown: the request is recorded and the next
    // queued answer is returned, or `predefinito` (else the first button)
    // when none is queued, as pressing Enter would.
    static QMessageBox::StandardButton
    Mostra(QWidget* parent, const QString& sTesto, const QString& sTitolo, QMessageBox::Icon icona,
           QMessageBox::StandardButtons pulsanti = QMessageBox::Ok,
           QMessageBox::StandardButton predefinito = QMessageBox::NoButton);

    // The box Mostra shows outside test mode: Italian button captions, the
    // default button set, CR LF line breaks shown as line breaks.
    static std::unique_ptr<QMessageBox>
    CreaBox(QWidget* parent, const QString& sTesto, const QString& sTitolo,
            QMessageBox::Icon icona, QMessageBox::StandardButtons pulsanti,
            QMessageBox::StandardButton predefinito);

    // Test mode on, with no queued answers and no recorded requests.
    static void AttivaProva();
    static void AccodaRisposta(QMessageBox::StandardButton risposta);
    static const QList<Richiesta>& Richieste();
    static void Azzera();
};
