/*
 * Builds the options page of four check boxes and copies their states to and from the shared
 * ModGlobalQP flags. Enter loads the flags into the boxes and Validate writes the boxes back. The
 * difficulty box is created but hidden, and the header box sits at the same spot on screen.
 */
#include "printer/wizard/ucsopzioni1.h"

#include "printer/wizard/aspetto.h"
#include "printer/wizard/modglobalqp.h"

#include <QCheckBox>

using namespace ModGlobalQP;
using Aspetto::Px;

namespace {

// Creates a check box owned by parent with the page's font and text colour. Position and size are
// given in twips and converted by Px, so the rows at 1590 and 2070 stand 480 twips apart.
QCheckBox* casella(QWidget* parent, const char* sNome, const QString& sTesto, int yTwips) {
    auto* box = new QCheckBox(sTesto, parent);
    box->setObjectName(QLatin1String(sNome));
    box->setFont(Aspetto::Arial(12));
    Aspetto::ColoreTesto(box, QColor(224, 224, 224));
    box->setGeometry(Px(780), Px(yTwips), Px(5985), Px(300));
    return box;
}

} // namespace

ucsOpzioni1::ucsOpzioni1(QWidget* parent)
    : cPagina(QStringLiteral("Opzioni"), QStringLiteral("Indicare le impostazioni del documento"),
              false, parent) {
    setObjectName(QStringLiteral("ucsOpzioni1"));
    Titolo(QStringLiteral("Personalizza il contenuto del documento:"));
    ckArgomenti =
        casella(this, "ckArgomenti",
                QStringLiteral("Scrivi l'argomento accanto al testo della domanda"), 1590);
    ckNumeri =
        casella(this, "ckNumeri",
                QStringLiteral("Riporta il numero identificativo di ciascuna domanda"), 2070);
    ckDifficolta =
        casella(this, "ckDifficolta",
                QStringLiteral("Riporta il livello di difficoltà di ciascuna domanda"), 2550);
    // In the place of the difficulty, which is never offered.
    ckIntestazione = casella(
        this, "ckIntestazione",
        QStringLiteral("Intestazione con banco, data e \"Nome e cognome\""), 2550);
}

void ucsOpzioni1::Enter() {
    ckArgomenti->setChecked(g_bMostraArgomenti);
    ckNumeri->setChecked(g_bMostraCodici);
    ckDifficolta->setChecked(g_bMostraDifficolta);
    ckArgomenti->setVisible(true);
    // This overrides the stored value loaded just above, so the hidden box cannot carry an earlier
    // choice into Validate.
    ckDifficolta->setChecked(false);
    ckDifficolta->setVisible(false);
    ckIntestazione->setChecked(g_bIntestazione);
}

bool ucsOpzioni1::Validate() {
    g_bMostraArgomenti = ckArgomenti->isChecked();
    g_bMostraCodici = ckNumeri->isChecked();
    g_bMostraDifficolta = ckDifficolta->isChecked();
    g_bIntestazione = ckIntestazione->isChecked();
    // Always true: every combination of boxes is accepted.
    return true;
}
