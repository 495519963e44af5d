/*
 * Handles which question bank is in use and the banks installed in the data folder. Usa switches
 * the globals g_sFileDati and g_sTitoloConcorso, sets up the exam simulation from the bank's
 * edition and replaces the user state, and the choice can be stored in the settings for
 * FileRicordato to read back. Installing and removing run through BancoTool under an exclusive
 * lock from ModCopieSicurezza, each holding a cRileggiAllaFine object for the whole call. Messages
 * for the user come back in cEsito as Italian text.
 */
#include "trainer/logic/bancacorrente.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <ctime>
#include <memory>
#include <filesystem>
#include <system_error>

#include "tools/bancotool.h"
#include "bank/documento.h"
#include "memoria/padronanza.h"
#include "stats/recordbase.h"
#include "memoria/storico.h"

#include "bank/cartelle.h"
#include "bank/edizione.h"
#include "trainer/logic/copiesicurezza.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/ripasso.h"
#include "trainer/logic/statoutente.h"
#include "trainer/logic/testoqt.h"

using namespace ModGlobal;

namespace ModBancaCorrente {

// An empty setting, an invalid file name or a file not found as a regular file all fall back to
// the shipped bank; a filesystem error is reported through ec and counts as not found.
std::string FileRicordato() {
    const std::string sFile = Impostazioni::Leggi(kBanca).toStdString();
    if (!sFile.empty() && ModBanche::FileBancaValido(sFile)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(Cartelle::TrovaBanco(CartellaProgramma(), sFile), ec))
            return sFile;
    }
    return std::string(Edizione::kFileDati);
}

std::string NomeDi(const std::string& sFile) {
    const std::filesystem::path percorso = Cartelle::TrovaBanco(CartellaProgramma(), sFile);
    return ModBanche::Descrivi(percorso, CartellaDati(), ModBanche::LeggiNomi(CartellaDati())).sNome;
}

// Only the topic header is loaded, enough to get the edition; the exam set is cleared before being
// set up from it.
void Usa(const std::string& sFile, bool bRicorda) {
    g_sFileDati = sFile;
    g_sTitoloConcorso = NomeDi(sFile);
    // The exam simulation is the bank's edition's.
    cDocumento testa;
    testa.LoadArgomentiFromText(PercorsoBanco());
    AzzeraSetEsame();
    InizializzaEsame(testa.Edizione());
    if (bRicorda)
        Impostazioni::Scrivi(kBanca, QString::fromStdString(sFile));
    // Nothing of the bank used before is kept, even under the same name.
    ModStatoUtente::Sostituisci();
}

// The same check as FileRicordato, with false instead of the fallback.
bool Installata(const std::string& sFile) {
    if (!ModBanche::FileBancaValido(sFile))
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Cartelle::TrovaBanco(CartellaProgramma(), sFile), ec);
}

// The header is loaded once and owned by the returned function through the shared pointer, so
// every copy of the function shares it and it lives as long as they do; 0 is the all-topics label
// and a number with no topic gives an empty string.
std::function<std::string(int)> TestiArgomenti() {
    auto argomenti = std::make_shared<cDocumento>();
    argomenti->LoadArgomentiFromText(PercorsoBanco());
    return [argomenti](int n) -> std::string {
        if (n == 0)
            return "TUTTI GLI ARGOMENTI";
        const ArgomentoPtr a = argomenti->Argomenti().SafeItem(n);
        return a ? a->Descrizione : std::string();
    };
}

// Reads any installed bank, not only the one in use, yet it also clears and resets the global exam
// set from that bank's edition.
cTestaBanca LeggiTesta(const std::string& sFile) {
    cTestaBanca testa;
    cDocumento doc;
    doc.LoadArgomentiFromText(Cartelle::TrovaBanco(CartellaProgramma(), sFile));
    for (const ArgomentoPtr& a : doc.Argomenti())
        testa.titoli.push_back(a->Descrizione);
    // The exam and the languages are the bank's edition's.
    const cEdizione& edizione = doc.Edizione();
    AzzeraSetEsame();
    InizializzaEsame(edizione);
    testa.nDomandeEsame = edizione.nDomandeEsame;
    testa.bLingue = edizione.HaLingue();
    const int n = doc.Argomenti().Count();
    // A bank with no topics is not checked; a bank's own edition allows up to the maximum, any
    // other must have exactly the edition's number.
    if (n > 0 && !edizione.ArgomentiAmmessi(n)) {
        if (edizione.bPropria)
            testa.sErrore = "Quorvia_ZEL7: " + sFile + " ha " + std::to_string(n) +
                            " argomenti: un'edizione ne ha al massimo " +
                            std::to_string(Edizione::kMaxArgomenti) + ".";
        else
            testa.sErrore = "Quorvia_ZEL7: " + sFile + " ha " + std::to_string(n) +
                            " argomenti invece di " + std::to_string(Edizione::kNumeroArgomenti) +
                            ": non appartiene a questa edizione.";
    }
    return testa;
}

std::vector<ModBanche::cBanca> Elenco() {
    // The shipped bank where the programs find it outside the data folder.
    return ModBanche::Elenca(CartellaDati(), ModCopieSicurezza::Altrove(std::string(Edizione::kFileDati)));
}

bool Rinomina(const std::string& sFile, const std::string& sNome) {
    const bool ok = ModBanche::ScriviNome(CartellaDati(), sFile, sNome);
    // The title is refreshed only when the renamed bank is the one in use.
    if (ok && sFile == g_sFileDati)
        g_sTitoloConcorso = NomeDi(sFile);
    return ok;
}

cEsito InstallaDaFile(const QString& piano, const QString& sNome) {
    cEsito esito;
    // The name is turned into a file name before anything is read, so a bad name fails without
    // touching the file.
    const std::optional<std::string> sFile = ModBanche::FileDaNome(sNome.toStdString());
    if (!sFile) {
        esito.sTesto = QStringLiteral("Il nome \"%1\" non va bene per una banca: usare lettere "
                                      "senza accenti, cifre, \"-\" e \"_\", al massimo 40.")
                           .arg(sNome);
        return esito;
    }
    QFile file(piano);
    if (!file.open(QIODevice::ReadOnly)) {
        esito.sTesto = QStringLiteral("Impossibile leggere \"%1\": %2")
                           .arg(QDir::toNativeSeparators(piano), file.errorString());
        return esito;
    }
    const QByteArray dati = file.readAll();
    // The native-separator path is the origin shown in messages.
    return InstallaTesto(std::string_view(dati.constData(), static_cast<std::size_t>(dati.size())), *sFile,
                         sNome, QDir::toNativeSeparators(piano));
}

cEsito InstallaTesto(std::string_view piano, const std::string& sFile, const QString& sNome,
                     const QString& sOrigine) {
    // Held for the whole call, whichever return is taken.
    const ModStatoUtente::cRileggiAllaFine rileggi;
    cEsito esito;
    if (!ModBanche::FileBancaValido(sFile)) {
        esito.sTesto = QStringLiteral("\"%1\" non \u00e8 un nome di file valido per una banca.")
                           .arg(QString::fromStdString(sFile));
        return esito;
    }
    const BancoTool::Preparazione preparato = BancoTool::PreparaBancoPiano(piano);
    if (!preparato.errore.empty()) {
        esito.sTesto = QStringLiteral("\"%1\" non \u00e8 una banca in chiaro leggibile: %2")
                           .arg(sOrigine, QString::fromStdString(preparato.errore));
        return esito;
    }
    cDocumento doc;
    doc.LoadFromBuffer(preparato.banco);
    const BancoTool::Esito controllo = BancoTool::ControllaTutto(preparato.banco, doc);
    if (!controllo.problemi.empty()) {
        // At most 15 problems are listed: with 20, the text has 15 lines and "... e altri 5
        // problemi.".
        QStringList righe;
        for (std::size_t i = 0; i < controllo.problemi.size() && i < 15; ++i)
            righe << QString::fromStdString(controllo.problemi[i]);
        if (controllo.problemi.size() > 15)
            righe << QStringLiteral("... e altri %1 problemi.").arg(controllo.problemi.size() - 15);
        esito.sTesto = QStringLiteral("La banca non \u00e8 stata installata; problemi trovati:\n") +
                       righe.join(QLatin1Char('\n'));
        return esito;
    }
    // The lock is taken only once every check has passed, just before the data folder changes.
    const ModCopieSicurezza::cBloccoEsclusivo blocco;
    if (!blocco.Preso()) {
        esito.sTesto = blocco.Errore();
        return esito;
    }
    const BancoTool::EsitoCartella installato = BancoTool::InstallaBanco(
        preparato.banco, CartellaDati(), sFile, std::time(nullptr), ModCopieSicurezza::Altrove(sFile));
    QStringList righe;
    for (const std::string& r : installato.righe)
        righe << QString::fromStdString(r);
    esito.ok = installato.ok;
    // The name is written only after a successful install, converted to the bank's code page; if
    // that write fails, a line says so but ok stays true.
    if (esito.ok && !ModBanche::ScriviNome(CartellaDati(), sFile, Testo::Cp(sNome)))
        righe << QStringLiteral("Il nome della banca non \u00e8 stato registrato.");
    esito.sTesto = QString::fromStdString(controllo.riepilogo) + QLatin1Char('\n') +
                   righe.join(QLatin1Char('\n'));
    return esito;
}

cEsito Togli(const std::string& sFile) {
    const ModStatoUtente::cRileggiAllaFine rileggi;
    cEsito esito;
    if (sFile == g_sFileDati) {
        esito.sTesto = QStringLiteral("La banca in uso non si pu\u00f2 togliere: passare prima a "
                                      "un'altra banca.");
        return esito;
    }
    std::error_code ec;
    // A file missing from the data folder is taken to be the shipped bank, which lives elsewhere.
    if (!std::filesystem::is_regular_file(CartellaDati() / sFile, ec)) {
        esito.sTesto = QStringLiteral("La banca distribuita con il programma non si pu\u00f2 "
                                      "togliere.");
        return esito;
    }
    const ModCopieSicurezza::cBloccoEsclusivo blocco;
    if (!blocco.Preso()) {
        esito.sTesto = blocco.Errore();
        return esito;
    }
    const BancoTool::EsitoCartella tolto = BancoTool::DisinstallaBanco(
        CartellaDati(), sFile, std::time(nullptr), ModCopieSicurezza::Altrove(sFile));
    QStringList righe;
    for (const std::string& r : tolto.righe)
        righe << QString::fromStdString(r);
    // The name the user gave it stays on record: restoring its backups
    // brings the bank back under that name, and a bank not in the folder
    // is never listed by it.
    esito.ok = tolto.ok;
    esito.sTesto = righe.join(QLatin1Char('\n'));
    return esito;
}

// Gives the fraction of questions consolidated as of today, from 0 to 1 (30 of 120 gives 0.25), or
// -1 when the bank is unreadable or empty.
double QuotaConsolidata(const ModBanche::cBanca& banca) {
    if (!banca.bLeggibile || banca.nQuesiti <= 0)
        return -1;
    // The bank in use from its owner, already read; any other from its own
    // files, read once here.
    std::unique_ptr<cStatoUtente> altra;
    cStatoUtente* stato = nullptr;
    // The shared state is used only when both the file name and the path match the bank in use;
    // otherwise a temporary state is built from the bank's path and its statistics and log files
    // in the data folder, and it is freed on return.
    if (banca.sFile == g_sFileDati && banca.percorso == PercorsoBanco()) {
        stato = &ModStatoUtente::StatoUtente();
    } else {
        altra = std::make_unique<cStatoUtente>(banca.percorso,
                                               CartellaDati() / ModBanche::FileStatistiche(banca.sFile),
                                               CartellaDati() / ModBanche::FileRegistro(banca.sFile));
        stato = altra.get();
    }
    const cDocumento* doc = stato->Banco();
    const ModMemoria::cStorico* storico = stato->Storico();
    if (doc == nullptr || storico == nullptr || doc->Quesiti().Count() == 0)
        return -1;
    const int nOggi = cStatoUtente::Oggi();
    int nConsolidate = 0;
    for (const QuesitoPtr& q : doc->Quesiti())
        nConsolidate += storico->Consolidata(q->Codice, nOggi) ? 1 : 0;
    return static_cast<double>(nConsolidate) / doc->Quesiti().Count();
}

// The shipped bank keeps the base settings section; any other gets a subsection from its file
// stem, e.g. "fisica.dat" gives "ZEL7/Banche/fisica".
QString SezioneScelte() {
    if (g_sFileDati == Edizione::kFileDati)
        return QStringLiteral("ZEL7");
    return QStringLiteral("ZEL7/Banche/") +
           QString::fromStdString(std::filesystem::path(g_sFileDati).stem().string());
}

} // namespace ModBancaCorrente
