#include "logic/impostazioni.h"

#include <QSettings>

#include "logic/sistema.h"

namespace Impostazioni {

namespace {
// Same store for every caller: organisation and application "Quorvia",
// one section per edition.
constexpr char kApplicazione[] = "Quorvia";
constexpr char kSezione[] = "ZEL7";

QString Chiave(const char* chiave) {
    return QStringLiteral("%1/%2").arg(QLatin1String(kSezione), QLatin1String(chiave));
}
} // namespace

QString Leggi(const char* chiave, const QString& predefinito) {
    const auto ps = Sistema::ApriImpostazioni(QLatin1String(kApplicazione));
    QSettings& s = *ps;
    const QVariant v = s.value(Chiave(chiave));
    if (!v.isValid())
        return predefinito;
    // A hand-edited value with a comma comes back from the settings file as
    // a list; it is still the text the user typed.
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    if (!v.canConvert<QString>())
        return predefinito;
    return v.toString();
}

void Scrivi(const char* chiave, const QString& valore) {
    const auto ps = Sistema::ApriImpostazioni(QLatin1String(kApplicazione));
    QSettings& s = *ps;
    s.setValue(Chiave(chiave), valore);
}

void CancellaTutto() {
    const auto ps = Sistema::ApriImpostazioni(QLatin1String(kApplicazione));
    QSettings& s = *ps;
    s.remove(QLatin1String(kSezione));
}

QString TestoBooleano(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<int> Intero(const QString& testo) {
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<bool> Booleano(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (ok)
        return n != 0.0;
    return std::nullopt;
}

int IndiceOZero(const QString& testo) {
    return Intero(testo).value_or(0);
}

cScelte LeggiScelte() {
    cScelte s;
    s.nArea = IndiceOZero(Leggi(kArea, QStringLiteral("0")));
    s.nArgomento = IndiceOZero(Leggi(kArgomento, QStringLiteral("0")));
    s.sNumero = Leggi(kNumero, QStringLiteral("Tutti")).trimmed();
    s.nOrdine = Intero(Leggi(kOrdine, QStringLiteral("0"))).value_or(-1);
    s.sIDIniziale = Leggi(kIDIniziale, QStringLiteral("1"));
    const auto booleano = [](const char* chiave, const char* predefinito) {
        return Booleano(Leggi(chiave, QString::fromLatin1(predefinito))).value_or(true);
    };
    s.bDontMixAnswers = booleano(kDontMixAnswers, "False");
    s.bRecordErrors = booleano(kRecordErrors, "True");
    s.bLowerCase = booleano(kLowerCase, "False");
    return s;
}

void ScriviScelte(const cScelte& s) {
    Scrivi(kArea, QString::number(s.nArea));
    Scrivi(kArgomento, QString::number(s.nArgomento));
    Scrivi(kNumero, s.sNumero);
    Scrivi(kOrdine, QString::number(s.nOrdine));
    Scrivi(kIDIniziale, s.sIDIniziale.trimmed());
    Scrivi(kDontMixAnswers, TestoBooleano(s.bDontMixAnswers));
    Scrivi(kRecordErrors, TestoBooleano(s.bRecordErrors));
    Scrivi(kLowerCase, TestoBooleano(s.bLowerCase));
}

} // namespace Impostazioni
