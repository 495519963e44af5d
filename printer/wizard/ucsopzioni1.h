#pragma once
// Page 4: what to print beside each question.

#include "printer/wizard/pagina.h"

class QCheckBox;

class ucsOpzioni1 : public cPagina {
    Q_OBJECT
public:
    explicit ucsOpzioni1(QWidget* parent = nullptr);
    // Shows the stored choices; the difficulty is never offered.
    void Enter() override;
    // Stores the boxes; the difficulty thus ends up always off.
    bool Validate() override;

private:
    QCheckBox* ckArgomenti;
    QCheckBox* ckNumeri;
    QCheckBox* ckDifficolta;
    QCheckBox* ckIntestazione;
};
