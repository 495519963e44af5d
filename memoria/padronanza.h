#pragma once
// The model applied to a bank: the history read from the log and the
// statistics file, mastery per topic, the questions due today, the exam
// estimate and the "Ripasso programmato" order. The trainer and
// quorvia-bank both call these.

#include <filesystem>
#include <string>
#include <vector>

#include "esame.h"
#include "sorter.h"
#include "storico.h"

class cDocumento;
class cQuesiti;
class cRecordBase;

namespace ModMemoria {

// The exam of this edition: 70 questions of any topic.
inline constexpr int kDomandeEsame = 70;

// Reads the history of the bank `doc`: every answer line of the log at
// `log`, in one pass; the counts of the statistics file `pBase` (may be
// null or closed) for questions the log does not have. With `bAdatta`, and
// enough answers, the weights are fitted to this history first.
// bRegistroMancante tells a missing log; nDaStatistiche how many questions
// only the counts know.
cStorico LeggiStorico(const std::filesystem::path& log, const cDocumento& doc,
                      const cRecordBase* pBase, bool bAdatta = true);
// The same from answers already read.
cStorico StoricoDaEventi(const std::vector<cEvento>& eventi, const cDocumento& doc,
                         const cRecordBase* pBase, bool bAdatta = true);

// One topic: its questions (cancelled and other languages' left out) split
// into never answered, answered but not yet consolidated, and known with at
// least 90% a week from now; and those due today.
struct cFiguraPadronanza {
    std::string sTitolo; // as in the bank (Windows-1252)
    int nQuesiti = 0;
    int nNuove = 0;
    int nInApprendimento = 0;
    int nConsolidate = 0;
    int nDaRipassare = 0;
};

struct cPadronanza {
    std::vector<cFiguraPadronanza> argomenti; // bank order
    int nDaRipassare = 0;
    cStimaEsame esame;
};

// Questions with difficulty 9 are left out: mark the other languages'
// questions first, as the extraction does.
cPadronanza CalcolaPadronanza(const cDocumento& doc, const cStorico& storico, int nOggi,
                              int nDomandeEsame = kDomandeEsame);

// "Se l'esame fosse oggi": the exam drawn from every question of `doc`
// whose difficulty is not 9.
cStimaEsame StimaEsameOggi(const cDocumento& doc, const cStorico& storico, int nOggi,
                           int nDomandeEsame = kDomandeEsame);

// Questions of `quesiti` (difficulty 9 left out) due on day `nOggi`.
int DaRipassareOggi(const cQuesiti& quesiti, const cStorico& storico, int nOggi);

// "Ripasso programmato": first the questions due, least likely to be
// answered right first; then those never answered, in bank order; then the
// others, soonest due first. Questions with difficulty 9 are left out by
// GetRandomized; nothing else is.
class cRipassoSorter : public IQuesitoSorter {
public:
    cRipassoSorter(const cStorico& storico, int nOggi) : m_storico(storico), m_nOggi(nOggi) {}
    std::string GetOrder(const cQuesito& oQuesito) override;

private:
    const cStorico& m_storico;
    int m_nOggi;
};

} // namespace ModMemoria
