#pragma once
// Page 5: everything is ready; forward starts the document.

#include "pagina.h"

class ucsConferma : public cPagina {
    Q_OBJECT
public:
    explicit ucsConferma(QWidget* parent = nullptr);
};
