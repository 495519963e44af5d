#include "trainer/logic/sessione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <unordered_set>
#include <utility>


#include "bank/documento.h"
#include "stats/rigastato.h"
#include "bank/sostituzione.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/sistema.h"
#include "trainer/logic/statotest.h"
#include "trainer/logic/testoqt.h"

namespace ModSessione {

using namespace ModGlobal;

namespace {

// Replaces the file at `sPercorso` by `dati` only once everything is on disk,
// so that a failed save never leaves half a session behind. A link is
// followed, except for files in our own folder, where a link can only have
// been planted: there the link itself is replaced.
bool ScriviFile(const QString& sPercorso, const std::string& dati, bool bNonSeguireLink,
                QString& sErrore) {
    ModFile::OpzioniSostituzione opzioni;
    opzioni.bSeguiCollegamento = !bNonSeguireLink;
    std::string errore;
    // In the system's own form, as a failure names it to the user (on
    // Windows a file dialog's answer has "/" between the folders).
    const QString sNativo = QDir::toNativeSeparators(sPercorso);
    if (!ModFile::SostituisciFile(std::filesystem::path(sNativo.toStdU16String()), dati, &errore,
                                  opzioni)) {
        sErrore = QString::fromUtf8(errore);
        return false;
    }
    return true;
}

QString Q(std::string_view cp1252) {
    return Testo::Qs(cp1252);
}

// Parses one of the session's lines as the load needs it; every reader
// fills `sErrore` and returns false on failure.
class cLettore {
public:
    explicit cLettore(std::vector<std::string_view> righe) : m_righe(std::move(righe)) {}

    bool Riga(int n, std::string_view& riga, QString& sErrore) const {
        if (n > static_cast<int>(m_righe.size())) {
            sErrore = QStringLiteral("il file è incompleto (manca la riga %1)").arg(n);
            return false;
        }
        riga = m_righe[static_cast<std::size_t>(n - 1)];
        return true;
    }

    static bool Intero(std::string_view testo, const char* sCosa, int& valore, QString& sErrore) {
        if (LeggiIntero(testo, valore))
            return true;
        sErrore = QStringLiteral("%1 non è un numero valido (\"%2\")")
                      .arg(QString::fromUtf8(sCosa), Q(testo.substr(0, 40)));
        return false;
    }

    // Fields of the state line, read by its owner's rules.
    static bool Intero(const ModRigaStato::cRigaStato& riga, ModRigaStato::Campo campo,
                       const char* sCosa, int& valore, QString& sErrore) {
        if (const auto n = riga.Intero(campo)) {
            valore = *n;
            return true;
        }
        sErrore = QStringLiteral("%1 non è un numero valido (\"%2\")")
                      .arg(QString::fromUtf8(sCosa), Q(riga.Testo(campo).substr(0, 40)));
        return false;
    }

    static bool Booleano(const ModRigaStato::cRigaStato& riga, ModRigaStato::Campo campo,
                         const char* sCosa, bool& valore, QString& sErrore) {
        if (const auto b = riga.Booleano(campo)) {
            valore = *b;
            return true;
        }
        sErrore = QStringLiteral("%1 non è un valore valido (\"%2\")")
                      .arg(QString::fromUtf8(sCosa), Q(riga.Testo(campo).substr(0, 40)));
        return false;
    }

    // The numeric entries of a codes line; empty and non-numeric entries are
    // dropped, a number that does not fit in 32 bits is an error.
    static bool Codici(std::string_view riga, std::vector<int>& codici, QString& sErrore) {
        using Tipo = ModFileSessione::VoceCodice::Tipo;
        for (const ModFileSessione::VoceCodice& voce : ModFileSessione::VociCodici(riga)) {
            if (voce.tipo == Tipo::Codice) {
                codici.push_back(voce.nCodice);
            } else if (voce.tipo == Tipo::FuoriIntervallo) {
                sErrore = QStringLiteral("il codice %1 è fuori dall'intervallo ammesso")
                              .arg(QString::fromLatin1(voce.sTesto.substr(0, 40)));
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::string_view> m_righe;
};

// The globals a session load sets: the test settings (whole), the resume
// values and the running test. Scambia exchanges every member with its
// global.
struct cGlobaliSessione {
    cImpostazioniTest impostazioni;
    int nPosizione = -1;
    int nEsatte = 0;
    std::unique_ptr<cDocumento> oDocumento;
    std::unique_ptr<cRecordBase> oRecordBase;
    std::unique_ptr<cQuesiti> oQuesiti;

    void Scambia() {
        using std::swap;
        // The statistics file first, as RilasciaTest does: nothing may be
        // written through it once its test is gone.
        swap(oRecordBase, g_oRecordBase);
        swap(oQuesiti, g_oQuesiti);
        swap(oDocumento, g_oDocumento);
        swap(impostazioni, g_oImpostazioni);
        swap(nPosizione, g_nPosizione);
        swap(nEsatte, g_nEsatte);
    }
};

} // namespace

// ------------------------------------------------------------------ writing

std::string ComponiSessione(std::string_view sStato, int nPosizione, const cQuesiti& oQuesiti) {
    std::string codici;
    for (const QuesitoPtr& q : oQuesiti) {
        codici += std::to_string(q->Codice);
        codici += ';';
    }
    std::string s;
    const auto riga = [&s](std::string_view testo) {
        s += testo;
        s += "\r\n";
    };
    riga(kIntestazione);
    riga(sStato);
    riga(std::to_string(nPosizione));
    riga(codici);
    riga(oQuesiti.RisposteDate());
    riga(oQuesiti.RisposteCorrette());
    return s;
}

bool ScriviSessione(const QString& sPercorso, int nPosizione, QString& sErrore) {
    if (!g_oQuesiti) {
        sErrore = QStringLiteral("nessun test in corso");
        return false;
    }
    return ScriviFile(sPercorso, ComponiSessione(StatoTest(), nPosizione, *g_oQuesiti), false,
                      sErrore);
}

bool ScriviSessione(const QString& sPercorso, const cCorsaTest& corsa, QString& sErrore) {
    if (corsa.Quesiti() == nullptr) {
        sErrore = QStringLiteral("nessun test in corso");
        return false;
    }
    return ScriviFile(sPercorso, ComponiSessione(StatoTest(), corsa.Posizione(), *corsa.Quesiti()),
                      false, sErrore);
}

// ----------------------------------------------------------- print hand-off

QString CartellaTemporaneaPrivata(const QString& sBase, QString& sErrore) {
    return Sistema::CartellaTemporaneaPrivata(sBase, sErrore);
}

QString PercorsoFileStampa(QString& sErrore) {
    const QString cartella = CartellaTemporaneaPrivata(QDir::tempPath(), sErrore);
    if (cartella.isEmpty())
        return {};
    return cartella + QLatin1Char('/') + QLatin1String(kNomeFileStampa);
}

QString ScriviFileStampa(QString& sErrore) {
    if (!g_oQuesiti) {
        sErrore = QStringLiteral("nessun test estratto");
        return {};
    }
    const QString percorso = PercorsoFileStampa(sErrore);
    if (percorso.isEmpty())
        return {};
    if (!ScriviFile(percorso, ComponiSessione(StatoTest(), 0, *g_oQuesiti), true, sErrore))
        return {};
    return percorso;
}

ComandoStampa ComponiComandoStampa(const QString& sPercorso, bool bDontMixAnswers,
                                   const QString& sCartella) {
    ComandoStampa c;
    c.sProgramma =
        QDir(sCartella).filePath(Sistema::NomeEseguibile(QLatin1String(kProgrammaStampa)));
    // One argument whatever the path holds: the printer joins its arguments
    // with blanks and reads a leading "*" as the shuffle request.
    c.argomenti << (bDontMixAnswers ? sPercorso : QLatin1Char('*') + sPercorso);
    return c;
}

bool LanciaStampa(const QString& sPercorso, QString& sErrore) {
    // The set-up screen has just been reopened: let it paint before the
    // printer's window comes up.
    QCoreApplication::processEvents();

    const QString cartella = QString::fromStdU16String(CartellaProgramma().u16string());
    const ComandoStampa c = ComponiComandoStampa(sPercorso, g_bDontMixAnswers, cartella);
    const QFileInfo programma(c.sProgramma);
    if (!programma.isFile() || !programma.isExecutable()) {
        sErrore = QStringLiteral("il programma di stampa %1 non è presente")
                      .arg(QDir::toNativeSeparators(c.sProgramma));
        return false;
    }
    QProcess processo;
    processo.setProgram(c.sProgramma);
    processo.setArguments(c.argomenti);
    processo.setWorkingDirectory(cartella);
    if (!processo.startDetached()) {
        // QProcess words its failures in English; the path is what helps.
        sErrore = QStringLiteral("impossibile avviare il programma di stampa \"%1\"")
                      .arg(QDir::toNativeSeparators(c.sProgramma));
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ reading

LetturaSessione LeggiSessione(std::string_view sContenuto, std::string_view sFileDati) {
    LetturaSessione r;
    SessioneLetta& d = r.dati;
    const cLettore lettore(ModFileSessione::DividiRighe(sContenuto, ModFileSessione::kRegoleTrainer));
    QString& err = r.sErrore;

    std::string_view riga;
    if (!lettore.Riga(1, riga, err))
        return r;
    if (riga == kIntestazioneVecchia) {
        d.bVecchioFormato = true;
    } else if (riga != kIntestazione) {
        r.esito = EsitoSessione::NonSessione;
        return r;
    }

    // Line numbers of the codes and the two answer lines.
    int nRigaCodici = 4;
    if (d.bVecchioFormato) {
        std::string_view banca;
        if (!lettore.Riga(2, banca, err))
            return r;
        d.sFileDati.assign(banca);
        if (banca != sFileDati) {
            r.esito = EsitoSessione::AltraBanca;
            return r;
        }
        std::string_view argomento;
        std::string_view posizione;
        if (!lettore.Riga(3, argomento, err) ||
            !cLettore::Intero(argomento, "l'argomento", d.nArgomento, err) ||
            !lettore.Riga(4, posizione, err) ||
            !cLettore::Intero(posizione, "la posizione", d.nPosizione, err))
            return r;
        d.nOrdine = 0;
        d.bDontMixAnswers = false;
        d.bRecordErrors = true;
        nRigaCodici = 5;
    } else {
        std::string_view stato;
        if (!lettore.Riga(2, stato, err))
            return r;
        using ModRigaStato::Campo;
        const ModRigaStato::cRigaStato campi(stato);
        if (!campi.Ha(Campo::FileDati)) {
            err = QStringLiteral("la riga delle impostazioni è incompleta");
            return r;
        }
        d.sFileDati.assign(campi.Testo(Campo::FileDati));
        if (campi.Testo(Campo::FileDati) != sFileDati) {
            r.esito = EsitoSessione::AltraBanca;
            return r;
        }
        if (!campi.Ha(Campo::RecordErrors)) {
            err = QStringLiteral("la riga delle impostazioni è incompleta");
            return r;
        }
        std::string_view posizione;
        if (!cLettore::Intero(campi, Campo::Argomento, "l'argomento", d.nArgomento, err) ||
            !lettore.Riga(3, posizione, err) ||
            !cLettore::Intero(posizione, "la posizione", d.nPosizione, err) ||
            !cLettore::Intero(campi, Campo::Ordine, "l'ordine", d.nOrdine, err) ||
            !cLettore::Booleano(campi, Campo::DontMixAnswers, "l'ordine delle risposte",
                                d.bDontMixAnswers, err) ||
            !cLettore::Booleano(campi, Campo::RecordErrors,
                                "la registrazione delle risposte errate", d.bRecordErrors, err))
            return r;
    }

    std::string_view codici;
    std::string_view date;
    std::string_view corrette;
    if (!lettore.Riga(nRigaCodici, codici, err) || !cLettore::Codici(codici, d.codici, err) ||
        !lettore.Riga(nRigaCodici + 1, date, err) || !lettore.Riga(nRigaCodici + 2, corrette, err))
        return r;
    d.sRisposteDate.assign(date);
    d.sRisposteCorrette.assign(corrette);
    r.esito = EsitoSessione::Caricata;
    return r;
}

std::optional<TestRicostruito> RicostruisciTest(const cQuesiti& oBanca, int nMaxRisposte,
                                                const SessioneLetta& s, QString& sErrore) {
    // A negative position is no place in any test: the file is damaged.
    if (s.nPosizione < 0) {
        sErrore = QStringLiteral("la posizione salvata (%1) non è valida, perché è negativa")
                      .arg(s.nPosizione);
        return std::nullopt;
    }

    // Each saved code keeps its own answer digits: the i-th code's digits are
    // the i-th of each answer line, whichever codes are gone from the bank.
    std::vector<std::size_t> tenuti; // indices in s.codici of the codes found
    std::vector<QuesitoPtr> quesiti;
    std::unordered_set<int> visti;
    for (std::size_t i = 0; i < s.codici.size(); ++i) {
        const int codice = s.codici[i];
        QuesitoPtr q = oBanca.ItemByCodice(codice);
        if (!q)
            continue; // no longer in the bank: dropped with its answer digits
        if (!visti.insert(codice).second) {
            sErrore = QStringLiteral("il quesito con codice %1 compare più volte").arg(codice);
            return std::nullopt;
        }
        tenuti.push_back(i);
        quesiti.push_back(std::move(q));
    }
    const int n = static_cast<int>(quesiti.size());
    // The runner can do nothing with an empty test.
    if (n == 0) {
        sErrore = QStringLiteral("nessuno dei quesiti della sessione è presente nell'archivio");
        return std::nullopt;
    }
    const std::size_t nCifreNecessarie = tenuti.back() + 1;
    if (s.sRisposteDate.size() < nCifreNecessarie ||
        s.sRisposteCorrette.size() < nCifreNecessarie) {
        sErrore = QStringLiteral("le risposte registrate sono meno dei %1 quesiti")
                      .arg(nCifreNecessarie);
        return std::nullopt;
    }
    const int nMax = std::min(nMaxRisposte, cQuesito::kMaxRisposte);
    std::string date;
    std::string corrette;
    for (std::size_t i : tenuti) {
        const char data = s.sRisposteDate[i];
        const char corretta = s.sRisposteCorrette[i];
        const bool bDataValida = data >= '0' && data <= '0' + nMax;
        // The correct slot matters only where an answer was given; elsewhere
        // it must still be a digit.
        const bool bCorrettaValida = data == '0' ? (corretta >= '0' && corretta <= '9')
                                                 : (corretta >= '1' && corretta <= '0' + nMax);
        if (!bDataValida || !bCorrettaValida) {
            sErrore = QStringLiteral("le risposte registrate per il quesito n.%1 non sono valide")
                          .arg(i + 1);
            return std::nullopt;
        }
        date += data;
        corrette += corretta;
    }

    TestRicostruito r;
    for (QuesitoPtr& q : quesiti)
        r.oQuesiti.AddObject(std::move(q));
    r.oQuesiti.SetRisposteDate(date);
    r.oQuesiti.SetRisposteCorretteFix(corrette);
    // The saved position counted the dropped questions too: it moves back by
    // those before it. 0 (nothing shown yet) stays 0; a position beyond the
    // rebuilt test is kept, and the runner goes on from the first unanswered
    // question.
    if (s.nPosizione > 0) {
        const auto prima = std::count_if(tenuti.begin(), tenuti.end(), [&s](std::size_t i) {
            return i + 1 < static_cast<std::size_t>(s.nPosizione);
        });
        r.nPosizione = static_cast<int>(prima) + 1;
    }
    return r;
}

EsitoCaricamento CaricaSessione(const QString& sPercorso, const FnTestoArgomento& testoArgomento) {
    EsitoCaricamento esito;
    const ModFileSessione::ContenutoSessione file = ModFileSessione::LeggiContenuto(
        std::filesystem::path(sPercorso.toStdU16String()), ModFileSessione::kRegoleTrainer);
    const QString sNome = QDir::toNativeSeparators(sPercorso);
    const QString sCausa = QString::fromUtf8(file.sCausa.c_str());
    switch (file.esito) {
    case ModFileSessione::EsitoLettura::Letto:
        break;
    case ModFileSessione::EsitoLettura::Cartella:
    case ModFileSessione::EsitoLettura::NonApribile:
        esito.sErrore = QStringLiteral("impossibile aprire il file \"%1\": %2").arg(sNome, sCausa);
        return esito;
    case ModFileSessione::EsitoLettura::TroppoGrande:
        esito.sErrore = QStringLiteral("il file è troppo grande per essere una sessione");
        return esito;
    case ModFileSessione::EsitoLettura::ErroreLettura:
        esito.sErrore = QStringLiteral("impossibile leggere il file \"%1\": %2").arg(sNome, sCausa);
        return esito;
    }
    const std::string& contenuto = file.dati;

    const LetturaSessione lettura = LeggiSessione(contenuto, g_sFileDati);
    if (lettura.esito != EsitoSessione::Caricata) {
        esito.esito = lettura.esito;
        esito.sErrore = lettura.sErrore;
        esito.sFileDati = lettura.dati.sFileDati;
        return esito;
    }
    const SessioneLetta& s = lettura.dati;

    // The topic entry is checked before anything changes: an index the
    // set-up screen's list does not have names no topic to resume.
    std::string sArgomento = testoArgomento ? testoArgomento(s.nArgomento) : std::string();
    if (sArgomento.empty()) {
        esito.sErrore =
            QStringLiteral("l'argomento n.%1 non esiste nell'archivio").arg(s.nArgomento);
        return esito;
    }

    // The extraction works on the globals. The loaded settings are swapped
    // in, and swapped out again if the session is refused after it, so that
    // a refused session leaves everything as it was.
    cGlobaliSessione globali;
    // The language and the lower-case display stay those chosen now; the
    // number and the time limit are not saved, so a resumed test has none.
    globali.impostazioni = g_oImpostazioni;
    globali.impostazioni.nArgomento = s.nArgomento;
    globali.impostazioni.sArgomento = std::move(sArgomento);
    globali.impostazioni.nOrdine = s.nOrdine;
    globali.impostazioni.nNumero = 0;
    globali.impostazioni.bDontMixAnswers = s.bDontMixAnswers;
    globali.impostazioni.bRecordErrors = s.bRecordErrors;
    globali.impostazioni.nOre = 0;
    globali.impostazioni.nMinuti = 0;
    globali.nPosizione = s.nPosizione - 1;
    globali.Scambia();

    std::optional<TestRicostruito> test;
    try {
        // Only the loaded bank, its language marks, the statistics file and
        // the shuffled answers are wanted: the saved questions are taken by
        // code from the whole bank, so ordering failures do not matter.
        (void)EstraiQuesiti(g_oImpostazioni);
        if (!g_oDocumento) {
            esito.sErrore = QStringLiteral("archivio dei quesiti non caricato");
        } else {
            test = RicostruisciTest(g_oDocumento->Quesiti(), g_oDocumento->NumRisposte(), s,
                                    esito.sErrore);
        }
    } catch (const std::exception& e) {
        esito.sErrore = Testo::DescriviEccezione(e);
        test.reset();
    }
    if (!test) {
        globali.Scambia();
        return esito;
    }

    g_nPosizione = test->nPosizione - 1;
    g_nEsatte = test->oQuesiti.NumRisposteEsatte();
    g_oQuesiti = std::make_unique<cQuesiti>(std::move(test->oQuesiti));
    esito.esito = EsitoSessione::Caricata;
    return esito;
}

} // namespace ModSessione
