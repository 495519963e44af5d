// Stands in for the test runner's entry point while ui/runner.cmake is
// absent, so that the program links and the set-up screen can be tried.

#include "logic/globals.h"
#include "ui/navigatore.h"

void Finestre::ApriTest() {
    // No runner to take the test over: drop it and go back to the set-up.
    ModGlobal::RilasciaTest();
    Navigatore().ApriStart();
}
