#pragma once
// Page 6: builds the document with the progress bar moving, saves it in the
// user's documents folder, opens it, and moves on by itself, also after a
// failure.

#include "printer/wizard/pagina.h"

class ProgressSlider;
class QTimer;
class CCarteo;
struct EsitoBuild;

class ucsElab : public cPagina {
    Q_OBJECT
public:
    explicit ucsElab(QWidget* parent = nullptr);
    ~ucsElab() override;
    void Enter() override;

private:
    void CreateDocument();
    // Connects the print job's progress to the bar, or (null) disconnects it.
    void CollegaPrinter(CCarteo* oPrinter);
    void MostraErrore(const EsitoBuild& esito);

    ProgressSlider* slider;
    // Lets the page paint before the build holds the event loop.
    QTimer* m_timer = nullptr;
    CCarteo* m_oPrinter = nullptr;
};
