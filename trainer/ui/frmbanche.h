#pragma once
// "Banche dati": the list of installed banks (name, questions, topics,
// exam, last use, share consolidated), with switching to one, installing
// one from a plain file, renaming and removing. Opened from the set-up
// screen ("Banche dati...", Alt+B) through the navigator
// (Finestre::ApriBanche), modal; a switch closes it and the set-up screen
// reopens on the new bank.
//
// "Copie di sicurezza..." opens the backups of the chosen bank
// (ui/frmcopiesicurezza.h); when one of the bank in use came back, the
// set-up screen reopens on it once the list closes.
//
// "Banche tolte..." (enabled while a removed bank has backups left) lists
// those banks (ui/frmbanchetolte.h) and opens the backups of the chosen one;
// a restore there puts it back in this list, selected.
//
// Child widgets carry the names used in tests: tblBanche, cmdUsa,
// cmdInstalla, cmdImporta (its menu's actions actImportaFile and
// actImportaCartella), cmdRinomina, cmdTogli, cmdCopie, cmdTolte, cmdChiudi;
// while PDFs are read, the progress dialog dlgAvanzamentoImport.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "trainer/logic/bancacorrente.h"

class QPushButton;
class QTableWidget;

class frmBanche : public QDialog {
    Q_OBJECT
public:
    explicit frmBanche(QWidget* parent = nullptr);
    ~frmBanche() override;

    // The bank file to switch to, once "Usa questa banca" closed the list.
    const std::optional<std::string>& Scelta() const { return m_scelta; }

    // True when a backup of the bank in use was brought back while the list
    // was open.
    bool BancaInUsoCambiata() const { return m_bInUsoCambiata; }

    // Columns of the list.
    enum eColonna { ColNome, ColQuesiti, ColArgomenti, ColEsame, ColUltimoUso, ColConsolidate,
                    NumColonne };

private:
    void Riempi(const std::string& sSeleziona);
    const ModBanche::cBanca* Selezionata() const;
    void AggiornaPulsanti();
    void Usa();
    void Installa();
    enum class eOrigine { File, Cartella, Indirizzo };
    void ImportaPdf(eOrigine origine);
    // Fetches the PDF of an address the user gives, with progress; its
    // path, or empty when cancelled or refused (the user was told why).
    QString ScaricaPdf();
    // Whether `sFile` may be installed under `sNome`: refused for the bank in
    // use, asked before replacing another.
    bool PuoInstallare(const std::string& sFile, const QString& sNome);
    void Rinomina();
    void Togli();
    void Copie();
    void Tolte();
    std::vector<std::string> FileElencati() const;

    QTableWidget* tblBanche;
    QPushButton* cmdUsa;
    QPushButton* cmdInstalla;
    QPushButton* cmdImporta;
    QPushButton* cmdRinomina;
    QPushButton* cmdTogli;
    QPushButton* cmdCopie;
    QPushButton* cmdTolte;
    QPushButton* cmdChiudi;
    std::vector<ModBanche::cBanca> m_banche;
    std::optional<std::string> m_scelta;
    bool m_bInUsoCambiata = false;
    bool m_bTolte = false; // some removed bank has backups left
};
