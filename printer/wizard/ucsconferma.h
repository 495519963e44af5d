#pragma once
// Page 5: everything is ready; forward starts the document. A note says
// that the printed test has answers A-C only (object name lbNotaRisposte).

#include "printer/wizard/pagina.h"

class ucsConferma : public cPagina {
    Q_OBJECT
public:
    explicit ucsConferma(QWidget* parent = nullptr);
};
