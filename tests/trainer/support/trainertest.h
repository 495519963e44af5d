#pragma once
// Helpers shared by the trainer's QtTest programs: a private program folder
// with a small fixture bank, and firing timers without waiting for them.

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "trainer/logic/orologio.h"
#include "tests/core/support/testsupport.h"
#include "trainer/ui/navigatore.h"

#include <QStringList>

class QObject;
class QTimer;
class cDocumento;

namespace zel7test {

// One question of a fixture bank, in clear text (scrambled when written).
struct cDomandaProva {
    int nIDGazzetta = 0;
    int nArgomento = 0;  // 1-based topic number
    int nDifficolta = 0; // 9 = officially cancelled
    int nCorretta = 1;   // slot 1..4
};

// The standard fixture: the edition's ten topics, the last one the foreign
// languages.
//   topic 1: official numbers 1201-1212, 1207 cancelled
//   topic 2: 101-110
//   topics 3-9: two questions each, 2001 on
//   topic 10: three questions per language letter ("I", "F", "S", "T"), the
//             first three official numbers the language table gives each
//             letter; the second French one is marked cancelled in the bank.
// Every question has four answers; question text "Domanda <id>", answer
// slot k "Risposta <id>.<k>".
std::vector<std::string> ArgomentiStandard();
std::vector<cDomandaProva> DomandeStandard();

// Bank file bytes (Windows-1252, CR LF) for those topics and questions.
std::string TestoBanca(const std::vector<std::string>& argomenti,
                       const std::vector<cDomandaProva>& domande, int nNumRisposte = 4);
std::string BancaStandard();

// The first `n` official numbers whose language letter is `lettera`.
std::vector<int> IDLingua(char lettera, int n);

// Codice of the question with official number `nIDGazzetta` in `doc`; 0 when
// there is none.
int CodiceDaID(const cDocumento& doc, int nIDGazzetta);

// A temporary program folder holding zel7.dat, with the trainer's globals
// reset, the settings section emptied, the dialog and navigator left alone
// and a manual clock installed. Everything is put back when it goes.
class cAmbienteProva {
public:
    explicit cAmbienteProva(std::string_view banca = BancaStandard());
    ~cAmbienteProva();
    cAmbienteProva(const cAmbienteProva&) = delete;
    cAmbienteProva& operator=(const cAmbienteProva&) = delete;

    const std::filesystem::path& Cartella() const { return m_dir.Path(); }
    std::filesystem::path operator/(std::string_view nome) const { return m_dir / nome; }

    cOrologioManuale Orologio;

private:
    TempDir m_dir;
};

// Fires `timer` once, as if its interval had passed, without waiting.
void ScattaTimer(QTimer* timer);
// Fires the timer child of `padre` called `nome`; fails the test when there
// is none.
void ScattaTimer(QObject* padre, const QString& nome);

// A navigator that records which windows would be opened, in order, by
// name: "ApriStart", "ApriTest", "ApriStatistiche", "CaricaSessione",
// "ConsegnaStampa", "LanciaStampaInSospeso", "ApriRevisione",
// "ApriAndamento". Installs itself while alive. ApriStart opens a real
// set-up screen unless told otherwise; so do ApriRevisione and ApriAndamento
// with their windows, and ApriAndamento runs its hook instead when one is
// given; each other entry runs its hook when one is given.
// Repeats and drills are not windows: they go to Ripetizioni, then take the
// program's own path unless bRipetizioniVere is false.
class cNavigatoreFinto : public INavigatore {
public:
    cNavigatoreFinto();
    ~cNavigatoreFinto() override;

    void ApriStart() override;
    void ApriTest() override;
    void ApriStatistiche(QWidget* owner) override;
    void CaricaSessione(frmStart& start) override;
    void ConsegnaStampa(frmStart& start) override;
    void LanciaStampaInSospeso(frmStart& start) override;
    void ApriRevisione(const ModRevisione::cRevisione& revisione) override;
    void ApriAndamento(QWidget* owner) override;
    void RipetiQuesiti(QWidget* da, const std::vector<int>& codici,
                       const ModGlobal::cImpostazioniTest& impostazioni) override;
    void Esercita(QWidget* da, const std::vector<int>& codici) override;
    // Records "ApriBanche" and opens the real list of banks.
    void ApriBanche(frmStart& start) override;
    // Records "ApriInformazioni" (and the page in Guida) and opens the real
    // window.
    void ApriInformazioni(QWidget* owner, bool bGuida) override;
    QList<bool> Guida;

    // One request for a test of chosen questions: "RipetiQuesiti" (with its
    // settings) or "Esercita" (settings left to the program).
    struct cRipetizione {
        QString sVoce;
        QWidget* da = nullptr;
        std::vector<int> codici;
        ModGlobal::cImpostazioniTest impostazioni;
    };

    QStringList Chiamate;
    std::vector<cRipetizione> Ripetizioni;
    bool bApriStartVero = true;
    bool bApriRevisioneVera = true;
    bool bRipetizioniVere = true;
    QWidget* UltimoOwner = nullptr;
    std::function<void()> AllApriTest;
    std::function<void(QWidget*)> AllApriStatistiche;
    std::function<void(QWidget*)> AllApriAndamento;
    std::function<void(frmStart&)> AllaCaricaSessione;
    std::function<void(frmStart&)> AllaConsegnaStampa;
};

// Puts a stand-in for the print wizard into `cartella` under the name the
// trainer starts ("CarteoZEL7", with ".exe" on Windows). Started, it writes
// its arguments, one a line, to argomenti.txt in `cartella`.
void CreaStampanteFinta(const QString& cartella);

// The visible set-up screen, or nullptr; deferred deletions are run first so
// a closed screen is really gone.
frmStart* StartAperto();

} // namespace zel7test
