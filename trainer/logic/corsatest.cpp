#include "trainer/logic/corsatest.h"

#include <QDir>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "bank/errori.h"
#include "platform/piattaforma.h"
#include "bank/quesiti.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/orologio.h"
#include "trainer/logic/registro.h"

namespace ModGlobal {

cTempoResiduo TempoResiduo(int nOreLimite, int nMinutiLimite, std::int64_t nMsTrascorsi) {
    const std::int64_t nTotale = std::max<std::int64_t>(0, std::int64_t{nOreLimite} * 3600 +
                                                               std::int64_t{nMinutiLimite} * 60);
    const std::int64_t nPassati = std::max<std::int64_t>(0, nMsTrascorsi) / 1000;
    const std::int64_t nResto = std::max<std::int64_t>(0, nTotale - nPassati);
    return {static_cast<int>(nResto / 3600), static_cast<int>(nResto / 60 % 60),
            static_cast<int>(nResto % 60)};
}

QString ProblemaFileStatistiche() {
    // Opened as the statistics are opened, so that the system's own reason
    // is told in the same words on every system.
    const std::filesystem::path percorso = PercorsoDati(NomeFileStatistiche());
    const QString sPercorso =
        QDir::toNativeSeparators(QString::fromStdU16String(percorso.u16string()));
    Piattaforma::cFileCasuale file;
    std::error_code errore;
    if (!file.Apri(percorso, Piattaforma::cFileCasuale::Modo::Esistente, errore))
        return QString::fromStdString(ModErrori::Descrivi(errore, sPercorso.toStdString()));
    return QStringLiteral("\"%1\": il file non può essere aggiornato").arg(sPercorso);
}

cCorsaTest cCorsaTest::DaGlobali() {
    return cCorsaTest(g_oQuesiti.get(), g_nOre, g_nMinuti, g_nPosizione, g_nEsatte);
}

cCorsaTest::cCorsaTest(cQuesiti* quesiti, int nOreLimite, int nMinutiLimite,
                       int nPosizioneRipresa, int nEsatteRipresa)
    : m_quesiti(quesiti), m_nOreLimite(std::max(0, nOreLimite)),
      m_nMinutiLimite(std::max(0, nMinutiLimite)), m_nPosizioneRipresa(nPosizioneRipresa),
      m_nEsatteRipresa(nEsatteRipresa) {}

// ------------------------------------------------------------------ the flow

cCorsaTest::cPasso cCorsaTest::Inizia() {
    m_nCorrente = 0;
    m_nRisposteEsatte = 0;
    m_nMaxRisposte = 0;
    // In a resumed test whose questions are all answered the final message
    // comes from here, and must count the answers already given.
    if (m_nPosizioneRipresa != -1)
        m_nRisposteEsatte = m_nEsatteRipresa;
    return Prossimo(false);
}

cCorsaTest::cPasso cCorsaTest::Riprendi() {
    if (m_nPosizioneRipresa == -1 || m_bFinito || m_bRilasciata)
        return {};
    // A position below the start (a damaged session) counts as the start.
    m_nCorrente = std::max(0, m_nPosizioneRipresa);
    m_nRisposteEsatte = m_nEsatteRipresa;
    return Prossimo(true);
}

bool cCorsaTest::Rispondi(int nSlot) {
    if (!AttendeRisposta())
        return false;
    cQuesito& q = *QuesitoCorrente();
    q.RispostaData = nSlot;
    const bool bEsatta = q.RispostaData == q.RispostaCorretta;
    // Log and statistics on disk before the feedback opens: closing the
    // program while it is open loses nothing.
    RegistraRisposta(q.Codice, bEsatta);
    if (bEsatta)
        ++m_nRisposteEsatte;
    return true;
}

cCorsaTest::cPasso cCorsaTest::Avanza() {
    if (m_bFinito || m_bRilasciata)
        return {};
    return Prossimo(false);
}

bool cCorsaTest::IniziaRinvio() {
    if (!AttendeRisposta())
        return false;
    m_bInRinvio = true;
    return true;
}

bool cCorsaTest::ConcludiRinvio(cPasso& passo) {
    // One postponement moves on once, however it came to end.
    if (!m_bInRinvio)
        return false;
    m_bInRinvio = false;
    if (m_bFinito || m_bRilasciata)
        return false;
    passo = Prossimo(false);
    return true;
}

cCorsaTest::cPasso cCorsaTest::Prossimo(bool bNonContare) {
    const int nTotale = Conteggio();
    for (;;) {
        // Also a position beyond the end (a session whose codes left the
        // bank) goes back to the first unanswered question.
        if (m_nCorrente >= nTotale) {
            int nPrimo = 0;
            for (int k = 1; k <= nTotale; ++k) {
                if (m_quesiti->Item(k)->RispostaData == 0) {
                    nPrimo = k;
                    break;
                }
            }
            if (nPrimo == 0)
                return Fine();
            AggiornaMax(nTotale + 1);
            m_nCorrente = nPrimo - 1;
        }
        ++m_nCorrente;
        if (m_quesiti->Item(m_nCorrente)->RispostaData == 0)
            return Mostra(m_nCorrente, bNonContare);
    }
}

cCorsaTest::cPasso cCorsaTest::Mostra(int n, bool bNonContare) {
    const cQuesito& q = *m_quesiti->Item(n);
    cPasso p;
    p.nPosizione = n;
    p.statistiche = LeggiStatistiche(g_oRecordBase.get(), q.Codice);
    if (!bNonContare)
        ContaVisualizzazione(g_oRecordBase.get(), q.Codice);
    AggiornaMax(n);
    return p;
}

cCorsaTest::cPasso cCorsaTest::Fine() {
    m_bFinito = true;
    // The score says "of all the questions" before the final message opens,
    // as the message does.
    AggiornaMax(Conteggio() + 1);
    cPasso p;
    p.bFinito = true;
    return p;
}

void cCorsaTest::AggiornaMax(int n) {
    m_nMaxRisposte = std::max(m_nMaxRisposte, n - 1);
}

bool cCorsaTest::InvertiContrassegno() {
    const cQuesito* q = QuesitoCorrente();
    if (q == nullptr || m_bFinito || m_bRilasciata)
        return false;
    return ModGlobal::InvertiContrassegno(g_oRecordBase.get(), q->Codice) != 0;
}

int cCorsaTest::Contrassegno() const {
    const cQuesito* q = QuesitoCorrente();
    if (q == nullptr || m_bRilasciata)
        return 0;
    return LeggiStatistiche(g_oRecordBase.get(), q->Codice).bnUltimoEsito;
}

// ---------------------------------------------------------------- the state

int cCorsaTest::Conteggio() const {
    return m_quesiti != nullptr && !m_bRilasciata ? m_quesiti->Count() : 0;
}

cQuesito* cCorsaTest::QuesitoCorrente() const {
    if (m_nCorrente < 1 || m_nCorrente > Conteggio())
        return nullptr;
    return m_quesiti->Item(m_nCorrente).get();
}

int cCorsaTest::RisposteDate() const {
    int n = 0;
    for (int k = 1; k <= Conteggio(); ++k)
        if (m_quesiti->Item(k)->RispostaData != 0)
            ++n;
    return n;
}

bool cCorsaTest::HaQuesitiSenzaRisposta() const {
    return RisposteDate() < Conteggio();
}

bool cCorsaTest::AttendeRisposta() const {
    const cQuesito* q = QuesitoCorrente();
    return !m_bFinito && !m_bRilasciata && !m_bInRinvio && q != nullptr && q->RispostaData == 0;
}

// ------------------------------------------------------------ the time limit

void cCorsaTest::AvviaTempo() {
    m_bTempoAvviato = true;
    m_nMsInizio = Orologio().Millisecondi();
}

cTempoResiduo cCorsaTest::Residuo() const {
    const std::int64_t nTrascorsi = m_bTempoAvviato ? Orologio().Millisecondi() - m_nMsInizio : 0;
    return TempoResiduo(m_nOreLimite, m_nMinutiLimite, nTrascorsi);
}

bool cCorsaTest::Scadenza() {
    if (!HaLimite() || !m_bTempoAvviato || Scaduto() || !Residuo().Zero())
        return false;
    // What the real exam would have scored; the test goes on.
    m_nEsatteAScadenza = m_nRisposteEsatte;
    m_nRisposteAScadenza = RisposteDate();
    return true;
}

// -------------------------------------------------------------------- saving

std::string cCorsaTest::Impronta() const {
    std::string s = std::to_string(m_nCorrente) + '|';
    for (int k = 1; k <= Conteggio(); ++k)
        s += static_cast<char>('0' + m_quesiti->Item(k)->RispostaData);
    return s;
}

bool cCorsaTest::NonSalvata() const {
    return m_sSalvata.empty() || m_sSalvata != Impronta();
}

void cCorsaTest::Salvata() {
    m_sSalvata = Impronta();
}

void cCorsaTest::Rilascia() {
    if (m_bRilasciata)
        return;
    m_bRilasciata = true;
    m_bInRinvio = false;
    m_quesiti = nullptr;
    RilasciaTest();
}

} // namespace ModGlobal
