/*
 * Shows the closing page and, on each entry, the path where the build saved the document, read
 * from g_sDocumento.
 */
#include "printer/wizard/ucsfine.h"

#include "printer/wizard/aspetto.h"
#include "printer/wizard/modglobalqp.h"

#include <QDir>
#include <QLabel>

using namespace ModGlobalQP;
using Aspetto::Px;

ucsFine::ucsFine(QWidget* parent)
    : cPagina(QStringLiteral("Fine operazione"),
              QStringLiteral("Arrivederci al prossimo documento!"), true, parent) {
    setObjectName(QStringLiteral("ucsFine"));
    Titolo(QStringLiteral("Operazione conclusa!"));
    QLabel* testo = Testo(QStringLiteral("Clicca su \"Fine\" per uscire dal programma."));

    // Under the text: where the document is, for when no application opened it.
    lbDocumento = new QLabel(this);
    lbDocumento->setObjectName(QStringLiteral("lbDocumento"));
    lbDocumento->setFont(Aspetto::Arial(9));
    lbDocumento->setWordWrap(true);
    lbDocumento->setTextFormat(Qt::PlainText);
    Aspetto::ColoreTesto(lbDocumento, QColor(224, 224, 224));
    // Placed 240 twips below the body text's bottom edge, so it follows that label's wrapped
    // height.
    lbDocumento->setGeometry(Px(780), testo->geometry().bottom() + Px(240), Px(5925), Px(1200));
    lbDocumento->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ucsFine::Enter() {
    // Cleared on every entry, so an earlier path never stays on screen when no document was saved.
    if (g_sDocumento.isEmpty()) {
        lbDocumento->clear();
        lbDocumento->setToolTip({});
    } else {
        // A path has no blanks to wrap at: allow a break after each separator.
        QString sMostrato = QDir::toNativeSeparators(g_sDocumento);
        // A zero-width space after each separator gives word wrap a place to break. For example,
        // C:\Users\a\doc.docx can break after any backslash. The tooltip keeps the path without
        // these characters.
        sMostrato.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
        lbDocumento->setText(QStringLiteral("Il documento è stato salvato in:\n") + sMostrato);
        lbDocumento->setToolTip(QDir::toNativeSeparators(g_sDocumento));
    }
    // Asks the window to take the keyboard focus off every control of the page.
    emit FuocoAllaFinestraRichiesto();
}
