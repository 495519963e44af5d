#pragma once
// "Banche tolte": the banks taken out of "Banche dati" whose backups are
// left (name, file, date of the newest backup), so that one can come back.
// "Copie di sicurezza..." opens the existing backups window
// (ui/frmcopiesicurezza.h) for the chosen bank; a restore there puts the
// bank back beside the others, and it leaves this list. Opened from
// "Banche dati" ("Banche tolte...", Alt+O), modal. The work is
// ModCopieSicurezza's, the bank tool's own.
//
// Child widgets carry the names used in tests: lbSpiega, tblTolte, cmdCopie,
// cmdChiudi.

#include <QDialog>

#include <string>
#include <vector>

#include "trainer/logic/copiesicurezza.h"

class QLabel;
class QPushButton;
class QTableWidget;

class frmBancheTolte : public QDialog {
    Q_OBJECT
public:
    // `elencate`: the bank files "Banche dati" lists; their backups are
    // reached there.
    explicit frmBancheTolte(std::vector<std::string> elencate, QWidget* parent = nullptr);
    ~frmBancheTolte() override;

    // The bank file last put back in use from here, if any.
    const std::string& Ripristinata() const { return m_sRipristinata; }

    enum eColonna { ColNome, ColFile, ColUltima, NumColonne };

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Riempi(int nRiga);
    void Copie();

    std::vector<std::string> m_elencate;
    std::vector<ModCopieSicurezza::cBancaTolta> m_tolte;
    std::string m_sRipristinata;
    QLabel* lbSpiega;
    QTableWidget* tblTolte;
    QPushButton* cmdCopie;
    QPushButton* cmdChiudi;
};
