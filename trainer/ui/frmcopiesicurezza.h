#pragma once
// "Copie di sicurezza": the dated backups of one installed bank, newest
// first, with restoring one (after a question that names what becomes a
// backup) and removing all but the newest N. Opened from "Banche dati"
// ("Copie di sicurezza...") for the bank chosen there, modal. The work is
// ModCopieSicurezza's (logic/copiesicurezza.h), the same as the bank tool's.
//
// Child widgets carry the names used in tests: lbSpiega, tblCopie,
// cmdRipristina, spnTenute, cmdPota, cmdChiudi.

#include <QDialog>

#include <string>
#include <vector>

#include "trainer/logic/copiesicurezza.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

class frmCopieSicurezza : public QDialog {
    Q_OBJECT
public:
    // `sFile`: the bank file, `sNome`: its display name (Windows-1252).
    frmCopieSicurezza(const std::string& sFile, const std::string& sNome, QWidget* parent = nullptr);
    ~frmCopieSicurezza() override;

    // True once a backup has been brought back into use.
    bool Ripristinata() const { return m_bRipristinata; }

    enum eColonna { ColData, ColContenuto, NumColonne };

    // How many backups pruning keeps unless the user says otherwise.
    static constexpr int kTenutePredefinite = 3;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Riempi(int nRiga);
    void AggiornaPulsanti();
    void Ripristina();
    void Pota();

    std::string m_sFile;
    QString m_sNome;
    QLabel* lbSpiega;
    QTableWidget* tblCopie;
    QPushButton* cmdRipristina;
    QSpinBox* spnTenute;
    QPushButton* cmdPota;
    QPushButton* cmdChiudi;
    std::vector<ModCopieSicurezza::cCopia> m_copie;
    bool m_bRipristinata = false;
};
