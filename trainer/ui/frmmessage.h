#pragma once
// The feedback dialog "Esito risposta" shown after every answer: a coloured
// band saying whether the answer was right and, when it was not, which
// letter was. Set the three properties, then exec(); it closes on OK,
// Enter and Esc. It comes up beside the answer boxes, never over them, at
// the runner's scale, and wide enough for its title.

#include <QDialog>
#include <QRect>

#include <vector>

class QLabel;
class QPushButton;
class cPannello;

class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    // The runner the dialog is placed against (not owned).
    void SetMainForm(QWidget* mainForm) { m_mainForm = mainForm; }
    void SetRispostaCorretta(int nSlot) { m_nRispostaCorretta = nSlot; }
    void SetRispostaData(int nSlot) { m_nRispostaData = nSlot; }
    // The answer boxes on screen, in global coordinates: the dialog keeps
    // clear of them.
    void SetRisposte(std::vector<QRect> riquadri) { m_risposte = std::move(riquadri); }

    // The least width at which a title bar shows `sTitolo` whole, with room
    // for the window's icon and close button.
    static int LarghezzaPerTitolo(const QString& sTitolo);

    // Fills the texts and places the dialog before it first appears.
    void setVisible(bool bVisibile) override;

protected:
    // Tells screen readers the outcome as an alert.
    void showEvent(QShowEvent* event) override;

private:
    void Carica();
    void Dimensiona();
    void Colloca();

    QWidget* m_mainForm = nullptr;
    int m_nRispostaCorretta = 0;
    int m_nRispostaData = 0;
    bool m_bCaricato = false;
    std::vector<QRect> m_risposte;

    cPannello* m_picBand = nullptr;
    QLabel* m_lbRiga1 = nullptr;
    QLabel* m_lbRiga2 = nullptr;
    QPushButton* m_cmdOK = nullptr;
};
