/*
 * Computes the progress figures: per-topic totals from the statistics records matched to the
 * bank's questions, the list of questions answered wrong most often, and daily bars from the log
 * summary. Records are read in one call and looked up by Codice through Record, which gives a zero
 * record for any code it lacks. Each function that takes a cRecordBase has an overload taking
 * records already read, so a caller can read once and reuse them. The two day functions share the
 * PrimoGiornoValido cut-off, so the answers RisposteFuoriData counts are in no bar.
 */
#include "trainer/logic/andamento.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <map>

#include "bank/documento.h"
#include "stats/recordbase.h"

namespace ModAndamento {

namespace {

// All records of the bank in one read; zeros when there is no open file or
// the read fails.
std::vector<cRecordSpec> Records(const cDocumento& doc, const cRecordBase* pBase) {
    // The highest Codice sets how many records to request, so Codice k lands at index k-1; a bank
    // with no questions gives an empty vector.
    int nMax = 0;
    for (const QuesitoPtr& q : doc.Quesiti())
        nMax = std::max(nMax, q->Codice);
    // A null base, one not initialized or a read that throws all fall through to nMax default
    // records.
    if (pBase != nullptr && pBase->Initialized() && nMax > 0) {
        try {
            return pBase->ReadRecords(1, nMax);
        } catch (const std::exception&) {
        }
    }
    return std::vector<cRecordSpec>(static_cast<std::size_t>(nMax));
}

// Codice is 1-based: 0, negatives and codes past the end get the default record, e.g. Codice 5
// with 3 records read.
const cRecordSpec& Record(const std::vector<cRecordSpec>& records, int nCodice) {
    static const cRecordSpec zero;
    if (nCodice < 1 || static_cast<std::size_t>(nCodice) > records.size())
        return zero;
    return records[static_cast<std::size_t>(nCodice - 1)];
}

double Percento(std::int64_t nParte, std::int64_t nTotale) {
    // Example: 3 right of 4 gives 75.0; a total of 0 gives -1 instead of dividing by zero.
    return nTotale > 0 ? 100.0 * static_cast<double>(nParte) / static_cast<double>(nTotale) : -1.0;
}

} // namespace

// Only right and wrong answers make the total, so a topic whose questions were only shown gives
// -1.
double cFiguraArgomento::Quota() const {
    return Percento(nEsatte, nEsatte + nSbagliate);
}

double cBarraGiorni::Quota() const {
    return Percento(nEsatte, nRisposte);
}

std::vector<cFiguraArgomento> FigureArgomenti(const cDocumento& doc, const cRecordBase* pBase) {
    return FigureArgomenti(doc, Records(doc, pBase));
}

// The first pass makes one entry per topic in bank order and maps each topic pointer to its slot;
// the second adds each question to its topic's slot.
std::vector<cFiguraArgomento> FigureArgomenti(const cDocumento& doc,
                                              const std::vector<cRecordSpec>& records) {
    std::vector<cFiguraArgomento> figure;
    std::map<const cArgomento*, std::size_t> indice;
    for (const ArgomentoPtr& a : doc.Argomenti()) {
        indice[a.get()] = figure.size();
        figure.push_back({a->Descrizione});
    }
    for (const QuesitoPtr& q : doc.Quesiti()) {
        // Excluded questions, those without a topic and those whose topic is not in the bank's
        // list are skipped.
        if (q->Escluso() || !q->Argomento())
            continue;
        const auto it = indice.find(q->Argomento().get());
        if (it == indice.end())
            continue;
        cFiguraArgomento& f = figure[it->second];
        const cRecordSpec& r = Record(records, q->Codice);
        ++f.nQuesiti;
        // Counters below zero can only come from a damaged file.
        if (r.nVisualizzate > 0)
            ++f.nVisti;
        // Negative counters add 0, e.g. nEsatte -3 leaves the total unchanged.
        f.nEsatte += std::max(0, r.nEsatte);
        f.nSbagliate += std::max(0, r.nSbagliate);
    }
    return figure;
}

std::vector<cQuesitoSbagliato> PiuSbagliati(const cDocumento& doc, const cRecordBase* pBase,
                                            int nMax, const std::vector<int>& ultimoErrore,
                                            std::size_t* pTotale) {
    return PiuSbagliati(doc, Records(doc, pBase), nMax, ultimoErrore, pTotale);
}

// Every question with at least one wrong answer is a candidate, with its right answers clamped at
// zero.
std::vector<cQuesitoSbagliato> PiuSbagliati(const cDocumento& doc,
                                            const std::vector<cRecordSpec>& records, int nMax,
                                            const std::vector<int>& ultimoErrore,
                                            std::size_t* pTotale) {
    std::vector<cQuesitoSbagliato> lista;
    for (const QuesitoPtr& q : doc.Quesiti()) {
        const cRecordSpec& r = Record(records, q->Codice);
        if (r.nSbagliate < 1)
            continue;
        lista.push_back({q->Codice, q->IDGazzetta,
                         q->Argomento() ? q->Argomento()->Descrizione : std::string(), r.nSbagliate,
                         std::max(0, r.nEsatte)});
    }
    // Codes outside ultimoErrore read as 0, which ranks below any positive day.
    const auto ultimo = [&ultimoErrore](int nCodice) {
        return nCodice >= 0 && static_cast<std::size_t>(nCodice) < ultimoErrore.size()
                   ? ultimoErrore[static_cast<std::size_t>(nCodice)]
                   : 0;
    };
    // Set before truncation, so it counts every candidate, not just the nMax returned.
    if (pTotale != nullptr)
        *pTotale = lista.size();
    const auto prima = [&ultimo](const cQuesitoSbagliato& a, const cQuesitoSbagliato& b) {
        if (a.nSbagliate != b.nSbagliate)
            return a.nSbagliate > b.nSbagliate;
        // The newest errors are the ones the user is looking for.
        if (ultimo(a.nCodice) != ultimo(b.nCodice))
            return ultimo(a.nCodice) > ultimo(b.nCodice);
        if (a.nEsatte != b.nEsatte)
            return a.nEsatte < b.nEsatte;
        // The official number is the last tie-break, so equal keys still come out in a fixed
        // order.
        return a.nIDGazzetta < b.nIDGazzetta;
    };
    // A negative nMax becomes 0 and returns an empty list; partial_sort orders only the first n,
    // the rest are dropped.
    const auto n = std::min(lista.size(), static_cast<std::size_t>(std::max(0, nMax)));
    std::partial_sort(lista.begin(), lista.begin() + static_cast<std::ptrdiff_t>(n), lista.end(),
                      prima);
    lista.resize(n);
    return lista;
}

namespace {

// The first day whose answers count.
int PrimoGiornoValido(const ModLog::cRiepilogoLog& log, int nOggi) {
    // An extraction day after today is ignored; INT_MIN then excludes nothing.
    if (log.nGiornoPrimaEstrazione && *log.nGiornoPrimaEstrazione <= nOggi)
        return *log.nGiornoPrimaEstrazione;
    return std::numeric_limits<int>::min();
}

} // namespace

cFuoriData RisposteFuoriData(const ModLog::cRiepilogoLog& log, int nOggi) {
    cFuoriData f;
    f.nPrimoGiorno = PrimoGiornoValido(log, nOggi);
    // giorni is ordered by day, so the loop sums the days before the cut and stops at the first
    // counted one.
    for (auto it = log.giorni.begin(); it != log.giorni.end() && it->first < f.nPrimoGiorno; ++it)
        f.nRisposte += it->second.nRisposte;
    return f;
}

std::vector<cBarraGiorni> BarreGiorni(const ModLog::cRiepilogoLog& log, int nOggi, int nGiorni,
                                      int nMaxBarre) {
    const int nValido = PrimoGiornoValido(log, nOggi);
    const auto primoDelLog = log.giorni.lower_bound(nValido);
    // Example: nOggi 100 and nGiorni 7 give nPrimo 94; with nGiorni 0 or below, the span starts at
    // the first counted log day, never after today.
    int nPrimo = nOggi - std::max(1, nGiorni) + 1;
    if (nGiorni <= 0)
        nPrimo = primoDelLog == log.giorni.end() ? nOggi : std::min(nOggi, primoDelLog->first);
    // nSpan is at least 1 in both cases, so there is always one bar. Example: 250 days and 120
    // bars give nPasso 3 and nQuante 84, covering 252 days, so the first bar starts two days
    // early.
    const std::int64_t nSpan = static_cast<std::int64_t>(nOggi) - nPrimo + 1;
    const std::int64_t nBarre = std::max(1, nMaxBarre);
    const auto nPasso = static_cast<int>((nSpan + nBarre - 1) / nBarre);
    const auto nQuante = static_cast<int>((nSpan + nPasso - 1) / nPasso);

    // The last bar ends today; the first may start before nPrimo when the
    // days do not divide evenly.
    std::vector<cBarraGiorni> barre(static_cast<std::size_t>(nQuante));
    for (int i = 0; i < nQuante; ++i) {
        cBarraGiorni& b = barre[static_cast<std::size_t>(i)];
        b.nA = nOggi - (nQuante - 1 - i) * nPasso;
        b.nDa = b.nA - nPasso + 1;
    }
    // Starting at the later of the first bar and the cut keeps left-out and too-old days out; each
    // day then falls in bar (day - first nDa) / nPasso, e.g. with nDa -151 and nPasso 3, day 98
    // goes to bar 83.
    for (auto it = log.giorni.lower_bound(std::max(barre.front().nDa, nValido));
         it != log.giorni.end() && it->first <= nOggi; ++it) {
        const auto i = static_cast<std::size_t>((it->first - barre.front().nDa) / nPasso);
        barre[i].nRisposte += it->second.nRisposte;
        barre[i].nEsatte += it->second.nEsatte;
    }
    return barre;
}

} // namespace ModAndamento
