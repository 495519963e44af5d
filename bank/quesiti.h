#pragma once
// The ordered, keyed question collection. Questions are shared, never
// copied: every selection returns a new collection over the same objects.
// Positions are 1-based; the key of a question is "cod" + Codice and lookup
// by Codice does not walk the list.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bank/quesito.h"

class IQuesitoSorter;

class cQuesiti {
public:
    // Question at a 1-based position, or under a key "codN"; missing throws
    // std::out_of_range.
    const QuesitoPtr& Item(int nIndex) const;
    const QuesitoPtr& Item(std::string_view sKey) const;

    // The question with that Codice, or nullptr.
    QuesitoPtr ItemByCodice(int nCodice) const;

    int NumeroRisposte() const { return m_numeroRisposte; }
    void SetNumeroRisposte(int n) { m_numeroRisposte = n; }

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Empty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Answer strings: one digit per question, in order. The setters throw
    // std::invalid_argument on a string shorter than the collection or on a
    // non-digit, after updating the questions before that point.
    std::string RisposteDate() const;
    void SetRisposteDate(std::string_view s);
    std::string RisposteCorrette() const;
    void SetRisposteCorrette(std::string_view s);
    // Moves each answered question's correct text back to the saved slot.
    void SetRisposteCorretteFix(std::string_view s);

    int NumRisposteEsatte() const;

    // Selections: new collections, same objects, NumeroRisposte 0.
    cQuesiti GetFirstN(int nQuanti) const;
    cQuesiti EliminaQuesitiAnnullati() const;
    cQuesiti GetRangeGazzetta(int nPrimoID, int nUltimoID) const;
    cQuesiti FilterByArgomento(const ArgomentoPtr& oArgomento) const;

    // Non-excluded questions ordered by the sorter's key, then a random key
    // (random order when `sorter` is null); keys "_SKIP_" are left out. The
    // shared generator is reseeded from the clock first. If the sorter
    // fails, the result is empty and `sErrore` (when given) receives the
    // failure's description.
    cQuesiti GetRandomized(IQuesitoSorter* sorter = nullptr, std::string* sErrore = nullptr) const;

    // Questions by the first 127 characters of their stored text, lower case.
    cQuesiti GetSorted() const;

    // Creates a question with that Codice at the end. A Codice already
    // present throws std::invalid_argument and changes nothing.
    QuesitoPtr Add(int nCodice);
    const QuesitoPtr& AddObject(QuesitoPtr oQuesito);

    // Reseeds the shared generator from the clock and shuffles the first
    // NumeroRisposte answers of every question.
    void ShuffleAnswers();

    int NumberOfCorrectAnswers(int nLettera) const;

    // Empties the collection; NumeroRisposte is kept.
    void Clear();

    void Reserve(std::size_t n);

    static std::string Chiave(int nCodice) { return "cod" + std::to_string(nCodice); }

private:
    std::vector<QuesitoPtr> m_items;
    std::unordered_map<int, std::size_t> m_byCodice;
    int m_numeroRisposte = 0;
};
