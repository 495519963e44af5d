#pragma once
// The wizard's command line. The trainer starts it with the session path,
// preceded by "*" when the answers are to be shuffled; the wizard reads the
// argument text as one line, its arguments joined by one blank.

#include <QString>
#include <QStringList>

struct cRigaComando {
    bool bVuota = true; // blank line: the program ends without a window
    QString sNomeFile;  // session path, absolute or relative
    bool bShuffle = false;
};

// The arguments after the program name joined by one blank.
QString TestoRigaComando(const QStringList& argomenti);

// A blank line is empty. A "*" as the very first character asks for
// shuffling and the rest, trimmed, is the path; a "*" after a leading blank
// is part of the path. Only blanks are trimmed.
cRigaComando LeggiRigaComando(const QString& sTesto);
