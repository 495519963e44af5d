#include "modglobalqp.h"

#include "frmmain.h"
#include "job/ccarteo.h"

#include <QCoreApplication>

namespace ModGlobalQP {

std::unique_ptr<CCarteo> g_oPrinter;

QString CartellaProgramma() {
    return g_sCartellaProgramma.isEmpty() ? QCoreApplication::applicationDirPath()
                                          : g_sCartellaProgramma;
}

void EnableButtons(bool bBack, bool bForward, bool bExit) {
    if (g_frmMain)
        g_frmMain->EnableButtons(bBack, bForward, bExit);
}

void GoForward() {
    if (g_frmMain)
        g_frmMain->MoveNext();
}

} // namespace ModGlobalQP
