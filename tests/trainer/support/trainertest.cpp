/*
 * Builds the bank text the trainer's tests load and sets up a temporary program folder for each
 * test, with globals, settings and clock reset. It also provides a recording navigator and helpers
 * for timers and windows. DomandeStandard produces the question list, and TestoBanca turns it and
 * the topic names into bank lines. cAmbienteProva writes that text as zel7.dat after pointing the
 * globals at its folder. cNavigatoreFinto registers itself as the navigator while it lives, logs
 * each request in Chiamate or Ripetizioni, then either calls the real Finestre function, runs a
 * test hook, or stops there.
 */
#include "tests/trainer/support/trainertest.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include "bank/documento.h"
#include "bank/edizione.h"
#include "bank/encoding.h"
#include "data/lingue.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/sistema.h"
#include "trainer/ui/frmstart.h"

#include <QApplication>

namespace zel7test {

std::vector<std::string> ArgomentiStandard() {
    return {"Diritto amministrativo",
            "Diritto costituzionale",
            "Diritto civile",
            "Diritto penale",
            "Contabilit\xe0 di Stato",
            "Economia",
            "Informatica",
            "Logica",
            "Storia",
            "Lingue straniere"};
}

int CodiceDaID(const cDocumento& doc, int nIDGazzetta) {
    // Linear scan in bank order; if two questions shared an official number, the first one's
    // Codice would be returned.
    for (const QuesitoPtr& q : doc.Quesiti())
        if (q->IDGazzetta == nIDGazzetta)
            return q->Codice;
    return 0;
}

std::vector<int> IDLingua(char lettera, int n) {
    std::vector<int> ids;
    const std::string_view t = TabellaLingue();
    // Stops at the table's end or after n matches, so a rare letter yields fewer than n ids.
    for (std::size_t i = 0; i < t.size() && static_cast<int>(ids.size()) < n; ++i)
        if (t[i] == lettera)
            ids.push_back(Edizione::kPrimoIDLingue + static_cast<int>(i));
    return ids;
}

std::vector<cDomandaProva> DomandeStandard() {
    std::vector<cDomandaProva> d;
    int corretta = 0;
    // The correct slot cycles 1..4 over every question in push order: the first is 1, the fourth
    // 4, the fifth 1 again.
    const auto add = [&](int id, int argomento, int difficolta = 1) {
        d.push_back({id, argomento, difficolta, corretta % 4 + 1});
        ++corretta;
    };
    for (int id = 1201; id <= 1212; ++id)
        add(id, 1, id == 1207 ? 9 : 1 + id % 3);
    for (int id = 101; id <= 110; ++id)
        add(id, 2, 2);
    // Gives ids 2001..2014, two consecutive ids per topic from 3 to 9.
    int id = 2001;
    for (int argomento = 3; argomento <= 9; ++argomento)
        for (int k = 0; k < 2; ++k)
            add(id++, argomento, 3);
    for (char lettera : {'I', 'F', 'S', 'T'}) {
        const std::vector<int> ids = IDLingua(lettera, 3);
        for (std::size_t k = 0; k < ids.size(); ++k)
            add(ids[k], 10, lettera == 'F' && k == 1 ? 9 : 1);
    }
    return d;
}

std::string TestoBanca(const std::vector<std::string>& argomenti,
                       const std::vector<cDomandaProva>& domande, int nNumRisposte) {
    std::string s;
    const auto riga = [&s](const std::string& r) { s += r + "\r\n"; };
    for (const std::string& a : argomenti)
        riga("AM:" + a);
    // Four answers is the default, so an NR line is written only for other counts.
    if (nNumRisposte != 4)
        riga("NR:" + std::to_string(nNumRisposte));
    for (const cDomandaProva& q : domande) {
        const std::string id = std::to_string(q.nIDGazzetta);
        // The QI line stays clear text, for example "QI:1201,1,2,1"; only question and answer
        // texts go through CodificaTesto.
        riga("QI:" + id + "," + std::to_string(q.nArgomento) + "," + std::to_string(q.nDifficolta) +
             "," + std::to_string(q.nCorretta));
        riga("QD:" + ModEncoding::CodificaTesto("Domanda " + id));
        for (int k = 1; k <= nNumRisposte; ++k)
            riga("R" + std::to_string(k) + ":" +
                 ModEncoding::CodificaTesto("Risposta " + id + "." + std::to_string(k)));
    }
    return s;
}

std::string BancaStandard() {
    return TestoBanca(ArgomentiStandard(), DomandeStandard());
}

cAmbienteProva::cAmbienteProva(std::string_view banca) {
    // Globals are reset before the folder is set, so the bank is written into a folder the program
    // already uses, and the clock is installed last.
    ModGlobal::Reset();
    ModGlobal::ImpostaCartellaProgramma(m_dir.Path());
    ScriviFile(m_dir / "zel7.dat", banca);
    Impostazioni::CancellaTutto();
    ImpostaOrologio(&Orologio);
}

cAmbienteProva::~cAmbienteProva() {
    // The destructor undoes the constructor, removing the clock first so it is not used while the
    // rest is reset.
    ImpostaOrologio(nullptr);
    ModGlobal::Reset();
    ModGlobal::ImpostaCartellaProgramma({});
    Impostazioni::CancellaTutto();
}

void ScattaTimer(QTimer* timer) {
    // A failed QVERIFY only returns from this helper; the calling test goes on unless it checks
    // for the failure.
    QVERIFY(timer != nullptr);
    // timeout() is a private signal: only the meta-object system may raise
    // it from outside the timer.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

void ScattaTimer(QObject* padre, const QString& nome) {
    QVERIFY(padre != nullptr);
    ScattaTimer(padre->findChild<QTimer*>(nome));
}

cNavigatoreFinto::cNavigatoreFinto() {
    ImpostaNavigatore(this);
}

cNavigatoreFinto::~cNavigatoreFinto() {
    ImpostaNavigatore(nullptr);
}

void cNavigatoreFinto::ApriStart() {
    Chiamate << QStringLiteral("ApriStart");
    // With bApriStartVero false the call is still recorded, but no screen opens.
    if (bApriStartVero)
        MostraStart();
}

void cNavigatoreFinto::ApriTest() {
    Chiamate << QStringLiteral("ApriTest");
    if (AllApriTest)
        AllApriTest();
}

void cNavigatoreFinto::ApriStatistiche(QWidget* owner) {
    Chiamate << QStringLiteral("ApriStatistiche");
    UltimoOwner = owner;
    if (AllApriStatistiche)
        AllApriStatistiche(owner);
}

void cNavigatoreFinto::CaricaSessione(frmStart& start) {
    Chiamate << QStringLiteral("CaricaSessione");
    if (AllaCaricaSessione)
        AllaCaricaSessione(start);
}

void cNavigatoreFinto::ConsegnaStampa(frmStart& start) {
    Chiamate << QStringLiteral("ConsegnaStampa");
    if (AllaConsegnaStampa)
        AllaConsegnaStampa(start);
}

// Only recorded; nothing is ever started.
void cNavigatoreFinto::LanciaStampaInSospeso(frmStart&) {
    Chiamate << QStringLiteral("LanciaStampaInSospeso");
}

void cNavigatoreFinto::ApriRevisione(const ModRevisione::cRevisione& revisione) {
    Chiamate << QStringLiteral("ApriRevisione");
    if (bApriRevisioneVera)
        Finestre::ApriRevisione(revisione);
}

void cNavigatoreFinto::ApriBanche(frmStart& start) {
    Chiamate << QStringLiteral("ApriBanche");
    // Always opens the real list; there is no hook or switch here.
    Finestre::ApriBanche(start);
}

void cNavigatoreFinto::ApriInformazioni(QWidget* owner, bool bGuida) {
    Chiamate << QStringLiteral("ApriInformazioni");
    Guida << bGuida;
    Finestre::ApriInformazioni(owner, bGuida);
}

void cNavigatoreFinto::ApriAndamento(QWidget* owner) {
    Chiamate << QStringLiteral("ApriAndamento");
    UltimoOwner = owner;
    // A hook replaces the real window rather than running beside it.
    if (AllApriAndamento)
        AllApriAndamento(owner);
    else
        Finestre::ApriAndamento(owner);
}

void cNavigatoreFinto::RipetiQuesiti(QWidget* da, const std::vector<int>& codici,
                                     const ModGlobal::cImpostazioniTest& impostazioni) {
    // Recorded before any delegation, so the entry exists even when bRipetizioniVere is false.
    Ripetizioni.push_back({QStringLiteral("RipetiQuesiti"), da, codici, impostazioni});
    if (bRipetizioniVere)
        Finestre::RipetiQuesiti(da, codici, impostazioni);
}

void cNavigatoreFinto::Esercita(QWidget* da, const std::vector<int>& codici) {
    // Esercita stores default-constructed settings.
    Ripetizioni.push_back({QStringLiteral("Esercita"), da, codici, {}});
    if (bRipetizioniVere)
        Finestre::Esercita(da, codici);
}

void CreaStampanteFinta(const QString& cartella) {
    const QString programma =
        QDir(cartella).filePath(Sistema::NomeEseguibile(QStringLiteral("CarteoZEL7")));
    // QFile::copy will not overwrite an existing file, so an old copy is removed first.
    QFile::remove(programma);
    QVERIFY2(QFile::copy(QStringLiteral(ZEL7_STAMPANTE_FINTA), programma),
             qPrintable(programma));
    // The copy needs the owner execute bit to be started.
    QVERIFY(QFile::setPermissions(programma,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

frmStart* StartAperto() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Returns the first visible frmStart among top-level widgets; hidden ones are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmStart*>(w); f != nullptr && f->isVisible())
            return f;
    return nullptr;
}

} // namespace zel7test
