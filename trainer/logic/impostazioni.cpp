/*
 * Reads and writes the trainer's settings as text through a store that Sistema::ApriImpostazioni
 * opens for each call. Program keys go under one fixed section built by Chiave. Set-up choices go
 * under the current bank's section from ModBancaCorrente::SezioneScelte, so each bank remembers
 * its own choices. Defaults always come from the kVoci table through Voce. Intero, Booleano and
 * IndiceOZero turn stored text back into values, and LeggiScelte applies their fallbacks.
 */
#include "trainer/logic/impostazioni.h"

#include <QSettings>

#include <stdexcept>
#include <string>
#include <string_view>

#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/sistema.h"

namespace Impostazioni {

namespace {
// Same store for every caller: organisation and application "Quorvia",
// one section per edition.
constexpr char kApplicazione[] = "Quorvia";
constexpr char kSezione[] = "ZEL7";

QString Chiave(const char* chiave) {
    // For example, key "Banca" becomes the section name, "/", then "Banca".
    return QStringLiteral("%1/%2").arg(QLatin1String(kSezione), QLatin1String(chiave));
}

// The set-up choices are the bank's own: each bank keeps its last ones.
QString ChiaveScelta(const char* chiave) {
    return QStringLiteral("%1/%2").arg(ModBancaCorrente::SezioneScelte(), QLatin1String(chiave));
}

QString LeggiChiave(const QString& chiave, const QString& predefinito) {
    // The store is opened anew for every read and write, so nothing is cached between calls.
    const auto ps = Sistema::ApriImpostazioni(QLatin1String(kApplicazione));
    QSettings& s = *ps;
    const QVariant v = s.value(chiave);
    if (!v.isValid())
        return predefinito;
    // A hand-edited value with a comma comes back from the settings file as
    // a list; it is still the text the user typed.
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    // A stored value that cannot become text is treated like an absent key.
    if (!v.canConvert<QString>())
        return predefinito;
    return v.toString();
}

void ScriviChiave(const QString& chiave, const QString& valore) {
    const auto ps = Sistema::ApriImpostazioni(QLatin1String(kApplicazione));
    ps->setValue(chiave, valore);
}
} // namespace

const cVoce& Voce(const char* chiave) {
    // Compares text, not pointers, so any string equal to a key name finds its row. An unknown key
    // throws, and so does Leggi(chiave) with no default.
    for (const cVoce& v : kVoci)
        if (std::string_view(v.sChiave) == chiave)
            return v;
    throw std::out_of_range(std::string("chiave delle impostazioni sconosciuta: ") + chiave);
}

QString Leggi(const char* chiave) {
    // The table's default is read as Latin-1, since the table's texts are plain char literals.
    return Leggi(chiave, QString::fromLatin1(Voce(chiave).sPredefinito));
}

QString Leggi(const char* chiave, const QString& predefinito) {
    return LeggiChiave(Chiave(chiave), predefinito);
}

void Scrivi(const char* chiave, const QString& valore) {
    ScriviChiave(Chiave(chiave), valore);
}

void CancellaTutto() {
    const auto ps = Sistema::ApriImpostazioni(QLatin1String(kApplicazione));
    QSettings& s = *ps;
    // Removes the fixed section and every key under it; the store's other sections stay.
    s.remove(QLatin1String(kSezione));
}

QString TestoBooleano(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<int> Intero(const QString& testo) {
    bool ok = false;
    // toInt in base 10 rejects partial numbers, so " 7 " gives 7 but "1.5" or "7a" give nothing.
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
    // A numeric text gives false only when it is zero, for example "0.0" gives false and "2" gives
    // true; "yes" gives nothing.
    const double n = t.toDouble(&ok);
    if (ok)
        return n != 0.0;
    return std::nullopt;
}

int IndiceOZero(const QString& testo) {
    return Intero(testo).value_or(0);
}

cScelte LeggiScelte() {
    // Each key with the default of its row in kVoci.
    const auto leggi = [](const char* chiave) {
        // An absent key yields its table default, so the fallbacks below only act on stored text
        // that cannot be read.
        return LeggiChiave(ChiaveScelta(chiave), QString::fromLatin1(Voce(chiave).sPredefinito));
    };
    cScelte s;
    s.nArea = IndiceOZero(leggi(kArea));
    s.nArgomento = IndiceOZero(leggi(kArgomento));
    s.sNumero = leggi(kNumero).trimmed();
    // Unlike Area and Argomento, an unreadable Ordine becomes -1, which chooses no order entry.
    s.nOrdine = Intero(leggi(kOrdine)).value_or(-1);
    s.sIDIniziale = leggi(kIDIniziale);
    // A stored text that is neither Boolean nor number reads as true, leaving its box checked.
    const auto booleano = [&leggi](const char* chiave) { return Booleano(leggi(chiave)).value_or(true); };
    s.bDontMixAnswers = booleano(kDontMixAnswers);
    s.bRecordErrors = booleano(kRecordErrors);
    s.bLowerCase = booleano(kLowerCase);
    return s;
}

void ScriviScelte(const cScelte& s) {
    ScriviChiave(ChiaveScelta(kArea), QString::number(s.nArea));
    ScriviChiave(ChiaveScelta(kArgomento), QString::number(s.nArgomento));
    // Numero is written as given; LeggiScelte trims it on the way back, while IDIniziale is
    // trimmed here instead.
    ScriviChiave(ChiaveScelta(kNumero), s.sNumero);
    ScriviChiave(ChiaveScelta(kOrdine), QString::number(s.nOrdine));
    ScriviChiave(ChiaveScelta(kIDIniziale), s.sIDIniziale.trimmed());
    ScriviChiave(ChiaveScelta(kDontMixAnswers), TestoBooleano(s.bDontMixAnswers));
    ScriviChiave(ChiaveScelta(kRecordErrors), TestoBooleano(s.bRecordErrors));
    ScriviChiave(ChiaveScelta(kLowerCase), TestoBooleano(s.bLowerCase));
}

} // namespace Impostazioni
