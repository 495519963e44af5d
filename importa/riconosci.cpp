/*
 * Recognises the lines of a quiz text: question starts, answer labels A to E, difficulty words,
 * notes that the right answer is always A, a stated answer letter, answer-key headings, lines of
 * number–letter pairs (also split across lines), numbered ranges with their subject titles,
 * section titles and an exam's size and time. Functions taking `s` read raw text and find marks
 * byte by byte. Those taking `n` compare words against lowercase, unaccented word lists, so they
 * expect the text already in that form. Ranges pass through Intervallo, then TitoloPulito and
 * TogliPremessa. CoppieACapo alone keeps state between calls, in the caller's sSospesa.
 */
#include "importa/riconosci.h"

#include "importa/testo.h"

#include <algorithm>
#include <array>

namespace ModImporta::Riconosci {

using namespace Testo;

namespace {

// ASCII only: bytes of UTF-8 sequences pass unchanged, so accented letters never fold.
char Minuscola(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive only on the side of `s`: `p` must already be lowercase, so "Domanda" matches
// "domanda".
bool IniziaCon(std::string_view s, std::string_view p) {
    if (s.size() < p.size())
        return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (Minuscola(s[i]) != p[i])
            return false;
    return true;
}

void Spazi(std::string_view s, std::size_t& i) {
    while (i < s.size() && s[i] == ' ')
        ++i;
}

// A dash or other mark that follows a number or a letter label; moves past
// it. The dashes are UTF-8 (en and em dash).
bool Separatore(std::string_view s, std::size_t& i, bool bPunto = true) {
    if (i >= s.size())
        return false;
    const char c = s[i];
    if (c == ')' || c == ':' || c == '-' || (bPunto && c == '.')) {
        ++i;
        return true;
    }
    // En and em dash are three bytes each in UTF-8; substr near the end just returns fewer bytes,
    // so the compare fails.
    if (s.substr(i, 3) == "\xE2\x80\x93" || s.substr(i, 3) == "\xE2\x80\x94") {
        i += 3;
        return true;
    }
    return false;
}

bool Lettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool ParolaIn(std::string_view w, std::initializer_list<std::string_view> l) {
    return std::find(l.begin(), l.end(), w) != l.end();
}

// Any mix of i, v and x up to five letters, lowercase as in normalized words: "iv" and "xviii"
// pass, "vi." does not.
bool Romano(std::string_view w) {
    return !w.empty() && w.size() <= 5 &&
           std::all_of(w.begin(), w.end(), [](char c) { return c == 'i' || c == 'v' || c == 'x'; });
}

// Declared ahead because Intervallo uses it and its body comes after.
std::string TogliPremessa(std::string t);

// The empty word is not a number.
bool Numero(std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return Cifra(c); });
}

} // namespace

// The number must be above zero and may follow "domanda" or "quesito" and an optional "n.", "n°"
// or "nr.". Example: "Domanda n. 12 - Quale..." skips the prefix and "n.", reads 12, takes "-" as
// its mark and returns "Quale..." as the rest. A bare "12 Quale" counts only when bNumeroNudo is
// set.
bool InizioDomanda(std::string_view s, int& nNumero, std::string& sResto, bool bNumeroNudo) {
    std::size_t i = 0;
    bool bPrefisso = false;
    for (std::string_view p : {"domanda", "quesito"}) {
        if (IniziaCon(s, p)) {
            i = p.size();
            bPrefisso = true;
            Spazi(s, i);
            // "n°" is 'n' and the two bytes of the degree sign, hence 3; "nr." never matches "n."
            // because its second byte is 'r'.
            if (IniziaCon(s.substr(i), "n.") || IniziaCon(s.substr(i), "n\xC2\xB0"))
                i += s[i + 1] == '.' ? 2 : 3;
            else if (IniziaCon(s.substr(i), "nr."))
                i += 3;
            Spazi(s, i);
            break;
        }
    }
    // A prefix with no digit after it, as in "Domanda aperta", is not a question start.
    if (i >= s.size() || !Cifra(s[i]))
        return false;
    int n = 0;
    if (!LeggiIntero(s, i, n) || n <= 0)
        return false;
    std::size_t j = i;
    bool bSeparato = false;
    // up to two marks, with blanks between: "1.", "1 -", "1. -", "1)"
    for (int k = 0; k < 2; ++k) {
        std::size_t t = j;
        Spazi(s, t);
        if (!Separatore(s, t))
            break;
        // a dot or dash glued to a following digit is part of a number
        // ("1.5", "3-4"), not a mark
        if (t < s.size() && Cifra(s[t]))
            return false;
        j = t;
        bSeparato = true;
    }
    // Without a mark or a prefix, a leading number is too weak a sign unless the caller allows
    // bare numbers.
    if (!bSeparato && !bPrefisso && !bNumeroNudo)
        return false;
    if (j < s.size() && s[j] != ' ') {
        // "1)Quale" is fine, and so is "10.Quale": a list's number wider
        // than its indent runs into the text with no blank; "12a" is not,
        // nor "1.quale", which reads as an abbreviation
        if (!(bSeparato && (s[j - 1] == ')' || (s[j - 1] == '.' && IniziaMaiuscola(s.substr(j))))))
            return false;
    }
    nNumero = n;
    sResto = Taglia(s.substr(j));
    return true;
}

// Takes "(b)", or a letter followed by ')', '.', ':' or a dash; the letter is returned uppercase.
// After the mark a blank or the line's end must follow, except after ')': "A)Roma" passes,
// "A.Roma" does not.
bool EtichettaRisposta(std::string_view s, char& cLettera, std::string& sResto) {
    std::size_t i = 0;
    const bool bParentesi = !s.empty() && s[0] == '(';
    if (bParentesi)
        ++i;
    if (i >= s.size())
        return false;
    const char c = s[i];
    if (!((c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e')))
        return false;
    ++i;
    if (bParentesi) {
        if (i >= s.size() || s[i] != ')')
            return false;
        ++i;
    } else {
        std::size_t t = i;
        Spazi(s, t);
        // "A -" takes a blank before the dash; "A)" "A." "A:" do not
        if (t > i && t < s.size() && (s[t] == '.' || s[t] == ')' || s[t] == ':'))
            return false;
        if (!Separatore(s, t))
            return false;
        i = t;
    }
    // `i` is past the mark here, so s[i - 1] is the mark itself.
    if (i < s.size() && s[i] != ' ' && s[i - 1] != ')')
        return false;
    // "A." followed by a capital and a dot is an initial ("A. S. L.")
    cLettera = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    sResto = Taglia(s.substr(i));
    return true;
}

// Skips any run of label words; exactly one word must remain. "livello di difficolta alta" gives
// 3. A bare "alta" or "basso" gives 0, because those need a label, while "facile" alone gives 1.
// Anything unmatched is 0.
int Difficolta(std::string_view n) {
    auto p = Parole(n);
    std::size_t i = 0;
    while (i < p.size() && ParolaIn(p[i], {"difficolta", "livello", "grado", "di", "domanda", "quesito"}))
        ++i;
    const bool bEtichetta = i > 0;
    if (p.size() - i != 1)
        return 0;
    const auto w = p[i];
    if (w == "facile" || (bEtichetta && (w == "basso" || w == "bassa")))
        return 1;
    if (w == "media" || w == "medio" || w == "intermedia" || w == "intermedio")
        return 2;
    if (w == "difficile" || (bEtichetta && (w == "alto" || w == "alta")))
        return 3;
    return 0;
}

bool SempreA(std::string_view n) {
    // Blanks at both ends let whole-word keys such as " sempre " match at the text's edges. The
    // stems "esatt", "corrett" and "giust" are unpadded, so they match inside words.
    const std::string s = " " + std::string(n) + " ";
    if (s.find(" sempre ") == std::string::npos)
        return false;
    if (s.find("esatt") == std::string::npos && s.find("corrett") == std::string::npos &&
        s.find("giust") == std::string::npos)
        return false;
    for (std::string_view k : {" la a ", " lettera a ", " risposta a ", " opzione a ", " alla a ",
                               " prima risposta ", " prima posizione ", " prima opzione ", " con la a ",
                               " alternativa a ", " nella a "})
        if (s.find(k) != std::string::npos)
            return true;
    return false;
}

// The first word names the answer, filler words follow, and the letter must be the last word.
// "risposta esatta e la b" sets nLettera to 2 (1-based).
bool RispostaIndicata(std::string_view n, int& nLettera) {
    const auto p = Parole(n);
    if (p.size() < 2 || !ParolaIn(p[0], {"risposta", "risp", "soluzione", "esatta", "corretta"}))
        return false;
    std::size_t i = 1;
    // Stopping one word short always leaves a word for the letter test.
    while (i + 1 < p.size() && ParolaIn(p[i], {"esatta", "corretta", "giusta", "e", "la", "lettera"}))
        ++i;
    if (i + 1 != p.size() || p[i].size() != 1 || p[i][0] < 'a' || p[i][0] > 'e')
        return false;
    nLettera = p[i][0] - 'a' + 1;
    return true;
}

// A heading is short, at most six words; the first word, or the first two, decide it.
bool IntestazioneChiave(std::string_view n) {
    const auto p = Parole(n);
    if (p.empty() || p.size() > 6)
        return false;
    if (p[0] == "chiave" || p[0] == "chiavi" || p[0] == "soluzioni" || p[0] == "correttore" ||
        p[0] == "soluzione")
        return true;
    if ((p[0] == "risposte" || p[0] == "risposta") && p.size() >= 2 &&
        ParolaIn(p[1], {"esatte", "corrette", "giuste", "esatta", "corretta"}))
        return true;
    if ((p[0] == "griglia" || p[0] == "tabella" || p[0] == "elenco") &&
        std::find(p.begin(), p.end(), "risposte") != p.end())
        return true;
    return false;
}

// The whole line must be pairs such as "1-A 2-B", "1 = c; 2 = d" or "3)a", with the mark optional.
// On any leftover it returns false and appends nothing; only on success are the pairs added to
// `coppie`, with letters 1-based.
bool SoloCoppie(std::string_view s, std::vector<std::pair<int, int>>& coppie) {
    std::vector<std::pair<int, int>> trovate;
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '|' || s[i] == ';' || s[i] == ','))
            ++i;
        if (i >= s.size())
            break;
        int n = 0;
        if (!LeggiIntero(s, i, n) || n <= 0)
            return false;
        Spazi(s, i);
        std::size_t t = i;
        if (Separatore(s, t) || (t < s.size() && s[t] == '='))
            i = t + ((t < s.size() && s[t] == '=') ? 1 : 0);
        Spazi(s, i);
        if (i >= s.size())
            return false;
        const char c = s[i];
        if (!((c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e')))
            return false;
        ++i;
        // A letter glued to more letters or digits is a word, not an answer: "1 Ancona" fails.
        if (i < s.size() && (Lettera(s[i]) || Cifra(s[i])))
            return false;
        if (i < s.size() && (s[i] == ')' || s[i] == '.'))
            ++i;
        trovate.emplace_back(n, (c >= 'a' ? c - 'a' : c - 'A') + 1);
    }
    if (trovate.empty())
        return false;
    coppie.insert(coppie.end(), trovate.begin(), trovate.end());
    return true;
}

// For a pair broken at the line's end. The line "10-A 11-B 12-" is not all pairs, so the head
// "10-A 11-B" is parsed and "12-" waits in sSospesa. The next line "C 13-D" is then read as "12-C
// 13-D".
bool CoppieACapo(std::string_view riga, std::string& sSospesa, std::vector<std::pair<int, int>>& coppie) {
    const std::string s = sSospesa + std::string(riga);
    // Cleared first: a pending piece lives for one line only, and after a false return nothing
    // waits.
    sSospesa.clear();
    std::vector<std::pair<int, int>> trovate;
    if (SoloCoppie(s, trovate)) {
        coppie.insert(coppie.end(), trovate.begin(), trovate.end());
        return true;
    }
    // the line's last piece: a number and what parts it from its letter
    const std::size_t spazio = s.find_last_of(' ');
    const std::string testa = spazio == std::string::npos ? std::string() : s.substr(0, spazio);
    const std::string coda = spazio == std::string::npos ? s : s.substr(spazio + 1);
    std::size_t i = 0;
    while (i < coda.size() && Cifra(coda[i]))
        ++i;
    // The tail must be 1 to 6 digits followed by marks only; a bare number with no mark is not
    // held over.
    if (i == 0 || i == coda.size() || i > 6)
        return false;
    for (std::size_t j = i; j < coda.size(); ++j)
        if (std::string_view("-.):=\x96").find(coda[j]) == std::string_view::npos)
            return false;
    if (!testa.empty() && !SoloCoppie(testa, trovate))
        return false;
    coppie.insert(coppie.end(), trovate.begin(), trovate.end());
    sSospesa = coda;
    return true;
}

// Finds the first number that does not continue another number or follow a dot. Up to 16 bytes may
// stand before a second number, and only a dash or connecting words are allowed there. The second
// number must be at least the first, which must be above zero. The title is the text before the
// range, or after it when nothing is left before.
bool Intervallo(std::string_view s, int& nDa, int& nA, std::string& sTitolo) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!Cifra(s[i]) || (i > 0 && (Cifra(s[i - 1]) || s[i - 1] == '.')))
            continue;
        std::size_t j = i;
        int a = 0;
        if (!LeggiIntero(s, j, a))
            continue;
        // what stands between the two numbers: a dash, "a", "al", "al n."
        std::size_t k = j;
        std::string tra;
        while (k < s.size() && !Cifra(s[k]) && k - j < 16)
            tra += s[k++];
        // No second number within reach: the scan tries the next digit.
        if (k >= s.size() || !Cifra(s[k]))
            continue;
        const std::string nt = Normale(tra);
        const bool bTrattino = tra.find('-') != std::string::npos || tra.find("\xE2\x80\x93") != std::string::npos ||
                               tra.find("\xE2\x80\x94") != std::string::npos;
        const bool bParole = nt == "a" || nt == "al" || nt == "al n" || nt == "al nr" || nt == "a n" ||
                             nt == "al numero" || nt == "fino al" || nt == "fino al n";
        if (!((bTrattino && nt.empty()) || bParole))
            continue;
        std::size_t m = k;
        int b = 0;
        if (!LeggiIntero(s, m, b) || b < a || a <= 0)
            continue;
        // "1-24a" is not a range: the second number must end the token.
        if (m < s.size() && (Cifra(s[m]) || Lettera(s[m])))
            continue;
        // the title: the text before, without "quesiti dal n."; else after
        auto pulisci = [](std::string t) {
            for (;;) {
                t = Taglia(t);
                if (t.empty())
                    return t;
                const char c = t.back();
                if (c == ':' || c == ';' || c == ',' || c == '(' || c == ')' || c == '-' || c == '.' ||
                    c == '|' || c == '[' || c == ']') {
                    t.pop_back();
                    continue;
                }
                if (t.size() >= 3 && (t.substr(t.size() - 3) == "\xE2\x80\x93" ||
                                      t.substr(t.size() - 3) == "\xE2\x80\x94")) {
                    t.resize(t.size() - 3);
                    continue;
                }
                const std::size_t sp = t.rfind(' ');
                const std::string ultima = Normale(sp == std::string::npos ? t : t.substr(sp + 1));
                if (ParolaIn(ultima, {"dal", "da", "n", "nn", "nr", "numero", "numeri", "quesiti",
                                      "domande", "quesito", "domanda", "dai", "numerazione", "i", "ai"})) {
                    t.resize(sp == std::string::npos ? 0 : sp);
                    continue;
                }
                return t;
            }
        };
        std::string prima = pulisci(std::string(s.substr(0, i)));
        // "Materia: Diritto" before the range keeps its title only
        if (Normale(prima).empty()) {
            std::string dopo = Taglia(s.substr(m));
            // Only leading ASCII punctuation is dropped; a byte at or above 0x80 stops it, since
            // it may begin an accented letter.
            while (!dopo.empty() && !Lettera(dopo[0]) && static_cast<unsigned char>(dopo[0]) < 0x80)
                dopo.erase(0, 1);
            prima = pulisci(dopo);
        }
        sTitolo = TogliPremessa(TitoloPulito(prima));
        // A range with no title is refused.
        if (Normale(sTitolo).empty())
            return false;
        nDa = a;
        nA = b;
        return true;
    }
    return false;
}

namespace {
std::size_t DopoParole(std::string_view s, std::size_t n);

// A clause's lead-in before the topic: "Quesiti di", "Domande relative a".
std::string TogliPremessa(std::string t) {
    const std::string n = Normale(t);
    // Matched on the normalized text but cut from the raw one by word count, so the topic keeps
    // its accents. The first letter is capitalised if ASCII: "per diritto" becomes "Diritto".
    for (std::string_view lead : {"quesiti di ", "domande di ", "quesiti relativi a ", "quesiti relativi al ",
                                  "quesiti relativi alla ", "quesiti in materia di ", "domande relative a ",
                                  "per "}) {
        if (n.rfind(lead, 0) == 0) {
            t = Taglia(std::string_view(t).substr(DopoParole(t, Parole(lead).size())));
            break;
        }
    }
    if (!t.empty())
        t[0] = static_cast<char>(t[0] >= 'a' && t[0] <= 'z' ? t[0] - 'a' + 'A' : t[0]);
    return t;
}
} // namespace

// Splits running text into clauses and returns every range found, in order. "Diritto dal n. 1 al
// n. 24; Storia dal n. 25 al n. 40." gives two ranges, each titled from its own clause.
std::vector<cIntervallo> IntervalliNelTesto(std::string_view s) {
    std::vector<cIntervallo> out;
    std::size_t inizio = 0; // where the current clause starts
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A '.' or ';' before a blank ends a clause, except a dot after a digit ("1.") or after
        // 'n' or 'N', as in "n.".
        if ((c == ';' || c == '.') && (i + 1 >= s.size() || s[i + 1] == ' ') &&
            !(i > 0 && Cifra(s[i - 1]) && c == '.') && !(i >= 1 && (s[i - 1] == 'n' || s[i - 1] == 'N'))) {
            inizio = i + 1;
            continue;
        }
        // "I quesiti sono così suddivisi: quesiti di Diritto dal n. 1 ...":
        // a colon ends a lead-in, unless the range itself follows it
        // ("Diritto: dal n. 1 al n. 24").
        if (c == ':') {
            // Looks at the next 24 bytes to tell a lead-in colon from one the range follows.
            const std::string dopo = Normale(s.substr(i + 1, 24));
            const auto p = Parole(dopo);
            const bool bIntervallo =
                !p.empty() && (Cifra(p[0][0]) || ParolaIn(p[0], {"dal", "da", "dai", "n", "nn", "nr", "numeri"}) ||
                               (p.size() >= 2 && ParolaIn(p[0], {"quesiti", "domande", "numerazione"}) &&
                                (Cifra(p[1][0]) || ParolaIn(p[1], {"dal", "da", "dai", "n", "nn", "nr"}))));
            if (!bIntervallo)
                inizio = i + 1;
            continue;
        }
        if (!Cifra(c) || (i > 0 && (Cifra(s[i - 1]) || s[i - 1] == '.')))
            continue;
        // the clause from its start through this range
        int a = 0, b = 0;
        std::string t;
        std::size_t j = i;
        int x = 0;
        if (!LeggiIntero(s, j, x))
            continue;
        // end of the range: past the second number
        std::size_t k = j;
        while (k < s.size() && !Cifra(s[k]) && k - j < 16)
            ++k;
        std::size_t m = k;
        int y = 0;
        if (k >= s.size() || !LeggiIntero(s, m, y))
            continue;
        // The clause's first range must be this very pair; otherwise scanning moves past the first
        // number, since the loop's ++i lands on j.
        if (!Intervallo(s.substr(inizio, m - inizio), a, b, t) || a != x || b != y) {
            i = j - 1;
            continue;
        }
        t = TogliPremessa(TitoloPulito(t));
        out.push_back({a, b, t});
        i = m - 1;
        // The next clause starts after this range, so its title cannot reach back into this one.
        inizio = m;
    }
    return out;
}

namespace {

// Where the words of `s` (blank-separated) end, in bytes, after `n` words.
std::size_t DopoParole(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    // Each round skips blanks, then one word. DopoParole("Sezione 2 Diritto", 2) is 9; with fewer
    // words it returns the size.
    for (std::size_t k = 0; k < n; ++k) {
        Spazi(s, i);
        while (i < s.size() && s[i] != ' ')
            ++i;
    }
    return i;
}

bool ConteggioFinale(std::string_view s, std::size_t& taglio) {
    // "... - 30 DOMANDE", "... (30 quesiti)", "...: n. 30 domande"
    const std::string n = Normale(s);
    const auto p = Parole(n);
    // The last word must name questions and the one before must be a number.
    if (p.size() < 2 || !ParolaIn(p.back(), {"domande", "quesiti", "quesito", "domanda"}))
        return false;
    std::size_t k = p.size() - 2;
    if (!Numero(p[k]))
        return false;
    while (k > 0 && ParolaIn(p[k - 1], {"n", "nr"}))
        --k;
    // cut the raw text where the count's number starts
    std::size_t pos = std::string::npos;
    // The cut is at the last run of digits in the raw text, extended back over digits and dots.
    // "Storia - 30 DOMANDE" cuts at 9, leaving "Storia - ", whose dash TitoloPulito strips.
    for (std::size_t t = s.size(); t-- > 0;) {
        if (Cifra(s[t])) {
            pos = t;
            while (pos > 0 && (Cifra(s[pos - 1]) || s[pos - 1] == '.'))
                --pos;
            break;
        }
    }
    if (pos == std::string::npos)
        return false;
    taglio = pos;
    return true;
}

} // namespace

// True for "Materia: X" with its colon in the first 16 bytes, for "Sezione 2" or "Parte iv", or
// for a title of at least three words ending in a count that does not itself start with a digit.
bool TitoloEsplicito(std::string_view s) {
    const std::string n = Normale(s);
    const auto p = Parole(n);
    if (p.size() < 2)
        return false;
    if (ParolaIn(p[0], {"materia", "argomento", "disciplina", "area", "ambito"}) &&
        s.find(':') != std::string_view::npos && s.find(':') < 16)
        return true;
    if (ParolaIn(p[0], {"sezione", "parte", "capitolo", "modulo", "blocco"}) && (Numero(p[1]) || Romano(p[1])))
        return true;
    std::size_t taglio = 0;
    return ConteggioFinale(s, taglio) && p.size() >= 3 && !Cifra(Taglia(s)[0]);
}

// In this order: drops a trailing count, then a "Materia:" label, then "Sezione 2" or a leading
// number or numeral, then marks at both ends until none are left.
std::string TitoloPulito(std::string_view s) {
    std::string t = Taglia(s);
    std::size_t taglio = 0;
    if (ConteggioFinale(t, taglio))
        t = Taglia(t.substr(0, taglio));
    std::string sNorm;
    const auto inizio = [&]() {
        sNorm = Normale(t);
        return Parole(sNorm);
    };
    auto p = inizio();
    if (!p.empty() && ParolaIn(p[0], {"materia", "argomento", "disciplina", "area", "ambito"})) {
        const std::size_t c = t.find(':');
        if (c != std::string::npos && c < 16)
            t = Taglia(t.substr(c + 1));
    }
    p = inizio();
    if (p.size() >= 2 && ParolaIn(p[0], {"sezione", "parte", "capitolo", "modulo", "blocco"}) &&
        (Numero(p[1]) || Romano(p[1])))
        t = Taglia(t.substr(DopoParole(t, 2)));
    else if (!p.empty() && (Numero(p[0]) || (Romano(p[0]) && p.size() > 1 && t.size() > 2 &&
                                             (t.find('.') < 6 || t.find(')') < 6))))
        t = Taglia(t.substr(DopoParole(t, 1)));
    // marks left at either end: "- ", ": ", ". ", "(", ")"
    for (bool bAncora = true; bAncora && !t.empty();) {
        bAncora = false;
        for (std::string_view m : {"-", ":", ".", ")", "(", "\xE2\x80\x93", "\xE2\x80\x94", "|", ","}) {
            if (t.size() >= m.size() && t.compare(0, m.size(), m) == 0) {
                t = Taglia(t.substr(m.size()));
                bAncora = true;
            }
            // A closing parenthesis is kept at the end, so "Diritto (parte I)" keeps its ')'.
            if (t.size() >= m.size() && m != ")" && t.compare(t.size() - m.size(), m.size(), m) == 0) {
                t = Taglia(t.substr(0, t.size() - m.size()));
                bAncora = true;
            }
        }
    }
    return t;
}

// The count is the first number of up to three digits before "quesiti" or "domande" (1 to 300).
// The time is the first later number before "minuti" (1 to 600). "60 quesiti in 90 minuti" gives
// 60 and 90, but "90 minuti per 60 quesiti" fails. On false the outputs are untouched.
bool Esame(std::string_view n, int& nDomande, int& nMinuti) {
    const auto p = Parole(n);
    int d = 0, m = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if (!Numero(p[i]) || p[i].size() > 3)
            continue;
        // At most three digits, so stoi cannot overflow.
        const int v = std::stoi(std::string(p[i]));
        if (!d && ParolaIn(p[i + 1], {"quesiti", "domande"}) && v > 0 && v <= 300)
            d = v;
        else if (d && !m && ParolaIn(p[i + 1], {"minuti"}) && v > 0 && v <= 600)
            m = v;
    }
    if (!d || !m)
        return false;
    nDomande = d;
    nMinuti = m;
    return true;
}

} // namespace ModImporta::Riconosci
