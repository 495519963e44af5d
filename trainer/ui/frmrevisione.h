#pragma once
// "Revisione degli errori": the questions of the test just ended that were
// answered wrong, in test order, each with its number in the test, its
// official number, its text, the answer given and the correct answer, with
// the letters as they were shown. The correct answer stands out by colour,
// by weight and by a check mark; the given one carries a cross.
// "Ripeti questi quesiti" starts a new test of exactly those questions with
// the ended test's settings (Navigatore().RipetiQuesiti); "Chiudi" and Esc
// close. The navigator opens it (Finestre::ApriRevisione): modal over the
// set-up screen, without waiting, deleted when closed. Arrows and Page
// Up/Down move through the list.
//
// Child widgets carry the names used in tests: lbRiepilogo, lvErrori,
// cmdRipeti, cmdChiudi.

#include <QDialog>

#include <optional>

#include "trainer/logic/revisione.h"

class QListView;
class QPushButton;
class QStandardItemModel;

class frmRevisione : public QDialog {
    Q_OBJECT
public:
    // Data roles of the list's items besides the display text, which is the
    // whole row as one sentence (also the accessible text).
    enum Ruolo {
        RuoloPosizione = Qt::UserRole + 1,
        RuoloCodice,
        RuoloIDGazzetta,
        RuoloDomanda,
        RuoloLetteraData,
        RuoloData,
        RuoloLetteraCorretta,
        RuoloCorretta,
    };

    explicit frmRevisione(ModRevisione::cRevisione revisione, QWidget* parent = nullptr);
    ~frmRevisione() override;

    const ModRevisione::cRevisione& Revisione() const { return m_revisione; }

    // At the end of a test (the runner's final message has been closed):
    // when the test has wrong answers, asks "Vuoi rivedere le risposte
    // errate?" (Yes by default) and returns what the review will show,
    // collected now, before the runner releases the test.
    static std::optional<ModRevisione::cRevisione> Chiedi(QWidget* runner);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnRipeti();

    ModRevisione::cRevisione m_revisione;
    QListView* m_lvErrori = nullptr;
    QStandardItemModel* m_modello = nullptr;
    QPushButton* m_cmdRipeti = nullptr;
    QPushButton* m_cmdChiudi = nullptr;
};
