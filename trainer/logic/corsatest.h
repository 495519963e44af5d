#pragma once
// A test in progress and its rules, apart from any window: the questions,
// the question on screen, the answers and the score, the questions left
// behind (postponed ones come back after the last), the wrong-answer mark,
// the time limit with the score when it ran out, and whether anything has
// changed since the test was last saved. The test window draws what this
// says and forwards the user's keys and clicks to it.
//
// It works on a question collection (the running test, g_oQuesiti) and the
// open statistics file g_oRecordBase until Rilascia() hands them back; every
// answer, view and mark goes to the log and the statistics file at once,
// through logic/registro.h, so that a closed or failing file costs the
// counters and never the test.

#include <QString>

#include <cstdint>
#include <string>

#include "stats/recordbase.h"

class cQuesiti;
class cQuesito;

namespace ModGlobal {

// Remaining time of a limit, each part from 0.
struct cTempoResiduo {
    int nOre = 0;
    int nMinuti = 0;
    int nSecondi = 0;
    bool Zero() const { return nOre == 0 && nMinuti == 0 && nSecondi == 0; }
};

// The time left of a limit of `nOreLimite` hours and `nMinutiLimite`
// minutes after `nMsTrascorsi` milliseconds, read from a clock: a late or
// missed tick never makes the display drift.
cTempoResiduo TempoResiduo(int nOreLimite, int nMinutiLimite, std::int64_t nMsTrascorsi);

// Why the statistics file cannot be written, as far as it can be told now,
// with its path in the system's form (for the mark's warning).
QString ProblemaFileStatistiche();

class cCorsaTest {
public:
    // What a step of the test leads to: a question to show, the end of the
    // test (once: the final message), or nothing (both empty).
    struct cPasso {
        bool bFinito = false; // this step found every question answered
        int nPosizione = 0;   // 1-based position of the question to show; 0 = none
        // Its statistics as they were before this view was counted.
        cRecordSpec statistiche;
    };

    // The running test of the globals: g_oQuesiti, g_oRecordBase, the time
    // limit g_nOre and g_nMinuti, and for a resumed test (g_nPosizione not
    // -1) the saved position and g_nEsatte. Nothing is shown yet.
    static cCorsaTest DaGlobali();

    // A test over `quesiti` (null: an empty test). `nPosizioneRipresa` is
    // -1 for a new test, else the saved 1-based position minus one;
    // `nEsatteRipresa` the right answers already given. The collection
    // stays in use until Rilascia().
    cCorsaTest(cQuesiti* quesiti, int nOreLimite, int nMinutiLimite, int nPosizioneRipresa = -1,
               int nEsatteRipresa = 0);

    // --- The flow ------------------------------------------------------------

    // The first question without an answer, its view counted. For a resumed
    // test the right answers already given count from the start.
    cPasso Inizia();
    // A resumed test then goes to the first question without an answer after
    // the saved position, without counting that view. Nothing for a new
    // test or a finished one.
    cPasso Riprendi();
    // Answers the question on screen with slot `nSlot` (1-based): the
    // answer, its log line and its statistics are recorded before this
    // returns. False when no answer can be given now (AttendeRisposta).
    bool Rispondi(int nSlot);
    // After the feedback: the next question without an answer, its view
    // counted; postponed questions come back, in test order, after the
    // last one. Nothing once the test is over.
    cPasso Avanza();

    // Postponing is two steps: it starts (the window flashes the button;
    // no answer can be given meanwhile) and then moves on. IniziaRinvio is
    // false, and nothing starts, when no question waits for its answer;
    // ConcludiRinvio is false when no postponement was running.
    bool IniziaRinvio();
    bool ConcludiRinvio(cPasso& passo);
    bool InRinvio() const { return m_bInRinvio; }

    // The wrong-answer mark of the question on screen: 2 becomes 1, any
    // other value 2. False when the file could not be written, or there is
    // no question on screen, or the test is over.
    bool InvertiContrassegno();
    // The mark of the question on screen as the statistics hold it.
    int Contrassegno() const;

    // --- What there is to show -----------------------------------------------

    int Conteggio() const;
    int Posizione() const { return m_nCorrente; } // 0 before the first question
    cQuesito* QuesitoCorrente() const;
    int RisposteEsatte() const { return m_nRisposteEsatte; }
    // The figure after " su " in the running score: positions left behind
    // the question on screen, the test size once the test has gone back for
    // postponed questions or is over.
    int MaxRisposte() const { return m_nMaxRisposte; }
    int RisposteDate() const;
    bool HaQuesitiSenzaRisposta() const;
    // A question waits for its answer: on screen, not answered, the test not
    // over or released, no postponement running.
    bool AttendeRisposta() const;
    bool Finito() const { return m_bFinito; }
    bool Rilasciata() const { return m_bRilasciata; }

    // --- The time limit ------------------------------------------------------

    bool HaLimite() const { return m_nOreLimite != 0 || m_nMinutiLimite != 0; }
    int OreLimite() const { return m_nOreLimite; }
    int MinutiLimite() const { return m_nMinutiLimite; }
    // Starts the clock now (the trainer's clock, logic/orologio.h).
    void AvviaTempo();
    // The time left now; the whole limit before AvviaTempo.
    cTempoResiduo Residuo() const;
    // True once, at the first call after the time has run out: the score
    // is then kept (the test goes on behind the message).
    bool Scadenza();
    // The score when the time ran out: right answers and answered questions
    // then. Scaduto() is false while the time has not run out.
    bool Scaduto() const { return m_nEsatteAScadenza >= 0; }
    int EsatteAScadenza() const { return m_nEsatteAScadenza; }
    int RisposteAScadenza() const { return m_nRisposteAScadenza; }

    // --- Saving --------------------------------------------------------------

    // The test as a session holds it: the questions and the position.
    const cQuesiti* Quesiti() const { return m_quesiti; }
    // Something a session would hold has changed since the last Salvata()
    // (the position or an answer); true for a test never saved.
    bool NonSalvata() const;
    // The test was just saved as it stands.
    void Salvata();

    // Hands the test back to the globals' release (statistics file closed,
    // questions and bank dropped); nothing is read or written afterwards.
    void Rilascia();

private:
    cPasso Prossimo(bool bNonContare);
    cPasso Mostra(int n, bool bNonContare);
    cPasso Fine();
    void AggiornaMax(int n);
    std::string Impronta() const;

    cQuesiti* m_quesiti = nullptr;
    int m_nOreLimite = 0;
    int m_nMinutiLimite = 0;
    int m_nPosizioneRipresa = -1;
    int m_nEsatteRipresa = 0;

    int m_nCorrente = 0;
    int m_nRisposteEsatte = 0;
    int m_nMaxRisposte = 0;
    bool m_bFinito = false;
    bool m_bRilasciata = false;
    bool m_bInRinvio = false;

    bool m_bTempoAvviato = false;
    std::int64_t m_nMsInizio = 0;
    int m_nEsatteAScadenza = -1;
    int m_nRisposteAScadenza = 0;

    // Position and given answers when last saved; empty = never saved.
    std::string m_sSalvata;
};

} // namespace ModGlobal
