/*
 * Turns "<<word>>" marks into underlined rich text, or strips them. Tratti splits a text into
 * plain and marked stretches, and Html and SenzaSegni build their results from those stretches.
 * ImpostaTesto keeps the marked source text on the label so TestoPiano can return it.
 */
#include "desktop/sottolineature.h"

#include <QLabel>
#include <QVariant>

namespace Sottolineature {

namespace {

constexpr char kProprieta[] = "zel7TestoPiano";

// Calls f(testo, sottolineato) for each stretch, in order.
template <class F>
void Tratti(const QString& s, F f) {
    // Trace for "a <<b>> c<<d": the first opening is at 2 and its close at 5, giving "a " plain,
    // then "b" underlined, and i moves to 7. The next opening at 9 has no close, so " c<<d" goes
    // out plain. "<<>>" yields an empty underlined stretch.
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype apri = s.indexOf(QLatin1String("<<"), i);
        const qsizetype chiudi = apri < 0 ? -1 : s.indexOf(QLatin1String(">>"), apri + 2);
        if (chiudi < 0) {
            f(s.mid(i), false);
            return;
        }
        if (apri > i)
            f(s.mid(i, apri - i), false);
        f(s.mid(apri + 2, chiudi - apri - 2), true);
        i = chiudi + 2;
    }
}

} // namespace

// Uses the same test as Tratti: an opening with a closing somewhere after it.
bool Contiene(const QString& sPiano) {
    const qsizetype apri = sPiano.indexOf(QLatin1String("<<"));
    return apri >= 0 && sPiano.indexOf(QLatin1String(">>"), apri + 2) >= 0;
}

QString Html(const QString& sPiano) {
    QString html;
    Tratti(sPiano, [&html](const QString& t, bool bSotto) {
        // Escaping happens before the tags are added, so the text's own "<" and "&" stay literal,
        // and an unmatched "<<" shows as typed.
        QString e = t.toHtmlEscaped();
        e.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        e.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        html += bSotto ? QLatin1String("<u>") + e + QLatin1String("</u>") : e;
    });
    return html;
}

QString SenzaSegni(const QString& sPiano) {
    QString s;
    Tratti(sPiano, [&s](const QString& t, bool) { s += t; });
    return s;
}

void ImpostaTesto(QLabel* lb, const QString& sPiano) {
    // The source text is stored before either branch, so TestoPiano returns it in both cases.
    lb->setProperty(kProprieta, sPiano);
    if (Contiene(sPiano)) {
        lb->setTextFormat(Qt::RichText);
        lb->setText(Html(sPiano));
    } else {
        lb->setTextFormat(Qt::PlainText);
        lb->setText(sPiano);
    }
}

QString TestoPiano(const QLabel* lb) {
    const QVariant v = lb->property(kProprieta);
    // A label not filled through ImpostaTesto falls back to its displayed text.
    return v.isValid() ? v.toString() : lb->text();
}

} // namespace Sottolineature
