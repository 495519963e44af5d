#pragma once
// The statistics screen: for every question of the bank or of one topic,
// how often it was shown, answered right and wrong, and whether it carries
// the wrong-answer mark. The list can be sorted by any column and the
// counters of the listed questions reset. The screen works on its own copy
// of the bank and its own handle on the statistics file, which it never
// creates; it fills its list under the modal strip "Analisi in corso...".
//
// Child widgets carry the names used in tests: cbArgomenti, lvDomande,
// cmdAzzeraRispErrate, cmdAzzera, cmdChiudi, cmdAndamento (which opens
// Andamento through the navigator).

#include <QDialog>

#include <functional>
#include <memory>

#include "trainer/logic/statistiche.h"
#include "trainer/logic/statoutente.h"
#include "trainer/ui/frmmodal.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class frmStatistiche : public QDialog, public IModalProcess {
    Q_OBJECT
public:
    // Columns of lvDomande, in order.
    enum Colonna { ColCodice, ColArgomento, ColTesto, ColVis, ColOk, ColErr, ColE, NumColonne };

    // Lists the topic g_nArgomento (0 = all) and preselects g_sArgomento in
    // the topic box. The list is filled when the window is first shown.
    explicit frmStatistiche(QWidget* parent = nullptr);
    ~frmStatistiche() override;

    // `n` right-aligned in six characters, so that the text order of a column
    // is its numeric order.
    static QString NumeroAllineato(int n);

    // IModalProcess: the list filling.
    bool AbortAllowed() const override { return false; }
    QString WindowCaption() const override { return {}; }
    QString WindowText() const override { return QStringLiteral("Analisi in corso..."); }
    void Execute() override { RiempiLista(); }
    void Abort() override {}

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CreaControlli();
    void ImpostaTastiera();
    void RiempiArgomenti();
    void RiempiLista();
    void Riempi();
    void OnArgomento(int indice);
    void OnIntestazione(int colonna);
    void OnAzzera();
    void OnAzzeraRispErrate();
    bool Conferma(const QString& sDomanda);
    // Runs `aggiorna` on the record of every question of the topic listed;
    // a write failure is reported, not ignored.
    void AggiornaRecord(
        const std::function<void(ModStatistiche::cStatisticheBanca&, int nCodice)>& aggiorna);

    QLabel* lbArgomento;
    QComboBox* cbArgomenti;
    QLabel* lbSuggerimento;
    QTreeWidget* lvDomande;
    QLabel* lbNB;
    QLabel* lbNota;
    QPushButton* cmdAzzeraRispErrate;
    QPushButton* cmdAzzera;
    QPushButton* cmdChiudi;
    QPushButton* cmdAndamento;

    int m_nArgomento = 0;
    bool m_bPrimaAttivazione = true;
    bool m_bRiempimento = false;
    std::unique_ptr<ModStatistiche::cStatisticheBanca> m_oStatistiche;
    const cDocumento* m_oDocumento = nullptr; // kept by the owner of the user's state
    cQuesiti m_oQuesiti;

    // The list's sort state; it outlives every refill.
    bool m_bOrdinato = false;
    int m_nColonnaOrdine = 0;
    Qt::SortOrder m_ordine = Qt::AscendingOrder;
};
