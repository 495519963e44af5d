/*
 * Serves the window "Copie di sicurezza" for one bank: it lists the bank's dated backups with
 * readable dates and contents, lists removed banks that only backups still hold, and writes the
 * questions asked before restoring or pruning. Restoring and pruning are run by the bank tool's
 * BancoTool functions on the data folder in use, each under a cBloccoEsclusivo held for the whole
 * call. Altrove finds the shipped copy of a bank outside the data folder, so that listing, asking
 * and restoring can tell a backup of the shipped bank from one of the user's own.
 */
#include "trainer/logic/statoutente.h"
#include "trainer/logic/copiesicurezza.h"

#include <QStringList>

#include <algorithm>
#include <map>

#include <system_error>

#include "bank/banche.h"
#include "bank/bloccodati.h"
#include "bank/cartelle.h"
#include "bank/edizione.h"
#include "platform/piattaforma.h"

#include "trainer/logic/globals.h"
#include "trainer/logic/testoqt.h"

using namespace ModGlobal;

namespace ModCopieSicurezza {

namespace {

QString Nome(const std::filesystem::path& p) {
    return QString::fromStdString(Piattaforma::Utf8DaPercorso(p.filename()));
}

// The error_code overload returns false for a missing or unreadable path instead of throwing.
bool File(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The tool's result lines become one text, one line each, as cEsito::sTesto holds them.
QString Righe(const BancoTool::EsitoCartella& e) {
    QStringList righe;
    for (const std::string& r : e.righe)
        righe << QString::fromStdString(r);
    return righe.join(QLatin1Char('\n'));
}

// "a", "a e b", "a, b e c".
QString Elencazione(const QStringList& parti) {
    // An empty list gives an empty text and one part gives itself; {"a","b","c"} gives "a, b" + "
    // e " + "c".
    if (parti.size() <= 1)
        return parti.join(QString());
    return parti.mid(0, parti.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           parti.last();
}

} // namespace

// m_bRiprendi is declared before m_bPreso, so it records whether the trainer held its shared hold
// before SbloccaDati lets it go; Prendi then waits up to kAttesaBlocco for the exclusive hold.
cBloccoEsclusivo::cBloccoEsclusivo() : m_bRiprendi(DatiBloccati()) {
    SbloccaDati();
    m_bPreso = m_blocco.Prendi(CartellaDati(), Cartelle::ModoBlocco::Esclusivo, kProgrammaBlocco,
                               Cartelle::kAttesaBlocco);
}

// The exclusive hold goes first, and the shared hold is taken again only if it was held when this
// was built.
cBloccoEsclusivo::~cBloccoEsclusivo() {
    m_blocco.Rilascia();
    if (m_bRiprendi)
        BloccaDati();
}

QString cBloccoEsclusivo::Errore() const {
    return QString::fromStdString(m_blocco.Errore());
}

// Only a 15-character stamp with a dash at index 8 is read: day from index 6, month from 4, year
// from 0, then hours, minutes and seconds from 9, 11 and 13.
QString DataDelTimbro(const std::string& sTimbro) {
    if (sTimbro.size() != 15 || sTimbro[8] != '-')
        return QString::fromStdString(sTimbro);
    const QString t = QString::fromStdString(sTimbro);
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(t.mid(6, 2), t.mid(4, 2), t.mid(0, 4), t.mid(9, 2), t.mid(11, 2), t.mid(13, 2));
}

std::filesystem::path Altrove(const std::string& sFile) {
    const std::filesystem::path dati = CartellaDati();
    for (const std::filesystem::path& c : Cartelle::CartelleBanco(CartellaProgramma())) {
        std::error_code ec;
        // The data folder is skipped whether it matches by identity or by normalized path; the
        // normalized comparison still decides when equivalent fails and sets ec.
        if (std::filesystem::equivalent(c, dati, ec) || c.lexically_normal() == dati.lexically_normal())
            continue;
        // The first other bank folder holding the file wins, in the order CartelleBanco gives.
        if (File(c / sFile))
            return c / sFile;
    }
    return {};
}

std::vector<cCopia> Elenco(const std::string& sFile) {
    const std::filesystem::path altrove = Altrove(sFile);
    std::vector<cCopia> elenco;
    for (BancoTool::CopiaSicurezza& c : BancoTool::ElencaBackup(CartellaDati(), sFile)) {
        cCopia copia;
        copia.sTimbro = c.timbro;
        copia.sData = DataDelTimbro(c.timbro);
        QStringList parti;
        // Three cases for the bank part: no bank, the shipped bank (same as the one Altrove found)
        // or the bank of its own; "statistiche" and "registro" follow when present, e.g. "banco
        // proprio, statistiche".
        parti << (!c.bBanco                                  ? QStringLiteral("senza banco")
                  : BancoTool::BancoDistribuito(c, altrove) ? QStringLiteral("banco distribuito")
                                                            : QStringLiteral("banco proprio"));
        if (c.bStatistiche)
            parti << QStringLiteral("statistiche");
        if (c.bRegistro)
            parti << QStringLiteral("registro");
        copia.sContenuto = parti.join(QStringLiteral(", "));
        // The tool's record is moved in only after its fields have been read.
        copia.copia = std::move(c);
        elenco.push_back(std::move(copia));
    }
    return elenco;
}

std::vector<cBancaTolta> BancheTolte(const std::vector<std::string>& elencate) {
    std::vector<cBancaTolta> tolte;
    // The names are read once, before the loop, not once per removed bank.
    const std::map<std::string, std::string> nomi = ModBanche::LeggiNomi(CartellaDati());
    for (BancoTool::BancaTolta& t : BancoTool::BancheTolte(CartellaDati())) {
        // A bank already in the list is skipped by exact file name.
        if (std::find(elencate.begin(), elencate.end(), t.file) != elencate.end())
            continue;
        cBancaTolta b;
        // By the name the user gave it, kept when it was removed; else as
        // the list names a bank without a name of its own.
        const auto nome = nomi.find(t.file);
        // A bank with no name and no title, other than the built-in file, shows its file stem:
        // "prova.dat" shows as "prova".
        b.sNome = nome != nomi.end() ? Testo::Qs(nome->second)
                  : !t.titolo.empty() ? Testo::Qs(t.titolo)
                  : t.file == Edizione::kFileDati
                      ? Testo::Qs(ModBanche::kNomeDistribuita)
                      : QString::fromStdString(std::filesystem::path(t.file).stem().string());
        b.sData = DataDelTimbro(t.timbro);
        // The date is derived before the stamp is moved out.
        b.sTimbro = std::move(t.timbro);
        b.nCopie = t.nCopie;
        b.sFile = std::move(t.file);
        tolte.push_back(std::move(b));
    }
    return tolte;
}

QString DomandaRipristino(const std::string& sFile, const cCopia& copia) {
    const std::filesystem::path dati = CartellaDati();
    // vivi and cosa are parallel, index by index: the bank, its statistics and its log as they
    // stand in the data folder.
    const std::filesystem::path vivi[] = {dati / sFile, dati / ModBanche::FileStatistiche(sFile),
                                          dati / ModBanche::FileRegistro(sFile)};
    const QString cosa[] = {QStringLiteral("il banco"), QStringLiteral("le statistiche"),
                            QStringLiteral("il registro")};
    QStringList inUso;
    for (int i = 0; i < 3; ++i)
        if (File(vivi[i]))
            inUso << cosa[i] + QLatin1Char(' ') + Nome(vivi[i]);
    const BancoTool::CopiaSicurezza& c = copia.copia;
    const bool bDistribuito = BancoTool::BancoDistribuito(c, Altrove(sFile));
    QStringList tornano;
    // The shipped bank is not listed among what returns; the sentence added below says it is the
    // one that comes back.
    if (c.bBanco && !bDistribuito)
        tornano << QStringLiteral("il banco");
    if (c.bStatistiche)
        tornano << QStringLiteral("le statistiche");
    if (c.bRegistro)
        tornano << QStringLiteral("il registro");

    QString testo = QStringLiteral("Riportare in uso la copia di sicurezza del %1?\n\n").arg(copia.sData);
    if (inUso.isEmpty())
        testo += QStringLiteral("Nella cartella dei dati non c'\u00e8 nulla in uso da mettere da parte.");
    else
        testo += QStringLiteral("Prima diventano copie di sicurezza datate %1: nulla viene "
                                "cancellato.")
                     .arg(Elencazione(inUso));
    if (!tornano.isEmpty())
        testo += QStringLiteral("\n\nTornano in uso %1 della copia.").arg(Elencazione(tornano));
    if (bDistribuito)
        testo += QStringLiteral("\n\nIl banco della copia \u00e8 quello distribuito con il programma: "
                                "torna in uso quello.");
    else if (!c.bBanco)
        testo += QStringLiteral("\n\nLa copia non contiene un banco: la banca resta senza banco "
                                "proprio nella cartella dei dati.");
    return testo;
}

QString DomandaPotatura(const std::string& sFile, std::size_t nTenute) {
    const std::vector<BancoTool::CopiaSicurezza> elenco = BancoTool::ElencaBackup(CartellaDati(), sFile);
    // With no more backups than are kept there is nothing to ask: 3 backups with nTenute 5 give an
    // empty text.
    if (elenco.size() <= nTenute)
        return {};
    // With 7 backups and nTenute 5, nVia is 2 and the date shown is that of elenco[5].
    const std::size_t nVia = elenco.size() - nTenute;
    // The list is newest first: the first to go is at nTenute.
    const QString sPiuRecente = DataDelTimbro(elenco[nTenute].timbro);
    const QString sTenute =
        nTenute == 0 ? QStringLiteral("Non ne resta nessuna.")
        : nTenute == 1 ? QStringLiteral("Resta la pi\u00f9 recente.")
                       : QStringLiteral("Restano le %1 pi\u00f9 recenti.").arg(nTenute);
    const QString sDomanda =
        nVia == 1 ? QStringLiteral("Eliminare la copia di sicurezza del %1?").arg(sPiuRecente)
                  : QStringLiteral("Eliminare le %1 copie di sicurezza pi\u00f9 vecchie, dal %2 "
                                   "all'indietro?")
                        .arg(nVia)
                        .arg(sPiuRecente);
    return sDomanda +
           QLatin1Char(' ') + sTenute +
           QStringLiteral("\n\nLe copie eliminate non si possono recuperare.");
}

cEsito Ripristina(const std::string& sFile, const std::string& sTimbro, std::time_t quando) {
    // Declared before blocco, so it is destroyed after blocco: its destructor runs once the
    // exclusive hold is released and the shared one taken again.
    const ModStatoUtente::cRileggiAllaFine rileggi;
    const cBloccoEsclusivo blocco;
    // The refusal carries the lock's error text, which says who holds the folder.
    if (!blocco.Preso())
        return {false, blocco.Errore()};
    const BancoTool::EsitoCartella e =
        BancoTool::RipristinaBackup(CartellaDati(), sFile, sTimbro, quando, Altrove(sFile));
    return {e.ok, Righe(e)};
}

cEsito Pota(const std::string& sFile, std::size_t nTenute) {
    const cBloccoEsclusivo blocco;
    if (!blocco.Preso())
        return {false, blocco.Errore()};
    const BancoTool::EsitoCartella e = BancoTool::PotaBackup(CartellaDati(), sFile, nTenute);
    return {e.ok, Righe(e)};
}

} // namespace ModCopieSicurezza
