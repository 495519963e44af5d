#pragma once
// Page 7: the end, with where the document was saved.

#include "printer/wizard/pagina.h"

class QLabel;

class ucsFine : public cPagina {
    Q_OBJECT
public:
    explicit ucsFine(QWidget* parent = nullptr);
    void Enter() override;

private:
    QLabel* lbDocumento;
};
