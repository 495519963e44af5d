#pragma once
// The preview of a PDF import, shown by "Banche dati" after the PDFs were
// read: the report (layout, questions per topic, missing numbers, text not
// placed), the first questions as the test window shows them with the right
// answer marked, and the bank's name and exam, editable. "Installa" hands
// the choices to the caller, which installs and says whether the preview
// may close.
//
// Child widgets carry the names used in tests: lbRiepilogo, txtRapporto,
// txtQuesiti, txtNome, spnEsame, spnMinuti, lbFile, lbNota,
// cmdInstallaImport, cmdAnnullaImport.

#include <QDialog>

#include <functional>

#include "trainer/logic/importapdf.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTextBrowser;

struct cSceltaImport {
    QString sNome;
    int nEsame = 0;
    int nMinuti = 0;
};

class frmAnteprimaImport : public QDialog {
    Q_OBJECT
public:
    // `risultato` as recognised with the PDF's own exam; `sNomeProposto` the
    // name offered. `installa` runs on "Installa"; true closes the preview.
    frmAnteprimaImport(const ModImporta::cRisultato& risultato, const QString& sNomeProposto,
                       std::function<bool(const cSceltaImport&)> installa, QWidget* parent = nullptr);
    ~frmAnteprimaImport() override;

    cSceltaImport Scelta() const;

    // A line under the summary (where a fetched PDF was kept).
    void ImpostaNota(const QString& sNota);

    // How many questions the preview shows.
    static constexpr int kPrimiQuesiti = 5;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AggiornaFile();
    void Installa();

    QLabel* lbRiepilogo;
    QLabel* lbNota;
    QPlainTextEdit* txtRapporto;
    QTextBrowser* txtQuesiti;
    QLineEdit* txtNome;
    QSpinBox* spnEsame;
    QSpinBox* spnMinuti;
    QLabel* lbFile;
    QPushButton* cmdInstalla;
    QPushButton* cmdAnnulla;
    std::function<bool(const cSceltaImport&)> m_installa;
};
