#pragma once
// "Andamento": the user's progress as pictures. Per topic, how many
// questions were seen and the share of right answers (statistics file);
// per day, the answers given and their right share over the last 7, 30 or
// 90 days or the whole log (log's answer lines); the 20 questions answered
// wrong most often, each opening its text on a double click; "Padronanza":
// per topic the questions new, in learning and consolidated, those due
// today and "Se l'esame fosse oggi" (memory model, memoria/). "Salva
// immagine…" writes the picture on screen as PNG.
//
// It reads its own copy of the bank (ModGlobal::PercorsoBanco), opens the statistics file only for
// reading (never creating it) and reads the log once when it opens.
//
// Child widgets carry the names used in tests: tbAndamento, grafArgomenti,
// grafGiorni, grafSbagliati, grafPadronanza, lbPadronanza, cbPeriodo,
// cmdSalvaImmagine, cmdChiudi.

#include <QDialog>
#include <QImage>

#include <memory>

#include "filelog.h"

class QComboBox;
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

    // Adds the button "Andamento" to the statistics screen `statistiche`,
    // below its bottom row, growing the window by that strip so that no
    // control of the screen moves or is covered. The button opens this
    // window modally.
    static QPushButton* AggiungiPulsante(QWidget* statistiche);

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

    QTabWidget* m_tab = nullptr;
    cGraficoArgomenti* m_grafArgomenti = nullptr;
    cGraficoGiorni* m_grafGiorni = nullptr;
    cGraficoSbagliati* m_grafSbagliati = nullptr;
    cGraficoPadronanza* m_grafPadronanza = nullptr;
    QLabel* m_lbPadronanza = nullptr;
    QLabel* m_lbFuoriData = nullptr; // answers the daily bars leave out
    QComboBox* m_cbPeriodo = nullptr;
    QPushButton* m_cmdSalvaImmagine = nullptr;
    QPushButton* m_cmdChiudi = nullptr;

    std::unique_ptr<cDocumento> m_oDocumento;
    ModLog::cRiepilogoLog m_log;
    int m_nOggi = 0;
};
