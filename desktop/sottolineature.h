#pragma once

#include <QString>

class QLabel;

// Stored texts mark an underlined word as "<<word>>" (the questions then
// speak of "la parola sottolineata"). Windows draw the word underlined; the
// marks stay in stored texts and command-line output.
namespace Sottolineature {

// The text as rich text: escaped, marked words in <u>, line ends as <br>.
// A "<<" without its ">>" stays as it is.
QString Html(const QString& sPiano);

// The text without the marks, as a screen reader should read it.
QString SenzaSegni(const QString& sPiano);

bool Contiene(const QString& sPiano);

// Shows sPiano on the label: as plain text when it has no marked word (the
// label's text() is then sPiano itself), otherwise as rich text. The plain
// text stays readable through TestoPiano().
void ImpostaTesto(QLabel* lb, const QString& sPiano);
QString TestoPiano(const QLabel* lb);

} // namespace Sottolineature
