#pragma once
// Page 1: loads the print job, then moves on by itself.

#include "printer/wizard/pagina.h"

class QTimer;

class ucsStartup : public cPagina {
    Q_OBJECT
public:
    explicit ucsStartup(QWidget* parent = nullptr);
    void Initialize() override;
    void Enter() override;

private:
    // Creates the print job and loads the session into it. A session or a
    // bank that cannot be used ends the program after a message that says
    // why.
    void LoadPrintJob();

    // Lets the page paint before the loading holds the event loop.
    QTimer* m_timer = nullptr;
};
