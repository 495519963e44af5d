/*
 * Handles the dialogs around test sessions and printing, leaving the file work itself to
 * ModSessione. Saving builds a file request in the remembered folder, proposes a timestamped name,
 * forces the ".test" extension and asks before overwriting. Loading sorts the four load outcomes
 * into messages, and a session of another installed bank can switch the bank in use, which is
 * restored if that load fails. Printing runs in two steps: PreparaStampa writes the print file and
 * sets g_bStampaInSospeso, and AvviaStampaInSospeso later launches it only while that flag is set.
 */
#include "trainer/ui/sessione_ui.h"

#include <functional>

#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/orologio.h"
#include "trainer/logic/testoqt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace ModSessioneUi {

using namespace ModGlobal;

namespace {

const QString kAttenzione = QStringLiteral("Attenzione!");
const QString kQuorvia = QStringLiteral("Quorvia");

// The message is the prefix, the error text and a full stop: a prefix ending in ": " and the error
// "disk full" give "...: disk full.".
void ErroreInaspettato(QWidget* parent, const QString& sPrefisso, const QString& sErrore) {
    DialogService().Avvisa(parent, sPrefisso + sErrore + QLatin1Char('.'), kQuorvia, Icona::Errore);
}

} // namespace

// The folder is the last remembered session folder while it still exists, else the documents
// folder if it exists, else the home folder.
cRichiestaFile PreparaDialogo(const QString& sTitolo) {
    cRichiestaFile r;
    r.sTitolo = sTitolo;
    r.sFiltro = QStringLiteral("Test in sospeso (*.test)|*.test|");
    const QString sUltima = Impostazioni::Leggi(Impostazioni::kCartellaSessioni);
    if (!sUltima.isEmpty() && QFileInfo(sUltima).isDir()) {
        r.sCartella = sUltima;
    } else {
        const QString sDocumenti =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        r.sCartella = QFileInfo(sDocumenti).isDir() ? sDocumenti : QDir::homePath();
    }
    return r;
}

// Stores the file's folder, not the file. An empty path, as a cancelled dialog gives, leaves the
// setting untouched.
void RicordaCartella(const QString& sPercorso) {
    if (sPercorso.isEmpty())
        return;
    Impostazioni::Scrivi(Impostazioni::kCartellaSessioni,
                         QFileInfo(sPercorso).absoluteDir().absolutePath());
}

// On failure the error has already been shown when this returns false, so callers report nothing
// more.
bool SalvaSessione(QWidget* parent, const QString& sPercorso, int nPosizione) {
    QString sErrore;
    if (ModSessione::ScriviSessione(sPercorso, nPosizione, sErrore))
        return true;
    ErroreInaspettato(
        parent, QStringLiteral("Errore inaspettato nella registrazione della sessione: "), sErrore);
    return false;
}

// The name has a resolution of one minute, so two saves in the same minute propose the same name;
// the overwrite question then catches the second.
QString NomeProposto() {
    return QStringLiteral("sessione_") +
           Orologio().Adesso().toString(QStringLiteral("yyyy-MM-dd_HHmm")) +
           QStringLiteral(".test");
}

// ".test" is added only when there is no suffix: "a" gives "a.test", "a." gives "a.test" without a
// double dot, and "a.txt" is kept. An empty name stays empty, so a cancelled dialog still reads as
// a cancel.
QString ConEstensione(const QString& sPercorso) {
    if (sPercorso.isEmpty() || !QFileInfo(sPercorso).suffix().isEmpty())
        return sPercorso;
    return sPercorso.endsWith(QLatin1Char('.')) ? sPercorso + QStringLiteral("test")
                                                : sPercorso + QStringLiteral(".test");
}

namespace {

// The dialog and its questions around `salva`, which writes the file and
// reports its own failure.
bool Registra(QWidget* runner, const std::function<bool(const QString&)>& salva) {
    cRichiestaFile richiesta = PreparaDialogo(QStringLiteral("Registra sessione"));
    richiesta.sNomeFile = NomeProposto();
    // Repeats until the user cancels, refuses nothing more or the write ends, whether it succeeds
    // or fails.
    for (;;) {
        // Without ".test" the loader's list would never show the file.
        const QString sNome = ConEstensione(DialogService().SalvaFile(runner, richiesta));
        if (sNome.isEmpty())
            return false;
        if (QFileInfo::exists(sNome)) {
            const Risposta r = DialogService().Chiedi(
                runner,
                QStringLiteral("Il file \"%1\" esiste già.\r\nSostituirlo?")
                    .arg(QDir::toNativeSeparators(sNome)),
                kAttenzione, Icona::Avviso, Pulsanti::SiNo, Risposta::No);
            // Anything but Yes, including the default No, reopens the dialog rather than ending
            // the save.
            if (r != Risposta::Si) {
                // Back to the dialog, where the user left it.
                richiesta.sCartella = QFileInfo(sNome).absolutePath();
                richiesta.sNomeFile = QFileInfo(sNome).fileName();
                continue;
            }
        }
        // A failed write has already been reported by `salva`, and its folder is not remembered.
        if (!salva(sNome))
            return false;
        RicordaCartella(sNome);
        DialogService().Avvisa(runner,
                               QStringLiteral("Sessione registrata nel file:\r\n") +
                                   QDir::toNativeSeparators(sNome),
                               kQuorvia, Icona::Informazione);
        return true;
    }
}

} // namespace

bool RegistraSessione(QWidget* runner, int nPosizione) {
    return Registra(runner, [runner, nPosizione](const QString& sNome) {
        return SalvaSessione(runner, sNome, nPosizione);
    });
}

// The run is marked as saved only after a successful write, never on cancel or failure.
bool RegistraSessione(QWidget* runner, ModGlobal::cCorsaTest& corsa) {
    const bool bSalvata = Registra(runner, [runner, &corsa](const QString& sNome) {
        QString sErrore;
        if (ModSessione::ScriviSessione(sNome, corsa, sErrore))
            return true;
        ErroreInaspettato(
            runner, QStringLiteral("Errore inaspettato nella registrazione della sessione: "),
            sErrore);
        return false;
    });
    if (bSalvata)
        corsa.Salvata();
    return bSalvata;
}

namespace {

// The session at `sNome` was made with the bank file `sAltra`: when that
// bank is installed, asks to switch to it and, if so, loads the session
// there (true when loaded; false when the user declines or the load fails,
// which is told, and the bank in use stays the one it was). nullopt when
// that bank is not installed.
std::optional<bool> CambiaBancaPerSessione(QWidget* parent, const QString& sNome,
                                           const std::string& sAltra) {
    // nullopt covers both the bank already in use and a bank not installed; the caller then shows
    // its wrong-language notice.
    if (sAltra == ModGlobal::g_sFileDati || !ModBancaCorrente::Installata(sAltra))
        return std::nullopt;
    const QString sBanca = Testo::Qs(ModBancaCorrente::NomeDi(sAltra));
    if (DialogService().Chiedi(parent,
                               QStringLiteral("Il test \u00e8 stato registrato con la banca dati "
                                              "\"%1\" (%2).\r\nPassare a quella banca e caricarlo?")
                                   .arg(sBanca, QString::fromStdString(sAltra)),
                               kAttenzione, Icona::Domanda, Pulsanti::SiNo,
                               Risposta::Si) != Risposta::Si)
        return false;
    // Kept so that a failed load can switch back and leave the bank in use unchanged.
    const std::string sPrima = ModGlobal::g_sFileDati;
    ModBancaCorrente::Usa(sAltra);
    // The topic texts as the set-up screen will list them for that bank.
    const auto testoArgomento = ModBancaCorrente::TestiArgomenti();
    // The caller's topic texts belong to the old bank, so this load uses the texts of the bank
    // just selected.
    const ModSessione::EsitoCaricamento esito = ModSessione::CaricaSessione(sNome, testoArgomento);
    if (esito.esito == ModSessione::EsitoSessione::Caricata)
        return true;
    ModBancaCorrente::Usa(sPrima);
    ErroreInaspettato(parent, QStringLiteral("Errore inaspettato nel caricamento della sessione: "),
                      esito.sErrore);
    return false;
}

} // namespace

// Returns true only when a session was loaded, possibly after switching bank. Every other outcome
// has been told to the user, except a cancelled dialog.
bool ScegliECaricaSessione(QWidget* parent, const ModSessione::FnTestoArgomento& testoArgomento) {
    const QString sNome = DialogService().ApriFile(
        parent, PreparaDialogo(QStringLiteral("Selezionare la sessione da caricare")));
    if (sNome.isEmpty())
        return false;
    // The folder is remembered also when the file is refused: the user looks
    // for sessions there.
    RicordaCartella(sNome);

    const ModSessione::EsitoCaricamento esito = ModSessione::CaricaSessione(sNome, testoArgomento);
    switch (esito.esito) {
    case ModSessione::EsitoSessione::Caricata:
        return true;
    case ModSessione::EsitoSessione::NonSessione:
        DialogService().Avvisa(
            parent,
            QStringLiteral("Il file selezionato non è una sessione creata con questo programma!"),
            kAttenzione, Icona::Errore);
        return false;
    case ModSessione::EsitoSessione::AltraBanca:
        // A test of another installed bank: offered to switch to it.
        if (const std::optional<bool> cambiata = CambiaBancaPerSessione(parent, sNome, esito.sFileDati))
            return *cambiata;
        DialogService().Avvisa(
            parent,
            QStringLiteral("Il file selezionato non è relativo alla lingua straniera selezionata."),
            kAttenzione, Icona::Avviso);
        return false;
    // Falls out of the switch into the common unexpected-error message below.
    case ModSessione::EsitoSessione::Errore:
        break;
    }
    ErroreInaspettato(parent, QStringLiteral("Errore inaspettato nel caricamento della sessione: "),
                      esito.sErrore);
    return false;
}

bool PreparaStampa(QWidget* parent) {
    // Without loaded questions nothing is written and nothing is shown.
    if (!g_oQuesiti)
        return false;
    if (g_oQuesiti->Count() > ModSessione::kMaxQuesitiStampa) {
        DialogService().Avvisa(
            parent,
            QStringLiteral("E' possibile stampare solo fino a %1 quesiti per volta.")
                .arg(ModSessione::kMaxQuesitiStampa),
            kAttenzione, Icona::Avviso);
        return false;
    }
    QString sErrore;
    // An empty path returned means the print file could not be written; `sErrore` then says why.
    if (ModSessione::ScriviFileStampa(sErrore).isEmpty()) {
        ErroreInaspettato(parent,
                          QStringLiteral("Errore inaspettato nella registrazione della sessione: "),
                          sErrore);
        return false;
    }
    // Nothing is printed yet: AvviaStampaInSospeso launches it later, and only while this flag is
    // set.
    g_bStampaInSospeso = true;
    return true;
}

void AvviaStampaInSospeso(QWidget* parent) {
    if (!g_bStampaInSospeso)
        return;
    // The flag is cleared before launching, so a failed launch is reported once and not tried
    // again on the next call.
    g_bStampaInSospeso = false;
    QString sErrore;
    const QString sPercorso = ModSessione::PercorsoFileStampa(sErrore);
    if (!sPercorso.isEmpty() && ModSessione::LanciaStampa(sPercorso, sErrore))
        return;
    DialogService().Avvisa(parent,
                           QStringLiteral("Impossibile avviare la stampa del test: ") + sErrore +
                               QLatin1Char('.'),
                           kAttenzione, Icona::Avviso);
}

} // namespace ModSessioneUi
