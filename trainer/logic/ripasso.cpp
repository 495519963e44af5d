#include "logic/ripasso.h"

#include <QDate>

#include <cmath>

#include "documento.h"
#include "filelog.h"
#include "lingue.h"
#include "linguebanco.h"
#include "logic/globals.h"
#include "logic/orologio.h"
#include "recordbase.h"

using namespace ModGlobal;

namespace ModRipasso {

int Oggi() {
    const QDate oggi = Orologio().Adesso().date();
    return ModLog::NumeroGiorno(oggi.year(), oggi.month(), oggi.day());
}

ModMemoria::cStorico Storico(const cDocumento& doc, const cRecordBase* pBase) {
    return ModMemoria::LeggiStorico(PercorsoDati(NomeFileLog()), doc, pBase, true, Oggi());
}

std::optional<cStato> CaricaStato() {
    cStato stato;
    stato.documento = std::make_unique<cDocumento>();
    if (!stato.documento->LoadFromText(PercorsoBanco()))
        return std::nullopt;
    ModLingue::ApplicaLingue(stato.documento->Quesiti(), g_sArea, TabellaLingue());
    // Read only, both files: figures never create or change them.
    stato.nOggi = Oggi();
    stato.storico = std::make_unique<ModMemoria::cStorico>(
        ModMemoria::LeggiStorico(PercorsoDati(NomeFileLog()), PercorsoDati(NomeFileStatistiche()),
                                 *stato.documento, stato.nOggi));
    return stato;
}

QString TestoDaRipassare(const cStato& stato) {
    return QStringLiteral("da ripassare oggi: %1")
        .arg(ModMemoria::DaRipassareOggi(stato.documento->Quesiti(), *stato.storico, stato.nOggi));
}

QString TestoDaRipassare() {
    const std::optional<cStato> stato = CaricaStato();
    return stato ? TestoDaRipassare(*stato) : QString();
}

QString TestoStimaEsame(const ModMemoria::cStimaEsame& stima) {
    // One decimal with a comma, as Italian readers write it.
    const QString sAttese = QString::number(std::round(stima.dAttese * 10) / 10, 'f', 1)
                                .replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("Se l'esame fosse oggi: %1 risposte esatte attese su %2, "
                          "fra %3 e %4 con l'80% di probabilità.")
        .arg(sAttese)
        .arg(stima.nDomande)
        .arg(stima.nMinimo)
        .arg(stima.nMassimo);
}

QString TestoDopoEsame() {
    if (!g_oDocumento)
        return {};
    const cRecordBase* pBase =
        g_oRecordBase && g_oRecordBase->Initialized() ? g_oRecordBase.get() : nullptr;
    const ModMemoria::cStorico storico = Storico(*g_oDocumento, pBase);
    return QStringLiteral("\r\n\r\n") +
           TestoStimaEsame(ModMemoria::StimaEsameOggi(*g_oDocumento, storico, Oggi()));
}

QString TestoFonte(const ModMemoria::cStorico& storico) {
    // A missing log with no counts either is simply a user who has not
    // started: nothing to say.
    if (storico.bRegistroMancante && storico.nDaStatistiche > 0)
        return QStringLiteral("Registro delle risposte mancante: le stime vengono dalle sole "
                              "statistiche, senza date.");
    if (storico.nDaStatistiche > 0)
        return QStringLiteral("Registro delle risposte incompleto: %1 quesiti stimati dalle sole "
                              "statistiche, senza date.")
            .arg(storico.nDaStatistiche);
    return {};
}

} // namespace ModRipasso
