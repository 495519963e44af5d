#pragma once
// Qt's own texts (standard buttons, file dialogs, context menus) in Italian.

class QCoreApplication;

// Installs Qt's Italian translation ("qtbase_it") from Qt's translations
// folder on `app`, whatever the user's locale. Without the file the program
// goes on with Qt's built-in texts; returns whether it was installed.
bool CaricaTraduzioniQt(QCoreApplication& app);
