/*
 * Lets the user choose the row or column layout by clicking either a caption or its sample
 * picture. Both lead to Seleziona, which highlights the chosen pair, greys the other, stores 1 or
 * 2 in g_nFormato and enables forward. Initialize, and Enter while g_nFormato is 0, keep forward
 * off until a choice exists. Validate returns false only when the row layout is chosen with at
 * least kQuesitiAvviso questions and the user answers No to the warning.
 */
#include "printer/wizard/ucsformato.h"

#include "printer/wizard/aspetto.h"
#include "printer/wizard/campioni.h"
#include "desktop/dialogservice.h"
#include "printer/job/ccarteo.h"
#include "printer/wizard/modglobalqp.h"
#include "bank/quesiti.h"

using namespace ModGlobalQP;
using Aspetto::Px;

namespace {
// From this many questions on, the row layout asks before going on.
constexpr int kQuesitiAvviso = 500;
// The caption colour before any choice is made.
const QColor kCaption(255, 255, 192);
} // namespace

ucsFormato::ucsFormato(QWidget* parent)
    : cPagina(QStringLiteral("Formato di stampa"),
              QStringLiteral("Selezionare il formato di stampa dei quesiti"), false, parent) {
    setObjectName(QStringLiteral("ucsFormato"));
    Titolo(QStringLiteral("In quale formato vuoi stampare i quiz?"), Qt::white, 420, 240)
        ->setObjectName(QStringLiteral("lbTop"));

    const QString sCaption[2] = {QStringLiteral("Su più righe"), QStringLiteral("Su più colonne")};
    // The left edges, in twips, of the two pairs. Index 0 is rows and index 1 is columns, matching
    // the sample types and the value Seleziona stores.
    const int xTwips[2] = {420, 3840};
    for (int i = 0; i < 2; ++i) {
        lbHeaderFormato[i] = new cEtichettaCliccabile(sCaption[i], this);
        lbHeaderFormato[i]->setObjectName(QStringLiteral("lbHeaderFormato%1").arg(i));
        lbHeaderFormato[i]->setFont(Aspetto::Arial(11.25));
        Aspetto::ColoreTesto(lbHeaderFormato[i], kCaption);
        lbHeaderFormato[i]->move(Px(xTwips[i]), Px(690));
        lbHeaderFormato[i]->adjustSize();
        connect(lbHeaderFormato[i], &cEtichettaCliccabile::clicked, this,
                [this, i] { Seleziona(i); });

        picFormat[i] = new cCampioneFormato(
            i == 0 ? cCampioneFormato::Tipo::Righe : cCampioneFormato::Tipo::Colonne, this);
        picFormat[i]->setObjectName(QStringLiteral("picFormat%1").arg(i));
        picFormat[i]->setGeometry(Px(xTwips[i]), Px(990), Px(3255), Px(2655));
        // The sample shows what prints.
        picFormat[i]->ImpostaRisposte(CCarteo::kRispostePerQuesito);
        connect(picFormat[i], &cCampioneFormato::clicked, this, [this, i] { Seleziona(i); });
    }
}

void ucsFormato::Initialize() {
    EnableButtons(true, false, true);
}

void ucsFormato::Enter() {
    // Coming back here from the welcome page before any choice would
    // otherwise leave forward on, and the document would have no questions.
    if (g_nFormato == 0)
        EnableButtons(true, false, true);
}

// Repaints both pairs on every call, so a second click or a switch undoes the earlier highlight.
// adjustSize refits each caption, because bold text is wider. For example, index 1 turns
// picFormat1 green and stores 2.
void ucsFormato::Seleziona(int nIndice) {
    for (int i = 0; i < 2; ++i) {
        const bool bScelto = i == nIndice;
        picFormat[i]->ImpostaSfondo(bScelto ? QColor(128, 255, 160) : QColor(128, 128, 128));
        picFormat[i]->ImpostaScelto(bScelto);
        QFont font = lbHeaderFormato[i]->font();
        font.setBold(bScelto);
        lbHeaderFormato[i]->setFont(font);
        Aspetto::ColoreTesto(lbHeaderFormato[i],
                             bScelto ? QColor(160, 255, 160) : QColor(160, 160, 160));
        lbHeaderFormato[i]->adjustSize();
    }
    EnableButtons(true, true, true);
    g_nFormato = nIndice == 0 ? 1 : 2;
}

bool ucsFormato::Validate() {
    // With no print job loaded, the count is 0 and no warning is asked.
    const int nQuesiti = g_oPrinter ? g_oPrinter->Quesiti().Count() : 0;
    // For example, 499 questions, or any count in columns, goes on without asking. 500 questions
    // in rows asks first.
    if (nQuesiti < kQuesitiAvviso || g_nFormato != 1)
        return true;
    const Risposta risposta = DialogService().Messaggio(
        window(),
        cMessaggio{QStringLiteral("Per il formato selezionato e il numero di quesiti da stampare, "
                                  "l'operazione potrebbe richiedere alcuni minuti.\r\nSi vuole "
                                  "proseguire?"),
                   QStringLiteral("Attenzione!"), Icona::Avviso, Pulsanti::SiNo, Risposta::No,
                   true});
    // No is the default answer; any answer other than No lets the wizard go on.
    return risposta != Risposta::No;
}
