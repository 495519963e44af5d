#pragma once
// The core's texts as the windows show them: answer slots as letters, and
// Windows-1252 bank texts as screen text.

#include <QString>

#include <string>

#include "trainer/logic/testoqt.h"

namespace TestoSchermo {

// "A" for slot 1 ... "E" for slot 5; "?" outside 1-5.
inline QString Lettera(int nSlot) {
    return nSlot >= 1 && nSlot <= 5 ? QString(QChar(u'A' + nSlot - 1)) : QStringLiteral("?");
}

// A Windows-1252 text of the bank for a label, a list or a message box: bank
// texts carry CR LF line breaks, drawing wants LF.
inline QString PerSchermo(const std::string& sCp1252) {
    QString s = Testo::Qs(sCp1252);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// A tooltip that shows a long text whole, line breaks kept. Given as rich
// text, which a tooltip wraps; plain text would run past the screen's edge
// on one line.
inline QString Suggerimento(const QString& sTesto) {
    QString s = sTesto.toHtmlEscaped();
    s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p>") + s + QStringLiteral("</p>");
}

// A title's tooltip: the whole title, up to a length no bank the bank tool
// accepts reaches (it refuses titles over 200 characters); a hand-made
// title beyond it is cut with "…", since a page of text would cover the
// screen.
inline constexpr qsizetype kMaxTitoloSuggerimento = 500;
inline QString SuggerimentoTitolo(const QString& sTitolo) {
    return Suggerimento(sTitolo.size() > kMaxTitoloSuggerimento
                            ? sTitolo.left(kMaxTitoloSuggerimento) + QChar(0x2026)
                            : sTitolo);
}

} // namespace TestoSchermo
