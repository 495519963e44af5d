#pragma once
// Page 3: the layout, chosen by clicking its picture or its caption.

#include "printer/wizard/pagina.h"

class cCampioneFormato;
class cEtichettaCliccabile;

class ucsFormato : public cPagina {
    Q_OBJECT
public:
    explicit ucsFormato(QWidget* parent = nullptr);
    void Initialize() override;
    // Forward stays off on every visit until a layout has been chosen.
    void Enter() override;
    // A long row layout can take a while: the user may stay to choose again.
    bool Validate() override;

private:
    // 0 rows, 1 columns.
    void Seleziona(int nIndice);

    cEtichettaCliccabile* lbHeaderFormato[2];
    cCampioneFormato* picFormat[2];
};
