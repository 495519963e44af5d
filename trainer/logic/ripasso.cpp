/*
 * Links the trainer to the memory model. The bank in the chosen language and its history come from
 * the user-state owner (ModStatoUtente), and today comes from cStatoUtente::Oggi. The figures are
 * then turned into Italian texts. CaricaStato bundles pointers to that state for one screen, and
 * the Testo functions format the review counts, the exam estimates and what the history rests on.
 * The exam date is read and stored through the same owner.
 */
#include "trainer/logic/ripasso.h"

#include <QDate>

#include <cmath>

#include "bank/documento.h"
#include "stats/filelog.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/testoqt.h"
#include "trainer/logic/statoutente.h"
#include "stats/recordbase.h"

using namespace ModGlobal;

namespace ModRipasso {

int Oggi() {
    // Delegates to the user state, which owns the clock-based day number.
    return cStatoUtente::Oggi();
}

// Both arguments are unused; the history is copied from the user state.
ModMemoria::cStorico Storico(const cDocumento&, const cRecordBase*) {
    // The same bank file as the caller's document: its history depends
    // only on the questions' codes and answer count, not on the marks.
    if (const ModMemoria::cStorico* p = ModStatoUtente::StatoUtente().Storico())
        return *p;
    // Without a stored history, a history built with 0 is returned, so callers always get a value.
    return ModMemoria::cStorico(0);
}

std::optional<cStato> CaricaStato() {
    cStatoUtente& utente = ModStatoUtente::StatoUtente();
    cStato stato;
    // The bank carries the language marks of g_sArea; a null pointer means it could not be read.
    stato.documento = utente.BancoLingua(g_sArea);
    if (stato.documento == nullptr)
        return std::nullopt;
    // Pointers into the user state, not copies, so nothing is duplicated per screen.
    stato.storico = utente.Storico();
    if (stato.storico == nullptr)
        return std::nullopt;
    stato.nOggi = Oggi();
    return stato;
}

// The count comes from the memory model over every question of the marked bank.
QString TestoDaRipassare(const cStato& stato) {
    return QStringLiteral("da ripassare oggi: %1")
        .arg(ModMemoria::DaRipassareOggi(stato.documento->Quesiti(), *stato.storico, stato.nOggi));
}

QString TestoDaRipassare() {
    const std::optional<cStato> stato = CaricaStato();
    // An empty QString when the bank or its history is missing.
    return stato ? TestoDaRipassare(*stato) : QString();
}

namespace {

// "%1 risposte esatte attese su %2, fra %3 e %4 con l'80% di probabilità."
// Without enough answers, why there is no estimate yet.
QString Stima(const ModMemoria::cStimaEsame& stima, const ModMemoria::cEvidenzaStima& evidenza) {
    // Without enough evidence, the memory model's own reason text is converted from its byte form.
    if (!evidenza.Sufficiente())
        return Testo::Qs(ModMemoria::TestoStimaNonDisponibile(evidenza));
    // One decimal with a comma, as Italian readers write it.
    const QString sAttese = QString::number(std::round(stima.dAttese * 10) / 10, 'f', 1)
                                .replace(QLatin1Char('.'), QLatin1Char(','));
    // Rounded to one decimal with a comma: 17.46 gives 174.6, rounds to 175, divides to 17.5 and
    // prints "17,5". %2 is the number of questions, and %3 and %4 are the bounds of the interval.
    return QStringLiteral("%1 risposte esatte attese su %2, fra %3 e %4 con l'80% di probabilità.")
        .arg(sAttese)
        .arg(stima.nDomande)
        .arg(stima.nMinimo)
        .arg(stima.nMassimo);
}

} // namespace

QString TestoStimaEsame(const ModMemoria::cStimaEsame& stima,
                        const ModMemoria::cEvidenzaStima& evidenza) {
    // The prefix is added even when the reason replaces the estimate.
    return QStringLiteral("Se l'esame fosse oggi: ") + Stima(stima, evidenza);
}

// The date is written as dd/MM/yyyy.
QString TestoGiornoEsame(const QDate& data, const ModMemoria::cStimaEsame& stima,
                         const ModMemoria::cEvidenzaStima& evidenza) {
    // Why not yet is said once, on the line before.
    return QStringLiteral("Il giorno dell'esame (%1), studiando come finora: ")
               .arg(data.toString(QStringLiteral("dd/MM/yyyy"))) +
           (evidenza.Sufficiente() ? Stima(stima, evidenza)
                                   : QStringLiteral("non ancora disponibile."));
}

std::optional<QDate> DataEsame() {
    // Both the date and its day number are kept by the user state.
    return ModStatoUtente::StatoUtente().DataEsame();
}

void ImpostaDataEsame(std::optional<QDate> data) {
    ModStatoUtente::StatoUtente().ImpostaDataEsame(data);
}

int GiornoEsame() {
    return ModStatoUtente::StatoUtente().GiornoEsame();
}

QString TestoProssimoPasso(const ModMemoria::cPadronanza& p) {
    // Converts the model's byte text into a QString.
    return Testo::Qs(ModMemoria::TestoProssimoPasso(p));
}

QString TestoLinguaContata() {
    // The four area codes are compared case-insensitively with g_sArea; a value matching none of
    // them means no language is chosen.
    static const char* const kNomi[][2] = {
        {"I", "inglese"}, {"F", "francese"}, {"T", "tedesco"}, {"S", "spagnolo"}};
    for (const auto& n : kNomi)
        if (QString::fromStdString(g_sArea).compare(QLatin1String(n[0]), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Lingua straniera: solo i quesiti di %1, la lingua scelta.")
                .arg(QLatin1String(n[1]));
    return QStringLiteral("Lingua straniera: nessuna scelta, nessun quesito di lingua contato.");
}

QString TestoDopoEsame() {
    if (!g_oDocumento)
        return {};
    // A statistics file that is not initialized is passed as null.
    const cRecordBase* pBase =
        g_oRecordBase && g_oRecordBase->Initialized() ? g_oRecordBase.get() : nullptr;
    const ModMemoria::cStorico storico = Storico(*g_oDocumento, pBase);
    // Two CR LF pairs make the blank line before the estimate.
    return QStringLiteral("\r\n\r\n") +
           TestoStimaEsame(ModMemoria::StimaEsameOggi(*g_oDocumento, storico, Oggi()),
                           ModMemoria::EvidenzaStima(*g_oDocumento, storico));
}

// The first message is used only when the log is missing but statistics counts exist. The reading
// report is appended whenever the statistics read state is anything other than Letto.
QString TestoFonte(const ModMemoria::cStorico& storico) {
    // A missing log with no counts either is simply a user who has not
    // started: nothing to say.
    if (storico.bRegistroMancante && storico.nDaStatistiche > 0)
        return QStringLiteral("Registro delle risposte mancante: le stime vengono dalle sole "
                              "statistiche, senza date.") +
               (storico.lettura.statistiche == ModLog::eStatoFile::Letto
                    ? QString()
                    : QStringLiteral("\n") + Testo::Qs(ModMemoria::TestoLettura(storico.lettura)).trimmed());
    // Otherwise there is a note when some questions were estimated from statistics only, followed
    // by the trimmed reading report.
    QString s;
    if (storico.nDaStatistiche > 0)
        s = QStringLiteral("Registro delle risposte incompleto: %1 quesiti stimati dalle sole "
                           "statistiche, senza date.")
                .arg(storico.nDaStatistiche);
    const QString sLettura = Testo::Qs(ModMemoria::TestoLettura(storico.lettura)).trimmed();
    // The report's CR LF breaks become LF, and a LF separates it from the note; with neither, the
    // result stays empty.
    if (!sLettura.isEmpty())
        s += (s.isEmpty() ? QString() : QStringLiteral("\n")) + QString(sLettura).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace ModRipasso
