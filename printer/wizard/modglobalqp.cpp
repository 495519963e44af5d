/*
 * Defines the shared print job and finds the program folder, preferring a folder set by tests over
 * the executable's own.
 */
#include "printer/wizard/modglobalqp.h"

#include "printer/job/ccarteo.h"

#include <QCoreApplication>

namespace ModGlobalQP {

std::unique_ptr<CCarteo> g_oPrinter;

QString CartellaProgramma() {
    return g_sCartellaProgramma.isEmpty() ? QCoreApplication::applicationDirPath()
                                          : g_sCartellaProgramma;
}

} // namespace ModGlobalQP
