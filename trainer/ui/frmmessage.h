#pragma once
// The feedback dialog "Esito risposta" shown after every answer: a coloured
// band saying whether the answer was right and, when it was not, which
// letter was. Set the three properties, then exec(); it closes on OK,
// Enter and Esc.

#include <QDialog>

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

    // Fills the texts and places the dialog before it first appears.
    void setVisible(bool bVisibile) override;

protected:
    // Tells screen readers the outcome as an alert.
    void showEvent(QShowEvent* event) override;

private:
    void Carica();

    QWidget* m_mainForm = nullptr;
    int m_nRispostaCorretta = 0;
    int m_nRispostaData = 0;
    bool m_bCaricato = false;

    cPannello* m_picBand = nullptr;
    QLabel* m_lbRiga1 = nullptr;
    QLabel* m_lbRiga2 = nullptr;
    QPushButton* m_cmdOK = nullptr;
};
