#pragma once
// The wizard's command line. The trainer starts it with the session path,
// preceded by "*" when the answers are to be shuffled; the wizard reads the
// argument text as one line, its arguments joined by one blank.

#include <QByteArray>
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

// A command-line argument as text, without losing a byte: file names are
// bytes, and one that is not valid UTF-8 (made under another encoding)
// must still open. Valid UTF-8 is decoded as usual; every byte that is not
// part of a valid sequence becomes the lone code U+DC00 + byte, which no
// valid text holds.
QString DecodificaArgomento(const QByteArray& argomento);

// The bytes of a path decoded by DecodificaArgomento, exactly as they were.
QByteArray CodificaPercorso(const QString& sPercorso);
