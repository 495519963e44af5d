#pragma once
// The set-up screen: the trainer's home window. The user chooses language,
// topic, order, number of questions, options and time limit, then starts or
// prints a test, loads a saved one, opens the statistics or leaves. The
// choices are restored from the settings at the first showing and saved when
// the window closes (unless ModGlobal::g_bSaltaSalvataggio is set).
//
// Windows it opens go through Navigatore(); it deletes itself when closed.

#include <QWidget>

#include <string>

#include "trainer/logic/impostazionitest.h"
#include "trainer/ui/frmmodal.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class frmStart : public QWidget, public IModalProcess {
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);
    ~frmStart() override;

    // False when the bank belongs to another edition; the program has then
    // been told to end and the window must not be shown.
    bool Valido() const { return m_valido; }

    // Text of entry `n` of the topic list (0 = "TUTTI GLI ARGOMENTI"),
    // Windows-1252; empty when there is no such entry.
    std::string TestoArgomento(int n) const;

    // The choices on screen as a test would be made with them (the language
    // is g_sArea, set by its buttons); no time limit, which AvviaTest reads
    // and checks on its own.
    ModGlobal::cImpostazioniTest Scelte() const;

    // Closes this screen and shows a fresh one (after the restart timer).
    void Riavvia();

    // Switches to the installed bank `sFile`: this screen's choices are kept
    // for the bank it shows, then it reopens on the new bank with that
    // bank's last choices.
    void CambiaBanca(const std::string& sFile);

    // IModalProcess: the extraction.
    bool AbortAllowed() const override { return false; }
    QString WindowCaption() const override { return {}; }
    QString WindowText() const override { return QStringLiteral("Estrazione quesiti in corso..."); }
    void Execute() override;
    void Abort() override {}

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreaControlli();
    void ImpostaTastiera();
    void RiempiListe();
    void CaricaArgomenti(const std::string& sFileDati, bool bTutti);
    void CaricaImpostazioni();
    void SalvaImpostazioni();
    int AreaSelezionata() const;
    void ScegliArea(int indice);
    void AggiornaControlli();
    void LeggiArgomento();
    void AvviaTest(bool bStampa);
    bool LeggiTempo();

    QLabel* Label1;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label7;
    QLabel* Label14;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* lbSelezioneArea;
    QPushButton* optArea[4];
    QButtonGroup* grpArea;
    QLabel* lbArgomenti;
    QListWidget* lstArgomenti;
    QLabel* Label12;
    QComboBox* cbOrdine;
    QLabel* Label13;
    QComboBox* cbNumero;
    QLabel* lbHdrNumeroIniziale;
    QLineEdit* txtNumeroIniziale;
    QCheckBox* ckDontMixAnswers;
    QCheckBox* ckRecordBad;
    QCheckBox* ckLowerCase;
    QPushButton* ckAbilitaTempo;
    QLabel* Label2;
    QFrame* picBack;
    QLineEdit* txtOre;
    QLineEdit* txtMin;
    QPushButton* cmdInizia;
    QPushButton* cmdStampa;
    QPushButton* cmdCarica;
    QPushButton* cmdStatistiche;
    QPushButton* cmdEsci;
    QPushButton* cmdBanche; // "Banche dati", in the free cell under "Stampa nuovo test"
    QPushButton* cmdInformazioni; // "?", right of the version: "Informazioni e guida"
    QFrame* Picture1;
    QLabel* Label11;
    QTimer* timRestarter;
    QTimer* timLanciaStampa;

    bool m_primaAttivazione = true;
    bool m_impostazioniCaricate = false;
    bool m_valido = true;
    // The bank has foreign languages: without, the language buttons stay off.
    bool m_bLingue = true;
    // The exam simulation's questions, as the bank's edition says.
    int m_nDomandeEsame = 70;
};

// Creates and shows a set-up screen, unless the bank is refused.
void MostraStart();
