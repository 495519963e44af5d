#pragma once
// "Andamento": the user's progress as pictures. Per topic, how many
// questions were seen and the share of right answers (statistics file);
// per day, the answers given and their right share over the last 7, 30 or
// 90 days or the whole log (log's answer lines); the 20 questions answered
// wrong most often, each opening its text on a double click, with
// "Esercitati su questi quesiti" starting a test of them (through the
// navigator, which closes this window and the statistics screen first);
// "Padronanza": per topic the questions new, in learning and consolidated,
// those due today and "Se l'esame fosse oggi" (memory model, memoria/);
// the exam date (deDataEsame, remembered in the settings, none by
// default), with which the estimate for that day is shown too; what to do
// next; which languages each page counts.
// "Salva immagine…" writes the picture on screen as PNG.
//
// It reads its own copy of the bank (ModGlobal::PercorsoBanco), opens the statistics file only for
// reading (never creating it) and reads the log once when it opens.
//
// Child widgets carry the names used in tests: tbAndamento, grafArgomenti,
// grafGiorni, grafSbagliati, lbSbagliati, cmdEsercita, grafPadronanza, lbPadronanza,
// deDataEsame, cmdTogliData, lbLingueArgomenti,
// cbPeriodo, cmdSalvaImmagine, cmdChiudi. The navigator opens it
// (Finestre::ApriAndamento), modal over the statistics screen.

#include <QDialog>
#include <QImage>

#include <memory>
#include <vector>

#include "trainer/logic/andamento.h"

class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class cDocumento;
class cGrafico;
class cGraficoArgomenti;
class cGraficoGiorni;
class cGraficoPadronanza;
class cGraficoSbagliati;

class frmAndamento : public QDialog {
    Q_OBJECT
public:
    explicit frmAndamento(QWidget* parent = nullptr);
    ~frmAndamento() override;

    // Periods of the daily picture, in the order of cbPeriodo; 0 = the
    // whole log.
    static constexpr int kPeriodi[] = {7, 30, 90, 0};

    // The codes of the most-wrong list, in its order: what "Esercitati su
    // questi quesiti" drills on.
    std::vector<int> CodiciSbagliati() const;

    // The picture on the page shown.
    cGrafico* GraficoCorrente() const;
    // What "Salva immagine…" writes: the picture shown under a band with its
    // title and the date, at the screen's density; the title and the date
    // are also in the PNG's text fields.
    QImage ImmagineDaSalvare() const;

protected:
    // Fitted to the screen's available area each time it is shown.
    void showEvent(QShowEvent* e) override;

private:
    void Carica();
    void CaricaPadronanza();
    void OnPeriodo(int indice);
    void OnSalvaImmagine();
    void OnApriQuesito(int nCodice);
    void OnEsercita();
    void OnDataEsame(const QDate& data);

    QTabWidget* m_tab = nullptr;
    cGraficoArgomenti* m_grafArgomenti = nullptr;
    cGraficoGiorni* m_grafGiorni = nullptr;
    cGraficoSbagliati* m_grafSbagliati = nullptr;
    cGraficoPadronanza* m_grafPadronanza = nullptr;
    QLabel* m_lbPadronanza = nullptr;
    QLabel* m_lbFuoriData = nullptr; // answers the daily bars leave out
    QLabel* m_lbSbagliati = nullptr; // how many of the most-wrong are shown
    QDateEdit* m_deDataEsame = nullptr;
    QPushButton* m_cmdTogliData = nullptr;
    QComboBox* m_cbPeriodo = nullptr;
    QPushButton* m_cmdEsercita = nullptr;
    QPushButton* m_cmdSalvaImmagine = nullptr;
    QPushButton* m_cmdChiudi = nullptr;

    const cDocumento* m_oDocumento = nullptr; // kept by the owner of the user's state
    ModLog::cRiepilogoLog m_log;
    int m_nOggi = 0;
};
