#pragma once
// Where the finished document goes and how it is shown to the user. The
// document has no word-processor window to live in, so it is saved in the
// user's documents folder and handed to the desktop's default application.
// Tests redirect the folder and record what would have been opened.

#include <QDateTime>
#include <QString>
#include <QStringList>

class cDesktop {
public:
    // The user's documents folder (the test folder in test mode).
    static QString CartellaDocumenti();

    // Opens the file with the desktop's default application for its type;
    // false when no application took it. In test mode the path is only
    // recorded and true is returned.
    static bool Apri(const QString& sPercorso);

    // Test mode: documents go to `sCartella`, nothing is opened.
    static void AttivaProva(const QString& sCartella);
    static const QStringList& Aperti();
    static void Azzera();
};

// A new document's path in `sCartella`: "Quiz Carteo" with the date and time
// of `quando`, then " (2)", " (3)" ... when that name is taken. The folder is
// created when missing and the file is created empty, atomically, so that no
// existing file is ever overwritten and no other writer can take the name
// between the choice and the write; `bRiservato` tells whether that worked.
// When it did not (a folder that cannot be written), the first free name is
// returned all the same, and writing there will report why. Empty when every
// name is taken.
QString RiservaDocumento(const QString& sCartella, const QDateTime& quando, bool& bRiservato);
