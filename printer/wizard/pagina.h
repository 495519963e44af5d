#pragma once
// Common ground of the wizard's pages: the page size and colour, the title
// line and the body texts, the do-nothing defaults of IStep, and the
// signals through which a page asks its window for something. A page never
// knows its window: the window connects these when it collects its pages.

#include "printer/wizard/istep.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

class cPagina : public QWidget, public IStep {
    Q_OBJECT
public:
    QString AHeader() const override { return m_sHeader; }
    QString ADescription() const override { return m_sDescription; }
    bool ForwardOnly() const override { return m_bForwardOnly; }
    void Enter() override {}
    void Initialize() override {}
    bool Validate() override { return true; }

signals:
    // Enabled state of the back, forward and exit buttons, in this order.
    void PulsantiRichiesti(bool bBack, bool bForward, bool bExit);
    // Exactly what pressing the forward button does.
    void AvantiRichiesto();
    // End the program, saying why (see frmMain::Termina).
    void TerminaRichiesto(const QString& sMotivo);
    // The keyboard focus to the window itself, off every control.
    void FuocoAllaFinestraRichiesto();

protected:
    // What the pages call to switch the window's buttons.
    void EnableButtons(bool bBack, bool bForward, bool bExit) {
        emit PulsantiRichiesti(bBack, bForward, bExit);
    }
    // Pages that finish work on their own (loading, document creation) call
    // it to move on.
    void GoForward() { emit AvantiRichiesto(); }

    cPagina(const QString& sHeader, const QString& sDescription, bool bForwardOnly,
            QWidget* parent);

    // Title line, 14.25 pt bold, by default at its usual place.
    QLabel* Titolo(const QString& sTesto, const QColor& colore = Qt::white, int xTwips = 780,
                   int yTwips = 630);
    // Body text, 12 pt light grey, wrapping in the body width.
    QLabel* Testo(const QString& sTesto, int yTwips = 1170);

    // A one-shot timer that runs `lavoro` once it has stopped: long work is
    // started from it so that the page is painted first.
    QTimer* TimerDiLavoro(const char* sNome, int nMillisecondi, std::function<void()> lavoro);

private:
    QString m_sHeader;
    QString m_sDescription;
    bool m_bForwardOnly;
};
