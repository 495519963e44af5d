#pragma once
// One question of the bank and one topic. Question objects are shared by
// reference between the bank's collection and every collection derived from
// it, so a given answer or an answer shuffle on a test's question is seen
// through the bank too.

#include <any>
#include <array>
#include <memory>
#include <string>
#include <string_view>

class cRandom;

struct cArgomento {
    int Codice = 0;          // 1-based position in its topic list
    std::string Descrizione; // plain title
};

class cQuesito;
using QuesitoPtr = std::shared_ptr<cQuesito>;
using ArgomentoPtr = std::shared_ptr<cArgomento>;

class cQuesito {
public:
    static constexpr int kMaxRisposte = 5;
    // The grade of a question that counts for nothing: officially
    // cancelled, or of another foreign language during one extraction.
    static constexpr int kDifficoltaEsclusa = 9;

    int Codice = 0;           // position in the bank file, 1-based
    std::string Descrizione;  // scrambled question text
    int IDGazzetta = 0;       // official number
    int RispostaCorretta = 0; // slot 1..5 (A..E)
    int RispostaData = 0;     // slot chosen in the current test, 0 = none
    int Difficolta = 0;       // 0 none, 1..3, kDifficoltaEsclusa
    std::any Tag;             // free for callers

    bool Escluso() const { return Difficolta == kDifficoltaEsclusa; }

    // Scrambled text of answer slot 1..5; any other slot throws
    // std::out_of_range and changes nothing.
    const std::string& Risposta(int nLettera) const;
    void SetRisposta(int nLettera, std::string testo);

    const ArgomentoPtr& Argomento() const { return m_argomento; }
    void SetArgomento(ArgomentoPtr argomento) { m_argomento = std::move(argomento); }

    // Eleven fields joined by NUL: Codice, Descrizione, RispostaCorretta,
    // RispostaData, Difficolta, slots 1-5, IDGazzetta. Setting assigns each
    // piece alone; a missing or non-numeric piece keeps the old value.
    std::string Serial() const;
    void SetSerial(std::string_view serial);

    // Independent copy of the serial fields: no topic, empty Tag.
    QuesitoPtr GetClone() const;

    // Random permutation of the first `nNumRisposte` slots, drawn from the
    // shared generator without reseeding it. RispostaCorretta and a given
    // RispostaData follow their texts. A count above 5 throws
    // std::out_of_range; 0 or less changes nothing.
    void ShuffleAnswers(int nNumRisposte);
    void ShuffleAnswers(int nNumRisposte, cRandom& rng);

    // Decoded, converted and trimmed texts for display.
    std::string VisualDescrizione(bool bLowerCase = false) const;
    std::string VisualRisposta(int nLettera) const;

private:
    std::array<std::string, kMaxRisposte> m_risposte;
    ArgomentoPtr m_argomento;
};

// Parses a whole decimal integer (optional sign, surrounding blanks allowed);
// false on anything else or on overflow of 32 bits. Shared by every loader
// that must absorb bad fields.
bool LeggiIntero(std::string_view testo, int& valore);
