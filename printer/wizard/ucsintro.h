/*
 * Declares the welcome page, a cPagina that adds only a constructor.
 */
#pragma once
// Page 2: welcome.

#include "printer/wizard/pagina.h"

class ucsIntro : public cPagina {
    Q_OBJECT
public:
    explicit ucsIntro(QWidget* parent = nullptr);
};
