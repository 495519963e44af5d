#pragma once
// The test window: a view of the running test (ModGlobal::cCorsaTest,
// logic/corsatest.h, made from the test left in the globals). It draws the
// question on screen, the score and the countdown, forwards answers by click
// or by the keys A to E, postponing with F3 and the wrong-answer mark to the
// test, and shows the dialogs: the feedback (frmMessage), the notices, the
// final message. Closing it (or Esc), at the end or at any time, releases
// the test and opens a new set-up screen through the navigator; with
// something unsaved still to answer it first offers to save.
//
// Child widgets carry the names used in tests: lbNumero, lbDifficolta,
// lbContaRisposte, lbArgomento, lbQuesito, picBoxRisposta0-4 with
// picRispSide0-4, lbLetter0-4 and lbRisposta0-4, picSide, picTop,
// picStatDomanda with lbnVisual, lbnEsatte, lbnErrate, picErrata with
// lbDaRipetere and cmdAddRipetere, cmdRispDopo, cmdSalva,
// cmdRispostaCorretta, lbHdrTempo, lbTempo, the key caps lbTastoSalva,
// lbTastoRispDopo, lbTastoContrassegno and lbTastoRispostaCorretta, and the
// timers timCountDown
// (1000 ms), timUI (40 ms) and timRispDopo (the 250 ms postpone flash).

#include <QWidget>

#include <array>
#include <functional>

#include "trainer/logic/corsatest.h"

class QLabel;
class QTimer;
class cPannello;
class cBoxRisposta;
class cPulsanteColorato;
class cQuesito;

class frmMain : public QWidget {
    Q_OBJECT
public:
    // Loads the test at once (the first question is on screen when the
    // constructor returns); show it with showMaximized().
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Where the pointer tracking reads the pointer, in screen coordinates.
    // Defaults to QCursor::pos(); tests install their own. An empty
    // function restores the default.
    static void ImpostaPuntatore(std::function<QPoint()> fn);

    // Answer box states (0 normal, 1 under the pointer, 2 marked).
    void ColoraRisposta(int i, int nStato);
    int StatoRisposta(int i) const { return m_statoBox[static_cast<std::size_t>(i)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreaControlli();
    void InizializzaTest();
    void Presenta(const ModGlobal::cCorsaTest::cPasso& passo);
    void MostraQuesito(const ModGlobal::cCorsaTest::cPasso& passo);
    void Rispondi(int i);
    void AggiornaPunteggio();
    void AggiornaTempo();
    void AggiornaContrassegno();
    void AdattaFontQuesito();
    void ApplicaFontRisposte();
    void AggiornaLayout();
    int LarghezzaProgetto() const;
    void MostraFinale();
    QString TestoScadenza() const;
    void MostraAnnullato();
    bool OffriSalvataggio();
    void OnEsc();
    void AggiornaAccessibilita(int n);
    void ImpostaAccessibilitaFissa();
    void Scarica();

    bool GestisciTasto(QKeyEvent* event);
    void OnRispDopo();
    void OnFineRispDopo();
    void OnAddRipetere();
    void OnRispostaCorretta();
    void OnSalva();
    void OnCountDown();
    void OnTimUI();

    int NumRisposte() const;

    // The test itself; everything below is drawing.
    ModGlobal::cCorsaTest m_corsa;

    // Length of the question text on screen, for its font size.
    int m_nLunghezzaTesto = 0;
    // Height of answer box 0 as drawn (twips); 4 pixels less with five
    // answers.
    int m_nAltezzaBox0Tw = 1335;

    bool m_bInCaricamento = false;
    // Correct slot of a cancelled question whose notice waits for the
    // window to be on screen; 0 = none.
    int m_nAnnullatoInSospeso = 0;

    std::array<int, 5> m_statoBox{};

    // Controls.
    cPannello* m_picTop = nullptr;
    QLabel* m_lbMarchio = nullptr;
    QLabel* m_lbNumero = nullptr;
    QLabel* m_lbDifficolta = nullptr;
    QLabel* m_lbContaRisposte = nullptr;
    cPannello* m_picSide = nullptr;
    cPannello* m_picStatDomanda = nullptr;
    QLabel* m_lbnVisual = nullptr;
    QLabel* m_lbnEsatte = nullptr;
    QLabel* m_lbnErrate = nullptr;
    QLabel* m_lbHdrTempo = nullptr;
    QLabel* m_lbTempo = nullptr;
    cPulsanteColorato* m_cmdSalva = nullptr;
    cPulsanteColorato* m_cmdRispDopo = nullptr;
    cPulsanteColorato* m_cmdRispostaCorretta = nullptr;
    cPannello* m_picErrata = nullptr;
    QLabel* m_lbDaRipetere = nullptr;
    cPulsanteColorato* m_cmdAddRipetere = nullptr;
    QLabel* m_lbArgomento = nullptr;
    QLabel* m_lbQuesito = nullptr;
    std::array<cBoxRisposta*, 5> m_picBoxRisposta{};
    std::array<cPannello*, 5> m_picRispSide{};
    std::array<QLabel*, 5> m_lbLetter{};
    std::array<QLabel*, 5> m_lbRisposta{};
    std::array<QLabel*, 4> m_lbTasti{}; // F2, F3, F4, F5 beside their buttons
    QTimer* m_timCountDown = nullptr;
    QTimer* m_timUI = nullptr;
    QTimer* m_timRispDopo = nullptr;
    QColor m_coloreRispDopo;
};
