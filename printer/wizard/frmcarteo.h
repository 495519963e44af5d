#pragma once
// The wizard's only window: a header band naming the current page, the page
// area and the back / forward / exit buttons. Pages follow one another in a
// fixed order; each page's IStep tells the window its texts and whether the
// user may go back, and may switch the buttons when it is shown.

#include <QList>
#include <QWidget>

#include <vector>

class cPagina;
class IStep;
class QLabel;
class QPushButton;

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Starts the wizard from the argument text (the arguments joined by one
    // blank) and shows the first page. False when there is nothing to show:
    // a blank line (the program ends silently) or a start-up failure, which
    // has been reported and has closed the window.
    bool Avvia(const QString& sRigaComando);

    IStep* CurrentInterface() const;
    int Current() const { return m_nCurrent; }
    int NumeroPagine() const { return static_cast<int>(m_colSteps.size()); }

    // Forward: validates the current page, then shows the next one or, on
    // the last page, closes the wizard.
    void MoveNext();

    // Enabled state of the back, forward and exit buttons.
    void EnableButtons(bool bBack, bool bForward, bool bExit);

    // Ends the program for a print job that cannot be loaded or has nothing
    // to print: the reason goes to standard error, then into a box
    // "Attenzione!"; the exit code is 1.
    void Termina(const QString& sMotivo);

    // 0 normally, 1 after Termina or a start-up failure.
    int CodiceUscita() const { return m_nCodiceUscita; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The title bar's close is refused while the exit button is disabled
    // (loading, building, last page), unless the program itself closes.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ReadCommandLine(const QString& sRigaComando);
    void SetDefaults();
    void CollectSteps();
    void ShowStep(int n);
    void UpdateButtons();
    void FuocoAlPrimoCampo(QWidget* pagina);
    void MovePrevious();
    void CloseWizard();
    void Esci();

    QWidget* picContainer;
    QLabel* lbHeader;
    QLabel* lbDesc;
    QPushButton* cmdWalk[2];
    QPushButton* cmdEsci;

    QList<cPagina*> m_colSteps;
    int m_nCurrent = 0;
    std::vector<bool> m_bInitialised;
    bool m_bClosing = false;
    // Set once the command line is read: from then on the print job the
    // pages make belongs to this window, and goes with it.
    bool m_bAvviato = false;
    int m_nCodiceUscita = 0;
};
