#pragma once
// The line-level tests of the parser: what a line of a bank can be. Each
// takes the line's text as the bank holds it (or its normal form).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ModImporta::Riconosci {

// "12. Testo", "001) Testo", "1 - Testo", "Domanda 1. - Testo", "Quesito n. 3:
// Testo". A bare number with no mark after it counts only when
// `bNumeroNudo` (a table's number cell) or after "Domanda"/"Quesito".
bool InizioDomanda(std::string_view s, int& nNumero, std::string& sResto, bool bNumeroNudo = false);

// "A) testo", "a) testo", "A. testo", "A - testo", "(A) testo"; the letter
// in upper case.
bool EtichettaRisposta(std::string_view s, char& cLettera, std::string& sResto);

// A phrase that is only a difficulty: "Facile", "Difficoltà: media",
// "Livello: difficile". 0 when it is not one.
int Difficolta(std::string_view sNormale);

// "La risposta esatta è sempre la A", "indicata sempre con la lettera A".
bool SempreA(std::string_view sNormale);

// "Risposte esatte", "Chiave delle risposte", "Soluzioni".
bool IntestazioneChiave(std::string_view sNormale);

// The right answer stated after a question's answers: "Risposta esatta: B",
// "Soluzione: c", "Risposta corretta: lettera A", "Esatta: D". `nLettera`
// is 1-based.
bool RispostaIndicata(std::string_view sNormale, int& nLettera);

// A line made only of number and letter pairs ("1 A 2 C", "1-B", "12) D").
bool SoloCoppie(std::string_view s, std::vector<std::pair<int, int>>& coppie);
// The same for one line of a key that runs on over lines, where a pair may
// be cut after its number ("... 12-" / "D 13-B ..."): the cut piece is kept
// in `sSospesa` and put before the next line.
bool CoppieACapo(std::string_view riga, std::string& sSospesa, std::vector<std::pair<int, int>>& coppie);

// A range of official numbers in a line ("1.061-1.120", "dal n. 1001 al n.
// 2000") and the title beside it.
bool Intervallo(std::string_view s, int& nDa, int& nA, std::string& sTitolo);

// Every range of numbers in a running text ("quesiti di Diritto: dal n. 1
// al n. 24; quesiti di Economia: dal n. 25 al n. 48."), each with the title
// of its own clause.
struct cIntervallo {
    int nDa = 0, nA = 0;
    std::string sTitolo;
};
std::vector<cIntervallo> IntervalliNelTesto(std::string_view s);

// An explicit topic heading ("MATERIA: ...", "Sezione 2 - ...", "... - 30
// DOMANDE").
bool TitoloEsplicito(std::string_view s);

// The topic's title without decorations: "Sezione 2 -", "MATERIA:", counts.
std::string TitoloPulito(std::string_view s);

// Exam questions and minutes stated in an opening text ("la prova consiste
// in 60 quesiti da risolvere in 50 minuti").
bool Esame(std::string_view sNormale, int& nDomande, int& nMinuti);

} // namespace ModImporta::Riconosci
