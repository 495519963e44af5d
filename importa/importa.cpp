#include "importa/importa.h"

#include "importa/riconosci.h"
#include "importa/righe.h"
#include "importa/testo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace ModImporta {

using namespace Testo;
namespace R = Riconosci;

namespace {

// A text that holds a question's answers, "...bilancio? a) Ricorso b) ...",
// within it (and so, often, a question of its own) was put together from
// lines read out of order (columns running on over a page break, say):
// kept, it would teach a question never printed.
bool RisposteDentro(std::string_view s) {
    const auto lettera = [](std::string_view t, bool bPrima) {
        char c = 0;
        std::string resto;
        if (!R::EtichettaRisposta(t, c, resto))
            return false;
        c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        return bPrima ? c == 'A' : c > 'A';
    };
    for (std::size_t q = s.find("? "); q != std::string_view::npos; q = s.find("? ", q + 1)) {
        if (!lettera(s.substr(q + 2), true))
            continue;
        for (std::size_t k = q + 3; k + 1 < s.size(); ++k)
            if (s[k] == ' ' && lettera(s.substr(k + 1), false))
                return true;
    }
    return false;
}

constexpr int kMaxRisposte = 5;

std::string Dove(const std::vector<cPagina>& pagine, int nPagina, int nRiga, bool bFile) {
    const cPagina& p = pagine[static_cast<std::size_t>(nPagina)];
    std::string s;
    if (bFile && !p.sFile.empty())
        s = p.sFile + ", ";
    s += "pagina " + std::to_string(p.nNumero) + ", riga " + std::to_string(nRiga);
    return s;
}

std::string Corto(std::string s) {
    if (s.size() > 90) {
        std::size_t n = 87;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        s = s.substr(0, n) + "...";
    }
    return s;
}

std::string HexU(char32_t cp) {
    static const char* k = "0123456789ABCDEF";
    std::string h;
    for (int i = (cp > 0xFFFF ? 5 : 3); i >= 0; --i)
        h += k[(cp >> (4 * i)) & 0xF];
    return "U+" + h;
}

// A question as it is being read.
struct cBozza {
    int nNumero = 0;
    int nArgomento = 0;
    int nDifficolta = 0;
    int nEsattaTabella = 0; // from a table column; 0 none
    int nEsattaDetta = 0;   // stated after the answers ("Risposta esatta: B"); 0 none
    std::string sTesto;
    std::vector<std::string> risposte;
    std::vector<int> grassetto, totale; // characters in bold / in all, per answer
    std::string sDove;
    std::string sRifiuto; // the first character the bank cannot hold, and where
    bool bSenzaEtichette = false; // a table cell of all the answers held text before any label
    int nPagina = 0, nColonna = 0;
    double x0 = 0;
};

// A word that hyphenation cut at a line's end ("amministra-" / "zione") is
// kept as kSillaba in place of its hyphen until all questions are read;
// then the document's own words tell a cut word from a compound whose
// hyphen fell at the line's end (Sillabe).
constexpr char kSillaba = '\x02';

bool Sillaba(const std::string& s, const std::string& t) {
    if (s.size() < 2 || s.back() != '-' || t.empty())
        return false;
    const auto lettera = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || Cifra(c) || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
    };
    return lettera(s[s.size() - 2]) && lettera(t[0]);
}

void Accoda(std::string& s, const std::string& t) {
    if (t.empty())
        return;
    if (Sillaba(s, t)) {
        s.back() = kSillaba;
        s += t;
        return;
    }
    if (!s.empty())
        s += ' ';
    s += t;
}

// A narrow table cell breaks a word too long for it without a hyphen
// ("amministrazion" / "e"). Such a line break is kept as kSpezzata until the
// whole table is read; then the two pieces are one word where the table
// shows that word whole elsewhere and the first piece is no word of its
// own, and a blank otherwise.
constexpr char kSpezzata = '\x01';

void AccodaInCella(std::string& s, const std::string& t, bool bForseSpezzata) {
    if (t.empty())
        return;
    if (Sillaba(s, t)) {
        s.back() = kSillaba;
        s += t;
        return;
    }
    if (!s.empty())
        s += bForseSpezzata ? kSpezzata : ' ';
    s += t;
}

std::string Ricomponi(const std::string& s, const std::set<std::string>& parole) {
    if (s.find(kSpezzata) == std::string::npos)
        return s;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != kSpezzata) {
            out += s[i];
            continue;
        }
        const std::size_t spazio = out.find_last_of(' ');
        const std::string primo = out.substr(spazio == std::string::npos ? 0 : spazio + 1);
        std::size_t j = i + 1;
        while (j < s.size() && s[j] != ' ' && s[j] != kSpezzata)
            ++j;
        const std::string secondo = s.substr(i + 1, j - i - 1);
        const bool bUna = parole.count(Normale(primo + secondo)) > 0 && parole.count(Normale(primo)) == 0;
        if (!bUna)
            out += ' ';
    }
    return out;
}

// Joins the words hyphenation cut at a line's end, by what the document's
// own words show. A word shown whole elsewhere is joined ("provvedi-" /
// "mento"); one shown with its hyphen keeps it ("socio-economico"); so does
// one whose pieces are both words shown elsewhere while the whole is not
// ("decreto-" / "legge"), and one whose second piece is no small letter
// ("1948-" / "1950", "Friuli-" / "Venezia"). Any other is joined only in a
// document that shows hyphenation (more cut words whole elsewhere than
// compounds): writers that do not hyphenate break lines only after a
// hyphen of the text.
void Sillabe(std::vector<cBozza>& bozze) {
    std::set<std::string> intere, conTrattino;
    const auto raccogli = [&](const std::string& s) {
        for (std::size_t i = 0; i < s.size();) {
            std::size_t j = s.find(' ', i);
            if (j == std::string::npos)
                j = s.size();
            const std::string w = s.substr(i, j - i);
            if (w.find(kSillaba) == std::string::npos)
                (w.find('-') != std::string::npos ? conTrattino : intere).insert(Normale(w));
            i = j + 1;
        }
    };
    bool bAlcuna = false;
    for (const auto& b : bozze)
        bAlcuna = bAlcuna || b.sTesto.find(kSillaba) != std::string::npos ||
                  std::any_of(b.risposte.begin(), b.risposte.end(),
                              [](const std::string& r) { return r.find(kSillaba) != std::string::npos; });
    if (!bAlcuna)
        return;
    const auto ogni = [&](const auto& f) {
        for (auto& b : bozze) {
            f(b.sTesto);
            for (auto& r : b.risposte)
                f(r);
        }
    };
    ogni(raccogli);
    enum class eScelta { Unisci, Trattino, Incerta };
    const auto scelta = [&](const std::string& primo, const std::string& secondo) {
        if (!IniziaMinuscola(secondo) || primo.empty() || Cifra(primo.back()))
            return eScelta::Trattino;
        if (intere.count(Normale(primo + secondo)))
            return eScelta::Unisci;
        if (conTrattino.count(Normale(primo + "-" + secondo)) ||
            (intere.count(Normale(primo)) && intere.count(Normale(secondo))))
            return eScelta::Trattino;
        return eScelta::Incerta;
    };
    // each cut: where its marker is, its two pieces
    const auto pezzi = [](const std::string& s, std::size_t k) {
        const std::size_t a = s.find_last_of(' ', k);
        const std::size_t inizio = a == std::string::npos ? 0 : a + 1;
        std::size_t fine = k + 1;
        while (fine < s.size() && s[fine] != ' ' && s[fine] != kSillaba)
            ++fine;
        return std::pair{s.substr(inizio, k - inizio), s.substr(k + 1, fine - k - 1)};
    };
    // the cuts of words shown whole first: their words are evidence too
    // ("ammini-" / "strativo" shown whole makes "tecnico-" / "amministrativo"
    // two words)
    int nUnite = 0, nComposte = 0;
    ogni([&](std::string& s) {
        for (std::size_t k = s.find(kSillaba); k != std::string::npos; k = s.find(kSillaba, k + 1)) {
            const auto [primo, secondo] = pezzi(s, k);
            if (scelta(primo, secondo) == eScelta::Unisci) {
                s.erase(k, 1);
                ++nUnite;
            }
        }
    });
    ogni(raccogli);
    const auto conta = [&](const std::string& s) {
        for (std::size_t k = s.find(kSillaba); k != std::string::npos; k = s.find(kSillaba, k + 1)) {
            const auto [primo, secondo] = pezzi(s, k);
            const eScelta e = scelta(primo, secondo);
            nUnite += e == eScelta::Unisci;
            nComposte += e == eScelta::Trattino && IniziaMinuscola(secondo);
        }
    };
    ogni(conta);
    const bool bSillaba = nUnite > nComposte;
    const auto unisci = [&](std::string& s) {
        for (std::size_t k = s.find(kSillaba); k != std::string::npos; k = s.find(kSillaba, k)) {
            const auto [primo, secondo] = pezzi(s, k);
            const eScelta e = scelta(primo, secondo);
            if (e == eScelta::Unisci || (e == eScelta::Incerta && bSillaba))
                s.erase(k, 1);
            else
                s[k] = '-';
        }
    };
    ogni(unisci);
}

// Takes a difficulty in brackets or after "Difficoltà:" off the end or the
// start of a question's text.
int DifficoltaNelTesto(std::string& s) {
    // "(Facile)" "[Media]" at either end
    for (int lato = 0; lato < 2; ++lato) {
        const std::string t = Taglia(s);
        if (t.size() < 5)
            return 0;
        std::size_t a, b;
        if (lato == 0) {
            const char c = t.back();
            if (c != ')' && c != ']')
                continue;
            a = t.rfind(c == ')' ? '(' : '[');
            b = t.size();
        } else {
            const char c = t.front();
            if (c != '(' && c != '[')
                continue;
            a = 0;
            b = t.find(c == '(' ? ')' : ']');
            if (b == std::string::npos)
                continue;
            ++b;
        }
        if (a == std::string::npos)
            continue;
        const int d = R::Difficolta(Normale(t.substr(a, b - a)));
        if (d) {
            s = Taglia(t.substr(0, a) + " " + t.substr(b));
            return d;
        }
    }
    // "... Difficoltà: media" at the end
    const std::string n = Normale(s);
    for (std::string_view k : {"difficolta", "livello"}) {
        const std::size_t p = n.rfind(std::string(k));
        if (p == std::string::npos)
            continue;
        const int d = R::Difficolta(n.substr(p));
        if (!d)
            continue;
        // cut the raw text at the label's last occurrence, any case
        std::string basso;
        for (char c : s)
            basso += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const std::size_t q = std::min(basso.rfind(std::string(k).substr(0, 8)),
                                       basso.rfind(std::string(k)));
        if (q == std::string::npos)
            continue;
        std::string t = Taglia(s.substr(0, q));
        while (!t.empty() && (t.back() == '-' || t.back() == '(' || t.back() == '[' || t.back() == ',' ||
                              t.back() == ';' || t.back() == ' '))
            t.pop_back();
        if (t.size() >= 3 && (t.substr(t.size() - 3) == "\xE2\x80\x93"))
            t = Taglia(t.substr(0, t.size() - 3));
        s = t;
        return d;
    }
    return 0;
}

// Marks on an answer: a trailing or leading "*", "(*)".
bool TogliSegno(std::string& s) {
    std::string t = Taglia(s);
    bool b = false;
    for (bool bAncora = true; bAncora;) {
        bAncora = false;
        if (t.size() >= 3 && t.compare(t.size() - 3, 3, "(*)") == 0) {
            t = Taglia(t.substr(0, t.size() - 3));
            b = bAncora = true;
        } else if (!t.empty() && t.back() == '*') {
            t = Taglia(t.substr(0, t.size() - 1));
            b = bAncora = true;
        } else if (!t.empty() && t.front() == '*') {
            t = Taglia(t.substr(1));
            b = bAncora = true;
        }
    }
    s = t;
    return b;
}

class cParser {
public:
    cParser(const std::vector<cPagina>& pagine, const cOpzioni& o) : m_pagine(pagine), m_opzioni(o) {
        std::set<std::string> file;
        for (const auto& p : pagine)
            file.insert(p.sFile);
        m_bPiuFile = file.size() > 1;
        for (const auto& p : pagine)
            m_bFont = m_bFont || p.bFont;
    }

    cRisultato Esegui();

private:
    const std::vector<cPagina>& m_pagine;
    const cOpzioni& m_opzioni;
    bool m_bPiuFile = false;
    bool m_bFont = false;
    cRisultato m_r;

    // what the document says about itself
    bool m_bSempreA = false;
    std::map<int, int> m_chiave; // official number -> letter (1-based)
    std::set<int> m_chiaveDoppia; // numbers the key gives two different letters

    // A key's pair. A number given two different letters (a misprint, or
    // a digit misread in a scanned key: "45 B" read "5 B") tells neither:
    // that question's right answer cannot be told.
    void VoceChiave(int nNumero, int nLettera, const cRiga& r) {
        if (m_chiaveDoppia.count(nNumero))
            return;
        const auto [it, bNuova] = m_chiave.try_emplace(nNumero, nLettera);
        if (bNuova || it->second == nLettera)
            return;
        m_r.nonCollocati.push_back(
            {DoveRiga(r), "nella chiave delle risposte: il quesito " + std::to_string(nNumero) +
                              " ha due lettere, " + std::string(1, static_cast<char>('A' + it->second - 1)) +
                              " e " + std::string(1, static_cast<char>('A' + nLettera - 1))});
        m_chiave.erase(it);
        m_chiaveDoppia.insert(nNumero);
    }
    struct cIntervallo {
        int nDa, nA, nArgomento;
    };
    std::vector<cIntervallo> m_intervalli;
    std::vector<std::string> m_titoliIntervalli;
    int m_nPagineDueColonne = 0, m_nRimosse = 0, m_nFiligrana = 0;
    int m_nAffiancate = 0; // lines of answers side by side, cut into one per answer
    bool m_bTabella = false, m_bTitoli = false, m_bDifficolta = false;
    std::vector<cBozza> m_bozze;
    // the opening text says the right answer is underlined or coloured,
    // which the text of a PDF does not carry
    bool m_bSegnoNonVisto = false;
    int m_nArgomento = 0; // the current heading's topic
    bool m_bDopoTitolo = false;

    std::string DoveRiga(const cRiga& r) const { return Dove(m_pagine, r.nPagina, r.nRiga, m_bPiuFile); }

    int Argomento(const std::string& sTitolo) {
        const std::string n = Normale(sTitolo);
        for (std::size_t i = 0; i < m_r.argomenti.size(); ++i)
            if (Normale(m_r.argomenti[i]) == n)
                return static_cast<int>(i) + 1;
        m_r.argomenti.push_back(sTitolo);
        return static_cast<int>(m_r.argomenti.size());
    }

    void NonCollocato(const cRiga& r, const std::string& sPerche = {}) {
        // consecutive lines of one stretch make one note
        if (!m_r.nonCollocati.empty() && m_ultimaNonCollocata.first == r.nPagina &&
            m_ultimaNonCollocata.second + 1 == r.nRiga && sPerche.empty()) {
            auto& n = m_r.nonCollocati.back();
            if (n.sTesto.size() < 90)
                n.sTesto = Corto(n.sTesto + " " + r.sTesto);
            m_ultimaNonCollocata.second = r.nRiga;
            return;
        }
        m_r.nonCollocati.push_back({DoveRiga(r), Corto(sPerche.empty() ? r.sTesto : sPerche + ": " + r.sTesto)});
        m_ultimaNonCollocata = {r.nPagina, r.nRiga};
    }
    std::pair<int, int> m_ultimaNonCollocata{-1, -1};

    void Prelude(const std::vector<cRiga>& righe, std::size_t fine);
    bool Titolo(const std::vector<cRiga>& righe, std::size_t i, const cBozza* corrente, bool bTabella);
    static bool SeguitoTitolo(const std::vector<cRiga>& righe, std::size_t i);
    void Flusso(const std::vector<cRiga>& righe, std::size_t da);
    void Tabella(const std::vector<cRiga>& righe, std::size_t da);
    void Chiudi(std::optional<cBozza>& b);
    void Componi();
};

void cParser::Chiudi(std::optional<cBozza>& b) {
    if (!b)
        return;
    if (!b->nDifficolta)
        b->nDifficolta = DifficoltaNelTesto(b->sTesto);
    if (b->nDifficolta)
        m_bDifficolta = true;
    m_bozze.push_back(std::move(*b));
    b.reset();
}

// The integers printed in `s` ("1.061" as 1061).
std::set<int> Numeri(std::string_view s) {
    std::set<int> out;
    for (std::size_t i = 0; i < s.size();) {
        if (!Cifra(s[i]) || (i > 0 && Cifra(s[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        int n = 0;
        if (LeggiIntero(s, j, n))
            out.insert(n);
        i = std::max(j, i + 1);
    }
    return out;
}

// Opening text: statements, ranges of numbers per topic, exam size.
void cParser::Prelude(const std::vector<cRiga>& righe, std::size_t fine) {
    std::string tutto;
    std::vector<int> diRiga(fine, -1); // the range a line states, as an index into m_intervalli
    for (std::size_t i = 0; i < fine; ++i) {
        const cRiga& r = righe[i];
        int a = 0, b = 0;
        std::string t;
        Accoda(tutto, r.sTesto);
        if (R::Intervallo(r.sTesto, a, b, t)) {
            diRiga[i] = static_cast<int>(m_intervalli.size());
            m_intervalli.push_back({a, b, -1});
            m_titoliIntervalli.push_back(t);
        }
    }
    // A table of ranges whose title cells wrap: a line with no range of its
    // own, in the title column between (or right after) lines with one, is
    // more of a title; it goes with the row nearer to it, as a cell's lines
    // sit closer together than rows do.
    std::vector<bool> diTabella(fine, false);
    if (m_intervalli.size() >= 2) {
        std::size_t primo = fine, ultimo = 0;
        for (std::size_t i = 0; i < fine; ++i)
            if (diRiga[i] >= 0) {
                primo = std::min(primo, i);
                ultimo = i;
            }
        const auto colonna = [&](const cRiga& r) { return std::abs(r.x0 - righe[primo].x0) < 3; };
        for (std::size_t i = primo + 1; i < fine && i <= ultimo + 1; ++i) {
            const cRiga& r = righe[i];
            if (diRiga[i] >= 0 || !colonna(r) || r.nPagina != righe[primo].nPagina ||
                R::SempreA(Normale(r.sTesto)) || Normale(r.sTesto).empty())
                continue;
            const double h = std::max(1.0, r.y1 - r.y0);
            const bool bSopra = diRiga[i - 1] >= 0 && r.dSpazioSopra < 1.2 * h;
            const bool bSotto = i + 1 < fine && diRiga[i + 1] >= 0 && righe[i + 1].dSpazioSopra < 1.2 * h;
            if (!bSopra && !bSotto)
                continue;
            const bool bAlPrecedente = bSopra && (!bSotto || r.dSpazioSopra <= righe[i + 1].dSpazioSopra);
            std::string& titolo = m_titoliIntervalli[static_cast<std::size_t>(diRiga[bAlPrecedente ? i - 1 : i + 1])];
            titolo = bAlPrecedente ? titolo + " " + r.sTesto : r.sTesto + " " + titolo;
            diTabella[i] = true;
        }
        // its header row ("Materie", "Numerazione quesiti") right above
        if (primo > 0) {
            const std::string n = Normale(righe[primo - 1].sTesto);
            for (std::string_view w : {"materi", "argoment", "numerazione", "quesiti", "domande"})
                if (n.find(w) != std::string::npos)
                    diTabella[primo - 1] = true;
        }
    }
    {
        const std::string nt = Normale(tutto);
        m_bSegnoNonVisto = false;
        for (const char* k : {"sottolineat", "colorat", "in colore", "di colore", "in verde", "in rosso", "in blu",
                              "in azzurro", "in giallo"})
            m_bSegnoNonVisto = m_bSegnoNonVisto || nt.find(k) != std::string::npos;
    }
    if (R::SempreA(Normale(tutto)))
        m_bSempreA = true;
    // ranges in running text, when no line held one of its own
    bool bNelTesto = false;
    if (m_intervalli.size() < 2) {
        const auto nel = R::IntervalliNelTesto(tutto);
        if (nel.size() >= 2) {
            bNelTesto = true;
            m_intervalli.clear();
            m_titoliIntervalli.clear();
            for (const auto& iv : nel) {
                m_intervalli.push_back({iv.nDa, iv.nA, -1});
                m_titoliIntervalli.push_back(iv.sTitolo);
            }
        }
    }
    int d = 0, m = 0;
    if (R::Esame(Normale(tutto), d, m)) {
        m_r.nEsame = d;
        m_r.nMinuti = m;
    }
    // Ranges count only as a set: two or more, not overlapping.
    bool bValidi = m_intervalli.size() >= 2;
    for (std::size_t i = 0; bValidi && i < m_intervalli.size(); ++i)
        for (std::size_t j = i + 1; j < m_intervalli.size(); ++j)
            if (!(m_intervalli[i].nA < m_intervalli[j].nDa || m_intervalli[j].nA < m_intervalli[i].nDa))
                bValidi = false;
    if (!bValidi) {
        m_intervalli.clear();
    } else {
        for (std::size_t i = 0; i < m_intervalli.size(); ++i)
            m_intervalli[i].nArgomento = Argomento(m_titoliIntervalli[i]);
    }
    // What the opening text says that was used is placed; the rest is
    // reported. A line of running text that carries an end of a range
    // (split over lines: "... dal n. 1" / "al n. 24; ...") was used.
    std::set<int> estremi;
    if (bNelTesto && bValidi)
        for (const auto& iv : m_intervalli) {
            estremi.insert(iv.nDa);
            estremi.insert(iv.nA);
        }
    for (std::size_t i = 0; i < fine; ++i) {
        const cRiga& r = righe[i];
        if (diRiga[i] >= 0 || (bValidi && diTabella[i]) || R::SempreA(Normale(r.sTesto)) ||
            !R::IntervalliNelTesto(r.sTesto).empty())
            continue;
        const auto numeri = Numeri(r.sTesto);
        if (std::any_of(numeri.begin(), numeri.end(), [&](int n) { return estremi.count(n) > 0; }))
            continue;
        NonCollocato(r, "testo iniziale");
    }
}

// A topic heading at line `i`: stated as one, or in capitals (or bold) with
// room above it and a question (or a table) right after it.
bool cParser::Titolo(const std::vector<cRiga>& righe, std::size_t i, const cBozza* corrente, bool bTabella) {
    const cRiga& r = righe[i];
    if (R::TitoloEsplicito(r.sTesto))
        return true;
    int n = 0;
    std::string resto;
    char c = 0;
    if (R::InizioDomanda(r.sTesto, n, resto) || R::EtichettaRisposta(r.sTesto, c, resto))
        return false;
    const bool bForma = Maiuscolo(r.sTesto) || r.bGrassetto || r.bMaiuscoletto;
    if (!bForma || Normale(r.sTesto).empty())
        return false;
    // a bold line that starts in lower case at the top of a column or page
    // goes on with the bold text before it (the last line of a right answer
    // in bold); elsewhere, with space above, it is a heading whose capitals
    // the text does not hold (small capitals a browser draws from lower case)
    if (!Maiuscolo(r.sTesto) && IniziaMinuscola(r.sTesto)) {
        const bool bSeguito = i > 0 && !righe[i - 1].parole.empty() && righe[i - 1].parole.back().bGrassetto &&
                              (righe[i - 1].nPagina != r.nPagina || righe[i - 1].nColonna != r.nColonna);
        if (bSeguito || !(r.bGrassetto || r.bMaiuscoletto))
            return false;
    }
    if (corrente && corrente->risposte.size() < 2 && !bTabella)
        return false;
    const double h = r.y1 - r.y0;
    if (r.dSpazioSopra < 0.6 * h)
        return false;
    // what follows: a question, a table heading, or another heading line
    for (std::size_t k = i + 1; k < righe.size() && k <= i + 3; ++k) {
        const cRiga& s = righe[k];
        if (R::InizioDomanda(s.sTesto, n, resto, bTabella))
            return true;
        const std::string ns = Normale(s.sTesto);
        if (bTabella && (ns.find("quesito") != std::string::npos || ns.find("domanda") != std::string::npos))
            return true;
        if (!(Maiuscolo(s.sTesto) || s.bGrassetto || s.bMaiuscoletto || R::TitoloEsplicito(s.sTesto)))
            return false;
    }
    return false;
}

// The line after heading `i` is the heading's second line when a heading
// too long for its column wraps ("MATERIA: DIRITTO AMMINI-" / "STRATIVO"):
// right under it in its column, in the same type (capitals, or bold), and
// nothing a question, an answer or a heading of its own would be.
bool cParser::SeguitoTitolo(const std::vector<cRiga>& righe, std::size_t i) {
    if (i + 1 >= righe.size())
        return false;
    const cRiga& t = righe[i];
    const cRiga& r = righe[i + 1];
    if (r.nPagina != t.nPagina || r.nColonna != t.nColonna || r.dSpazioSopra > 0.5 * (r.y1 - r.y0))
        return false;
    const bool bMaiuscolo = Maiuscolo(t.sTesto) || R::TitoloEsplicito(t.sTesto);
    if (!((bMaiuscolo && Maiuscolo(r.sTesto)) || (t.bGrassetto && r.bGrassetto && !IniziaMinuscola(r.sTesto)) ||
          (t.bMaiuscoletto && r.bMaiuscoletto)))
        return false;
    int n = 0;
    char c = 0;
    std::string resto;
    const std::string nr = Normale(r.sTesto);
    return !R::InizioDomanda(r.sTesto, n, resto) && !R::EtichettaRisposta(r.sTesto, c, resto) &&
           !R::TitoloEsplicito(r.sTesto) && !R::Difficolta(nr) && !R::IntestazioneChiave(nr) && !R::SempreA(nr);
}

void cParser::Flusso(const std::vector<cRiga>& righe, std::size_t da) {
    std::optional<cBozza> b;
    int campo = 0; // 0 the question's text, k the k-th answer, -1 after its stated right answer
    int nUltimo = 0;
    int nDifficoltaSospesa = 0;
    bool bChiave = false;
    std::string sChiaveSospesa; // a key's pair cut at the end of a line
    std::string sEtichettaA;    // the label that opened the first answer, as printed
    const auto completa = [&]() { return b && b->risposte.size() >= 2; };

    for (std::size_t i = da; i < righe.size(); ++i) {
        const cRiga& r = righe[i];
        const std::string n = Normale(r.sTesto);
        std::vector<std::pair<int, int>> coppie;
        if (bChiave) {
            if (R::CoppieACapo(r.sTesto, sChiaveSospesa, coppie)) {
                for (auto [num, l] : coppie)
                    VoceChiave(num, l, r);
                continue;
            }
            bool bIntestazione = !n.empty();
            for (auto w : Parole(n))
                if (!(w == "n" || w == "nr" || w == "num" || w == "numero" || w == "domanda" || w == "quesito" ||
                      w == "risposta" || w == "risposte" || w == "esatta" || w == "corretta" || w == "lettera"))
                    bIntestazione = false;
            if (bIntestazione)
                continue;
            int num = 0;
            std::string resto;
            if (!(R::InizioDomanda(r.sTesto, num, resto) && num > nUltimo) && !Titolo(righe, i, nullptr, false) &&
                !R::TitoloEsplicito(r.sTesto)) {
                NonCollocato(r, "nella chiave delle risposte");
                continue;
            }
            bChiave = false;
        }
        // "Risposta esatta: B" after the answers gives this question's; a
        // heading with no letter starts a key.
        if (int nDetta = 0; completa() && R::RispostaIndicata(n, nDetta) &&
                            nDetta <= static_cast<int>(b->risposte.size())) {
            b->nEsattaDetta = nDetta;
            campo = -1; // nothing runs on into the answers after it
            continue;
        }
        if ((!b || completa()) && R::IntestazioneChiave(n)) {
            Chiudi(b);
            bChiave = true;
            continue;
        }
        if (completa() && R::CoppieACapo(r.sTesto, sChiaveSospesa, coppie)) {
            Chiudi(b);
            for (auto [num, l] : coppie)
                VoceChiave(num, l, r);
            bChiave = true;
            continue;
        }
        if (R::SempreA(n)) {
            m_bSempreA = true;
            continue;
        }
        int num = 0;
        std::string resto;
        if (R::InizioDomanda(r.sTesto, num, resto)) {
            bool bAccetta = !b;
            if (b && completa()) {
                const bool bAllineata = r.nColonna == b->nColonna && std::abs(r.x0 - b->x0) <= 4;
                bAccetta = num == nUltimo + 1 || (num > nUltimo && (bAllineata || num - nUltimo <= 20)) ||
                           (m_bDopoTitolo && bAllineata);
            }
            if (bAccetta) {
                Chiudi(b);
                b.emplace();
                b->nNumero = num;
                b->nArgomento = m_nArgomento;
                b->sDove = DoveRiga(r);
                b->nPagina = r.nPagina;
                b->nColonna = r.nColonna;
                b->x0 = r.x0;
                // a difficulty set apart at the end of the number's line
                if (r.parole.size() >= 2) {
                    const auto& u = r.parole.back();
                    const auto& p = r.parole[r.parole.size() - 2];
                    const int d = R::Difficolta(Normale(u.sTesto));
                    if (d && u.x0 - p.x1 > 2.0 * (u.y1 - u.y0)) {
                        b->nDifficolta = d;
                        resto = Taglia(resto.substr(0, resto.rfind(' ') == std::string::npos ? 0 : resto.rfind(' ')));
                    }
                }
                if (nDifficoltaSospesa && !b->nDifficolta)
                    b->nDifficolta = nDifficoltaSospesa;
                nDifficoltaSospesa = 0;
                b->sTesto = resto;
                if (r.nRifiutato)
                    b->sRifiuto = HexU(r.nRifiutato) + " a " + DoveRiga(r);
                campo = 0;
                nUltimo = num;
                m_bDopoTitolo = false;
                continue;
            }
        }
        char lettera = 0;
        const bool bEtichetta = b && R::EtichettaRisposta(r.sTesto, lettera, resto);
        if (bEtichetta && lettera == 'A' && b->risposte.size() == 1 && campo == 1) {
            // a second "a)" before any "b)": the first began a line of the
            // question's text ("... del comma 1," / "a) del decreto ...")
            Accoda(b->sTesto, sEtichettaA);
            Accoda(b->sTesto, b->risposte[0]);
            b->risposte.clear();
            b->grassetto.clear();
            b->totale.clear();
        }
        if (bEtichetta && lettera == 'A' + static_cast<int>(b->risposte.size()) &&
            b->risposte.size() < kMaxRisposte) {
            if (lettera == 'A')
                sEtichettaA = Taglia(r.sTesto.substr(0, r.sTesto.size() - std::min(r.sTesto.size(), resto.size())));
            b->risposte.push_back(resto);
            b->grassetto.push_back(0);
            b->totale.push_back(0);
            campo = static_cast<int>(b->risposte.size());
            // type of the answer's own words, the label aside
            for (std::size_t k = 0; k < r.parole.size(); ++k) {
                if (k == 0 && r.parole[k].sTesto.size() <= 3)
                    continue;
                const int len = static_cast<int>(r.parole[k].sTesto.size());
                b->totale.back() += len;
                if (r.parole[k].bGrassetto)
                    b->grassetto.back() += len;
            }
            if (r.nRifiutato && b->sRifiuto.empty())
                b->sRifiuto = HexU(r.nRifiutato) + " a " + DoveRiga(r);
            continue;
        }
        if (const int d = R::Difficolta(n)) {
            if (b && !b->nDifficolta && !b->sTesto.empty())
                b->nDifficolta = d;
            else
                nDifficoltaSospesa = d;
            continue;
        }
        if (Titolo(righe, i, b ? &*b : nullptr, false)) {
            Chiudi(b);
            m_bTitoli = true;
            std::string sTitolo = r.sTesto;
            for (; SeguitoTitolo(righe, i); ++i) {
                // a heading's word cut at its line's end is one word
                const std::string& s = righe[i + 1].sTesto;
                if (Sillaba(sTitolo, s))
                    sTitolo.pop_back();
                else
                    sTitolo += ' ';
                sTitolo += s;
            }
            m_nArgomento = Argomento(R::TitoloPulito(sTitolo));
            m_bDopoTitolo = true;
            continue;
        }
        if (!b) {
            NonCollocato(r);
            continue;
        }
        // after "Risposta esatta: B" (a comment, a source): not the answer's
        if (campo < 0) {
            NonCollocato(r);
            continue;
        }
        // a line that runs on
        if (campo == 0) {
            Accoda(b->sTesto, r.sTesto);
        } else {
            Accoda(b->risposte[static_cast<std::size_t>(campo - 1)], r.sTesto);
            for (const auto& w : r.parole) {
                const int len = static_cast<int>(w.sTesto.size());
                b->totale.back() += len;
                if (w.bGrassetto)
                    b->grassetto.back() += len;
            }
        }
        if (r.nRifiutato && b->sRifiuto.empty())
            b->sRifiuto = HexU(r.nRifiutato) + " a " + DoveRiga(r);
    }
    Chiudi(b);
}

namespace {

// Risposte: all the answers in one cell, each after its label.
enum class eColonna { Nessuna, Numero, Quesito, Esatta, Risposta, Risposte, Difficolta, Materia };

eColonna TipoColonna(const std::string& sNormale) {
    const auto p = Parole(sNormale);
    if (p.empty())
        return eColonna::Nessuna;
    const auto ha = [&](std::initializer_list<std::string_view> l) {
        for (auto w : p)
            for (auto k : l)
                if (w == k)
                    return true;
        return false;
    };
    if (p.size() <= 3 && (p[0] == "n" || p[0] == "nr" || p[0] == "num" || p[0] == "numero" || p[0] == "id" ||
                          p[0] == "progressivo" || p[0] == "cod" || p[0] == "codice"))
        return eColonna::Numero;
    if (ha({"difficolta", "livello", "grado"}))
        return eColonna::Difficolta;
    if (ha({"materia", "argomento", "area", "disciplina"}))
        return eColonna::Materia;
    if (ha({"esatta", "corretta", "giusta", "esatte", "corrette"}))
        return eColonna::Esatta;
    if (ha({"quesito", "domanda", "quesiti", "domande", "testo"}))
        return eColonna::Quesito;
    if (p.size() == 1 && (p[0] == "risposte" || p[0] == "alternative" || p[0] == "opzioni"))
        return eColonna::Risposte;
    if (ha({"risposta", "risposte", "alternativa", "opzione", "errata"}) ||
        (p.size() == 1 && p[0].size() == 1 && p[0][0] >= 'a' && p[0][0] <= 'e'))
        return eColonna::Risposta;
    return eColonna::Nessuna;
}

struct cColonna {
    double x0 = 0, x1 = 0;
    double dBordo = 0; // where its cells start: a word at or past it belongs here
    std::string sTesto;
    eColonna tipo = eColonna::Nessuna;
    std::size_t nLinea = 0; // the header line it starts on
};

// A line of words a table's header is made of: titles, their letters and
// numbers ("A", "B", "1"), the short words between.
bool ParoleDiTesta(const std::string& sTesto) {
    const std::string ns = Normale(sTesto);
    for (auto w : Parole(ns))
        if (!(TipoColonna(std::string(w)) != eColonna::Nessuna || w.size() == 1 || w == "di" || w == "del" ||
              w == "della" || w == "n" || (w.size() <= 2 && Cifra(w[0]))))
            return false;
    return true;
}

// The header cells of a table at line `i` (and the lines of a wrapped
// header right below it); empty when the line is no table header.
std::vector<cColonna> Intestazione(const std::vector<cRiga>& righe, std::size_t i, std::size_t& nRighe) {
    std::vector<cColonna> celle;
    std::size_t nLinea = 0;
    const auto aggiungi = [&](const cRiga& r, bool bNuove) {
        // a word's height, not the line's: titles centred over one and two
        // lines make one line as tall as two
        double h = 1e9;
        for (const auto& w : r.parole)
            h = std::min(h, w.y1 - w.y0);
        h = std::max(1.0, h);
        // the line's blank: its narrowest gap between words
        double dBlank = 1e9;
        for (std::size_t k = 1; k < r.parole.size(); ++k)
            dBlank = std::min(dBlank, std::max(0.0, r.parole[k].x0 - r.parole[k - 1].x1));
        std::size_t inizio = 0;
        for (std::size_t k = 1; k <= r.parole.size(); ++k) {
            // titles of narrow columns, centred, stand less than a word
            // apart; the words of one title a blank apart. A narrow column
            // packed against the next (a right-aligned "N." and its cell
            // padding) leaves less than a word, but well over a blank.
            // So does a lone "N." before a title, where the line shows
            // no other blank to compare with.
            const double dVuoto = k < r.parole.size() ? r.parole[k].x0 - r.parole[k - 1].x1 : 0;
            const bool bNumero = k == inizio + 1 && dVuoto >= 0.45 * h &&
                                 TipoColonna(Normale(r.parole[inizio].sTesto)) == eColonna::Numero;
            if (k < r.parole.size() && dVuoto < 0.7 * h && (dVuoto < 0.35 * h || dVuoto < 2 * dBlank) && !bNumero)
                continue;
            cColonna c;
            c.x0 = r.parole[inizio].x0;
            c.x1 = r.parole[k - 1].x1;
            c.sTesto = UnisciParole(r.parole, inizio, k);
            inizio = k;
            auto e = std::find_if(celle.begin(), celle.end(),
                                  [&](const cColonna& x) { return c.x0 < x.x1 + 2 && c.x1 > x.x0 - 2; });
            if (e != celle.end()) {
                // a title a narrow column cut without a hyphen ("Esatt" /
                // "a") is one word again when only so it names a column
                const bool bSpezzato = TipoColonna(Normale(e->sTesto + " " + c.sTesto)) == eColonna::Nessuna &&
                                       TipoColonna(Normale(e->sTesto + c.sTesto)) != eColonna::Nessuna;
                e->sTesto += (bSpezzato ? "" : " ") + c.sTesto;
                e->x0 = std::min(e->x0, c.x0);
                e->x1 = std::max(e->x1, c.x1);
            } else if (bNuove) {
                c.nLinea = nLinea;
                celle.push_back(c);
            } else {
                return false;
            }
        }
        return true;
    };
    const cRiga& r = righe[i];
    if (r.parole.empty())
        return {};
    aggiungi(r, true);
    nRighe = 1;
    nLinea = 1;
    for (std::size_t k = i + 1; k < righe.size() && k <= i + 3; ++k) {
        const cRiga& s = righe[k];
        if (s.nPagina != r.nPagina || s.y0 - righe[k - 1].y1 > 0.8 * (s.y1 - s.y0))
            break;
        int n = 0;
        std::string resto;
        if (R::InizioDomanda(s.sTesto, n, resto, true))
            break;
        // only header words run on: a row's first line right below a
        // header is data
        if (!ParoleDiTesta(s.sTesto))
            break;
        std::vector<cColonna> prova = celle;
        if (!aggiungi(s, true)) {
            celle = prova;
            break;
        }
        ++nRighe;
        ++nLinea;
    }
    // a title over a group of columns ("Risposte" over "A", "B", "C", "D"),
    // centred over their span, stands between titles of a lower line and
    // over none of them: it names no column of its own
    const auto gruppo = [&](const cColonna& c) {
        bool bSinistra = false, bDestra = false;
        for (const auto& s : celle)
            if (s.nLinea > c.nLinea) {
                bSinistra = bSinistra || s.x1 <= c.x0;
                bDestra = bDestra || s.x0 >= c.x1;
            }
        return bSinistra && bDestra;
    };
    std::vector<cColonna> colonne;
    for (const auto& c : celle)
        if (!gruppo(c))
            colonne.push_back(c);
    celle = std::move(colonne);
    std::sort(celle.begin(), celle.end(), [](const cColonna& a, const cColonna& b) { return a.x0 < b.x0; });
    int nNumero = 0, nQuesito = 0, nRisposte = 0, nEsatta = 0, nTutte = 0;
    for (auto& c : celle) {
        c.tipo = TipoColonna(Normale(c.sTesto));
        nNumero += c.tipo == eColonna::Numero;
        nQuesito += c.tipo == eColonna::Quesito;
        nRisposte += c.tipo == eColonna::Risposta;
        nEsatta += c.tipo == eColonna::Esatta;
        nTutte += c.tipo == eColonna::Risposte;
    }
    if (nNumero != 1 || nQuesito != 1 || nEsatta > 1 || nTutte > 1 ||
        (nTutte ? nRisposte > 0 : nRisposte + nEsatta < 2))
        return {};
    return celle;
}

// The left edge of each column from the rows below the header: a header
// may be centred over its column, so its own start says little. A cell's
// text starts each of its lines at the column's edge, after a gap; the
// edge of column k lies between the end of header k-1 and the start of
// header k, and is where most such starts fall. Where no start follows a
// wide gap there (a column of one-line cells packed against the one
// before), starts after any gap wider than a word's blank are taken, and
// then words set apart by any gap from a number before them (a sheet
// aligns numbers right, against the next cell). The header repeated on
// later pages is no row: its centred titles would win.
void Bordi(std::vector<cColonna>& colonne, const std::vector<cRiga>& righe, std::size_t da, std::size_t nTesta) {
    std::set<std::string> testa;
    for (std::size_t i = da - std::min(da, nTesta); i < da; ++i)
        testa.insert(righe[i].sTesto);
    // starts by how far they stand from the word before: after a wide gap,
    // a narrower one, or any gap after a number; `bCifre`: the word is one
    struct cInizio {
        double x;
        int nLivello;
        bool bCifre;
    };
    std::vector<cInizio> inizi;
    const auto soloCifre = [](const std::string& t) {
        return !t.empty() && t.size() <= 6 &&
               std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    };
    for (std::size_t i = da; i < righe.size() && i < da + 300; ++i) {
        const cRiga& r = righe[i];
        if (testa.count(r.sTesto))
            continue;
        for (std::size_t k = 0; k < r.parole.size(); ++k) {
            const double h = std::max(1.0, r.parole[k].y1 - r.parole[k].y0);
            const double vuoto = k == 0 ? 1e9 : r.parole[k].x0 - r.parole[k - 1].x1;
            const bool bCifre = soloCifre(r.parole[k].sTesto);
            if (vuoto > 1.2 * h)
                inizi.push_back({r.parole[k].x0, 0, bCifre});
            else if (vuoto > 0.35 * h)
                inizi.push_back({r.parole[k].x0, 1, bCifre});
            else if (vuoto > 0.05 * h && soloCifre(r.parole[k - 1].sTesto))
                inizi.push_back({r.parole[k].x0, 2, bCifre}); // a number aligned right, against the next cell
        }
    }
    // the most frequent start (within 2 points) of a level inside [a, b], or -1
    const auto moda = [&inizi](int nLivello, bool bConCifre, double a, double b) {
        int nMeglio = 0;
        double dMeglio = -1;
        for (const auto& p : inizi) {
            if (p.nLivello != nLivello || (p.bCifre && !bConCifre) || p.x < a || p.x > b)
                continue;
            int n = 0;
            for (const auto& q : inizi)
                n += q.nLivello == nLivello && (bConCifre || !q.bCifre) && std::abs(p.x - q.x) <= 2;
            if (n > nMeglio) {
                nMeglio = n;
                dMeglio = p.x;
            }
        }
        return dMeglio;
    };
    // starts after a blank (wide or narrow) within 2 points of x
    const auto conta = [&inizi](double x, bool bConCifre) {
        return std::count_if(inizi.begin(), inizi.end(), [&](const cInizio& p) {
            return p.nLivello < 2 && (bConCifre || !p.bCifre) && std::abs(x - p.x) <= 2;
        });
    };
    for (std::size_t c = 0; c < colonne.size(); ++c) {
        colonne[c].dBordo = colonne[c].x0 - 4;
        if (c == 0)
            continue;
        const double a = colonne[c - 1].x1, b = colonne[c].x0 + 1;
        // right after the number column, numbers start no cell: longer
        // numbers aligned right start past its centred title
        const bool bConCifre = colonne[c - 1].tipo != eColonna::Numero;
        double x = -1;
        for (int nLivello = 0; nLivello < 3 && x < 0; ++nLivello)
            x = moda(nLivello, bConCifre, a, b);
        // Narrow justified cells can set the words of a line wider apart
        // than two columns are, so a wide gap's start may fall anywhere in
        // a cell. A title set at its column's edge shares its start with
        // the column's lines: more lines starting there than at the widest
        // gaps' start make it the edge.
        const double t = colonne[c].x0;
        if (x >= 0 && std::abs(t - x) > 2 && conta(t, bConCifre) > conta(x, bConCifre))
            x = t;
        if (x >= 0)
            colonne[c].dBordo = x - 2;
    }
}

} // namespace

void cParser::Tabella(const std::vector<cRiga>& righe, std::size_t da) {
    std::vector<cColonna> colonne;
    std::string sImprontaTesta;
    struct cCella {
        std::string sTesto;
        int nGrassetto = 0, nTotale = 0;
        bool bUnaParola = false; // its last line held one word
        std::vector<cCella> parti; // a cell of all the answers: one per label
        bool bSenzaEtichetta = false; // text before the first label
    };
    // Words a cell shows whole: every one but the last of a cell's line.
    std::set<std::string> paroleIntere;
    const std::size_t nPrimaBozza = m_bozze.size();
    std::string sChiaveSospesa; // a key's pair cut at the end of a line
    std::optional<cBozza> b;
    std::vector<cCella> celle;
    int nUltimo = 0;
    bool bChiave = false;

    // A word belongs to the column whose edge it starts at or after.
    const auto colonnaDi = [&](const cParola& w) {
        std::size_t c = 0;
        for (std::size_t q = 0; q < colonne.size(); ++q)
            if (w.x0 >= colonne[q].dBordo)
                c = q;
        return c;
    };
    const auto colonnaNumero = [&] {
        std::size_t c = 0;
        for (std::size_t k = 0; k < colonne.size(); ++k)
            if (colonne[k].tipo == eColonna::Numero)
                c = k;
        return c;
    };
    // The number printed in a line's number cell, or 0.
    const auto numero = [&](const cRiga& r, double* pMezzo = nullptr) {
        std::vector<cParola> parole;
        const std::size_t cNumero = colonnaNumero();
        for (const auto& w : r.parole)
            if (colonnaDi(w) == cNumero)
                parole.push_back(w);
        int num = 0;
        std::string resto;
        if (parole.empty() || !R::InizioDomanda(UnisciParole(parole), num, resto, true) || !resto.empty())
            return 0;
        if (pMezzo)
            *pMezzo = (parole.front().y0 + parole.front().y1) / 2;
        return num;
    };
    // Rows whose cells are centred vertically: a row's text starts above
    // its number. Seen when the first row of the table has lines before its
    // number. Then a row starts where the highest of its cells does: each
    // cell is found beside the number and followed upwards while its lines
    // stand one line pitch apart (the lines of one cell), which the blank
    // and rule between two rows break. Lines above a page's first row end a
    // row begun on the page before. `partenze`: the line where each row
    // starts, with its number; `coperte`: the lines so placed.
    bool bCentrate = false, bPrimaRiga = true;
    std::map<std::size_t, int> partenze;
    std::set<std::size_t> coperte;
    const auto misura = [&](const std::vector<cRiga>& tutte, std::size_t inizio) {
        std::size_t fine = inizio;
        while (fine < tutte.size() && tutte[fine].nPagina == tutte[inizio].nPagina) {
            std::size_t n = 0;
            if (fine > inizio && !Intestazione(tutte, fine, n).empty())
                break;
            ++fine;
        }
        if (bPrimaRiga && inizio < fine) {
            // the table's first row: lines before its number say centred,
            // and so does a number half a line below the first line of the
            // cells beside it (a row of two lines centres it between them)
            bPrimaRiga = false;
            for (std::size_t k = inizio; k < fine && k < inizio + 40; ++k) {
                double dMezzo = 0;
                if (numero(tutte[k], &dMezzo)) {
                    bCentrate = k > inizio && !Titolo(tutte, inizio, nullptr, true);
                    const std::size_t cNumero = colonnaNumero();
                    for (const auto& w : tutte[k].parole)
                        if (colonnaDi(w) != cNumero && dMezzo - (w.y0 + w.y1) / 2 > 0.3 * (w.y1 - w.y0))
                            bCentrate = true;
                    break;
                }
            }
        }
        if (!bCentrate)
            return;
        // each column's lines: line index, top, bottom of its words there
        struct cPezzo {
            std::size_t j;
            double y0, y1;
        };
        std::vector<std::vector<cPezzo>> perColonna(colonne.size());
        for (std::size_t j = inizio; j < fine; ++j) {
            std::map<std::size_t, cPezzo> qui;
            for (const auto& w : tutte[j].parole) {
                auto [it, nuovo] = qui.try_emplace(colonnaDi(w), cPezzo{j, w.y0, w.y1});
                if (!nuovo) {
                    it->second.y0 = std::min(it->second.y0, w.y0);
                    it->second.y1 = std::max(it->second.y1, w.y1);
                }
            }
            for (const auto& [c, pz] : qui)
                perColonna[c].push_back(pz);
        }
        // the line pitch: the commonest step between lines of one column
        std::map<long, int> passi;
        for (const auto& col : perColonna)
            for (std::size_t k = 1; k < col.size(); ++k) {
                const double h = std::max(1.0, col[k].y1 - col[k].y0);
                const double d = col[k].y0 - col[k - 1].y0;
                if (d > 0.5 * h && d < 2 * h)
                    ++passi[std::lround(d * 10)];
            }
        if (passi.empty())
            return;
        const double dPasso =
            static_cast<double>(std::max_element(passi.begin(), passi.end(), [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                })->first) / 10;
        std::size_t kPrecedente = inizio; // the number line of the row before
        bool bPrimo = true;
        for (std::size_t k = inizio; k < fine; ++k) {
            double dMezzo = 0;
            const int num = numero(tutte[k], &dMezzo);
            if (!num)
                continue;
            std::size_t da = k;
            for (const auto& col : perColonna) {
                // the cell beside the number, then up its lines
                std::size_t migliore = col.size();
                double dMeglio = 1e18;
                for (std::size_t q = 0; q < col.size(); ++q) {
                    const double d = dMezzo < col[q].y0 ? col[q].y0 - dMezzo
                                     : dMezzo > col[q].y1 ? dMezzo - col[q].y1 : 0;
                    if (d < dMeglio) {
                        dMeglio = d;
                        migliore = q;
                    }
                }
                if (migliore == col.size() || dMeglio > dPasso)
                    continue;
                std::size_t q = migliore;
                while (q > 0 && (bPrimo || col[q - 1].j > kPrecedente) &&
                       std::abs(col[q].y0 - col[q - 1].y0 - dPasso) <= 0.3)
                    --q;
                da = std::min(da, col[q].j);
            }
            if (!bPrimo)
                da = std::max(da, kPrecedente + 1);
            partenze[da] = num;
            if (bPrimo)
                for (std::size_t j = da; j < fine; ++j)
                    coperte.insert(j);
            bPrimo = false;
            kPrecedente = k;
        }
    };

    const auto chiudi = [&]() {
        if (!b)
            return;
        std::vector<std::string> risposte;
        std::vector<int> gr, tot;
        int nEsatta = 0;
        const cCella* esatta = nullptr; // a column of the right answer's text
        std::string sEsatta;
        for (std::size_t c = 0; c < colonne.size(); ++c) {
            auto& cella = celle[c];
            const std::string t = Taglia(cella.sTesto);
            switch (colonne[c].tipo) {
            case eColonna::Quesito:
                b->sTesto = t;
                break;
            case eColonna::Difficolta:
                b->nDifficolta = R::Difficolta(Normale(t));
                break;
            case eColonna::Materia:
                if (!Normale(t).empty())
                    b->nArgomento = Argomento(R::TitoloPulito(t));
                break;
            case eColonna::Esatta: {
                const std::string n = Normale(t);
                if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'e') {
                    b->nEsattaTabella = -(n[0] - 'a' + 1); // a letter: resolved below
                } else if (!t.empty()) {
                    esatta = &cella;
                    sEsatta = t;
                }
                break;
            }
            case eColonna::Risposta:
                if (!t.empty()) {
                    risposte.push_back(t);
                    gr.push_back(cella.nGrassetto);
                    tot.push_back(cella.nTotale);
                }
                break;
            case eColonna::Risposte:
                b->bSenzaEtichette = b->bSenzaEtichette || cella.bSenzaEtichetta;
                for (const auto& p : cella.parti) {
                    risposte.push_back(Taglia(p.sTesto));
                    gr.push_back(p.nGrassetto);
                    tot.push_back(p.nTotale);
                }
                break;
            default:
                break;
            }
        }
        if (esatta) {
            // the right answer's text beside all the answers is one of
            // them; beside the wrong ones only, it is the first
            const std::string ne = Normale(sEsatta);
            for (std::size_t k = 0; k < risposte.size() && !nEsatta; ++k)
                if (Normale(risposte[k]) == ne)
                    nEsatta = static_cast<int>(k) + 1;
            if (!nEsatta) {
                risposte.insert(risposte.begin(), sEsatta);
                gr.insert(gr.begin(), esatta->nGrassetto);
                tot.insert(tot.begin(), esatta->nTotale);
                nEsatta = 1;
            }
        }
        if (b->nEsattaTabella < 0)
            nEsatta = -b->nEsattaTabella;
        b->nEsattaTabella = nEsatta;
        b->risposte = std::move(risposte);
        b->grassetto = std::move(gr);
        b->totale = std::move(tot);
        Chiudi(b);
    };

    for (std::size_t i = da; i < righe.size(); ++i) {
        const cRiga& r = righe[i];
        const std::string n = Normale(r.sTesto);
        std::size_t nTesta = 0;
        auto testa = Intestazione(righe, i, nTesta);
        // a page that does not repeat the header: its rows are centred as
        // the first page's were, and its first row's upper lines are its own
        if (testa.empty() && bCentrate && i > da && r.nPagina != righe[i - 1].nPagina)
            misura(righe, i);
        if (!testa.empty()) {
            // a header again on each page: a row may run on below it; a
            // table of other columns closes the row
            bool bUguale = testa.size() == colonne.size();
            for (std::size_t k = 0; bUguale && k < testa.size(); ++k)
                bUguale = testa[k].tipo == colonne[k].tipo;
            if (!bUguale)
                chiudi();
            colonne = std::move(testa);
            Bordi(colonne, righe, i + nTesta, nTesta);
            misura(righe, i + nTesta);
            i += nTesta - 1;
            bChiave = false;
            continue;
        }
        std::vector<std::pair<int, int>> coppie;
        if (bChiave) {
            if (R::CoppieACapo(r.sTesto, sChiaveSospesa, coppie)) {
                for (auto [num, l] : coppie)
                    VoceChiave(num, l, r);
            } else if (!R::IntestazioneChiave(n)) {
                NonCollocato(r, "nella chiave delle risposte");
            }
            continue;
        }
        if (R::IntestazioneChiave(n)) {
            chiudi();
            bChiave = true;
            continue;
        }
        if (R::SempreA(n)) {
            m_bSempreA = true;
            continue;
        }
        if (colonne.empty()) {
            if (Titolo(righe, i, nullptr, true)) {
                m_bTitoli = true;
                m_nArgomento = Argomento(R::TitoloPulito(r.sTesto));
                m_bDopoTitolo = true;
            } else {
                NonCollocato(r);
            }
            continue;
        }
        // the words by column
        std::vector<std::vector<cParola>> perColonna(colonne.size());
        for (const auto& w : r.parole)
            perColonna[colonnaDi(w)].push_back(w);
        const std::size_t cNumero = colonnaNumero();
        int num = 0;
        std::string resto;
        const std::string sNumero = UnisciParole(perColonna[cNumero]);
        bool bInizio = !sNumero.empty() && R::InizioDomanda(sNumero, num, resto, true) && resto.empty();
        if (coperte.count(i)) {
            const auto p = partenze.find(i);
            bInizio = p != partenze.end();
            num = bInizio ? p->second : 0;
        }
        if (bInizio) {
            chiudi();
            b.emplace();
            b->nNumero = num;
            b->nArgomento = m_nArgomento;
            b->sDove = DoveRiga(r);
            b->nPagina = r.nPagina;
            celle.assign(colonne.size(), {});
            nUltimo = num;
            m_bDopoTitolo = false;
        } else if (Titolo(righe, i, nullptr, true)) {
            chiudi();
            m_bTitoli = true;
            m_nArgomento = Argomento(R::TitoloPulito(r.sTesto));
            m_bDopoTitolo = true;
            continue;
        } else if (const int d = R::Difficolta(n); d && !b) {
            continue;
        } else if (!b) {
            NonCollocato(r);
            continue;
        }
        for (std::size_t k = 0; k < colonne.size(); ++k) {
            if (k == cNumero || perColonna[k].empty())
                continue;
            char32_t rif = 0;
            std::string t = TestoBanco(UnisciParole(perColonna[k]), &rif);
            const bool bTesto = colonne[k].tipo == eColonna::Quesito || colonne[k].tipo == eColonna::Risposta ||
                                colonne[k].tipo == eColonna::Esatta || colonne[k].tipo == eColonna::Risposte;
            // all the answers in one cell: a line that opens with the next
            // label starts the next answer (text before the first label
            // starts one too, so that labels out of order leave too few
            // answers and the question is left out, never guessed)
            cCella* cella = &celle[k];
            if (colonne[k].tipo == eColonna::Risposte) {
                auto& parti = celle[k].parti;
                char l = 0;
                std::string resto;
                if (R::EtichettaRisposta(t, l, resto) && l == static_cast<char>('A' + parti.size())) {
                    parti.emplace_back();
                    t = resto;
                } else if (parti.empty()) {
                    parti.emplace_back();
                    celle[k].bSenzaEtichetta = true;
                }
                cella = &parti.back();
            }
            AccodaInCella(cella->sTesto, t, bTesto && cella->bUnaParola && IniziaMinuscola(t));
            cella->bUnaParola = perColonna[k].size() == 1;
            for (std::size_t q = 0; q + 1 < perColonna[k].size(); ++q)
                paroleIntere.insert(Normale(TestoBanco(perColonna[k][q].sTesto)));
            for (const auto& w : perColonna[k]) {
                cella->nTotale += static_cast<int>(w.sTesto.size());
                if (w.bGrassetto)
                    cella->nGrassetto += static_cast<int>(w.sTesto.size());
            }
            if (rif && b->sRifiuto.empty())
                b->sRifiuto = HexU(rif) + " a " + DoveRiga(r);
        }
    }
    chiudi();
    (void)nUltimo;
    for (std::size_t i = nPrimaBozza; i < m_bozze.size(); ++i) {
        m_bozze[i].sTesto = Ricomponi(m_bozze[i].sTesto, paroleIntere);
        for (std::string& r : m_bozze[i].risposte)
            r = Ricomponi(r, paroleIntere);
    }
}

void cParser::Componi() {
    Sillabe(m_bozze);
    // The right answer, question by question, by what the document shows.
    std::size_t nSegnate = 0, nGrassetto = 0;
    std::vector<std::vector<bool>> segni(m_bozze.size());
    for (std::size_t i = 0; i < m_bozze.size(); ++i) {
        auto& b = m_bozze[i];
        int nS = 0, nG = 0;
        for (std::size_t k = 0; k < b.risposte.size(); ++k) {
            segni[i].push_back(TogliSegno(b.risposte[k]));
            nS += segni[i].back();
            nG += b.totale[k] > 0 && b.grassetto[k] * 10 >= b.totale[k] * 8;
        }
        nSegnate += nS == 1;
        nGrassetto += nG == 1;
    }
    const bool bSegni = nSegnate * 5 >= m_bozze.size() && nSegnate > 0;
    const bool bGrassetto = m_bFont && nGrassetto * 5 >= m_bozze.size() && nGrassetto > 0;
    bool bUsataTabella = false, bUsataChiave = false, bUsataDetta = false;

    std::map<int, std::size_t> visti;
    std::map<int, int> perRisposte;
    for (const auto& b : m_bozze)
        if (b.risposte.size() >= 2)
            ++perRisposte[static_cast<int>(b.risposte.size())];
    int nr = 0, nrVolte = 0;
    for (auto [k, v] : perRisposte)
        if (v > nrVolte)
            nr = k, nrVolte = v;

    for (std::size_t i = 0; i < m_bozze.size(); ++i) {
        auto& b = m_bozze[i];
        const auto escludi = [&](const std::string& perche) { m_r.esclusi.push_back({b.sDove, "quesito " + std::to_string(b.nNumero) + ": " + perche}); };
        if (b.bSenzaEtichette) {
            // the header names one column of answers; without their labels
            // they cannot be told apart (columns under one title, say)
            escludi("risposte senza lettera sotto un solo titolo di colonna");
            continue;
        }
        if (b.risposte.size() < 2) {
            escludi(b.risposte.empty() ? "senza risposte" : "una sola risposta");
            continue;
        }
        if (static_cast<int>(b.risposte.size()) != nr) {
            escludi(std::to_string(b.risposte.size()) + " risposte invece di " + std::to_string(nr) +
                    " come il resto del banco");
            continue;
        }
        if (Normale(b.sTesto).empty() && b.sTesto.find('?') == std::string::npos) {
            escludi("senza testo della domanda");
            continue;
        }
        if (std::any_of(b.risposte.begin(), b.risposte.end(), [](const std::string& s) { return Taglia(s).empty(); })) {
            escludi("una risposta vuota");
            continue;
        }
        if (!b.sRifiuto.empty()) {
            escludi("carattere " + b.sRifiuto + " che il banco non pu\xC3\xB2 contenere");
            continue;
        }
        if (RisposteDentro(b.sTesto) ||
            std::any_of(b.risposte.begin(), b.risposte.end(), [](const std::string& t) { return RisposteDentro(t); })) {
            escludi("il testo contiene risposte di un quesito (righe lette fuori ordine)");
            continue;
        }
        int nEsatta = 0;
        if (b.nEsattaTabella) {
            nEsatta = b.nEsattaTabella;
            bUsataTabella = true;
        } else if (b.nEsattaDetta) {
            nEsatta = b.nEsattaDetta;
            bUsataDetta = true;
        } else if (m_bSempreA || m_opzioni.bSempreA) {
            nEsatta = 1;
        } else if (auto k = m_chiave.find(b.nNumero); k != m_chiave.end()) {
            nEsatta = k->second;
            bUsataChiave = true;
        } else if (bSegni) {
            const auto n = std::count(segni[i].begin(), segni[i].end(), true);
            if (n == 1)
                nEsatta = static_cast<int>(std::find(segni[i].begin(), segni[i].end(), true) - segni[i].begin()) + 1;
        } else if (bGrassetto) {
            int trovate = 0;
            for (std::size_t k = 0; k < b.risposte.size(); ++k)
                if (b.totale[k] > 0 && b.grassetto[k] * 10 >= b.totale[k] * 8) {
                    ++trovate;
                    nEsatta = static_cast<int>(k) + 1;
                }
            if (trovate != 1)
                nEsatta = 0;
        }
        if (nEsatta < 1 || nEsatta > static_cast<int>(b.risposte.size())) {
            ++m_r.nSenzaEsatta;
            escludi("la risposta esatta non si pu\xC3\xB2 determinare");
            continue;
        }
        if (visti.count(b.nNumero)) {
            escludi("numero ripetuto (gi\xC3\xA0 a " + m_r.domande[visti[b.nNumero]].sDove + ")");
            continue;
        }
        // the topic: a range of numbers wins over a heading
        int nArgomento = b.nArgomento;
        for (const auto& iv : m_intervalli)
            if (b.nNumero >= iv.nDa && b.nNumero <= iv.nA)
                nArgomento = iv.nArgomento;
        if (nArgomento == 0)
            nArgomento = -1; // the one topic of a bank without topics
        cDomanda d;
        d.nNumero = b.nNumero;
        d.nArgomento = nArgomento;
        d.nDifficolta = b.nDifficolta;
        d.nEsatta = nEsatta;
        d.sTesto = Taglia(b.sTesto);
        for (auto& s : b.risposte)
            d.risposte.push_back(Taglia(s));
        d.sDove = b.sDove;
        visti[d.nNumero] = m_r.domande.size();
        m_r.domande.push_back(std::move(d));
    }
    m_r.nRisposte = nr;

    // Topics: those given, in order; questions outside every one go to a
    // topic of their own.
    bool bSenza = false;
    for (const auto& d : m_r.domande)
        bSenza = bSenza || d.nArgomento < 0;
    if (bSenza) {
        const int n = Argomento(m_r.argomenti.empty() ? "Quesiti" : "Altri quesiti");
        for (auto& d : m_r.domande)
            if (d.nArgomento < 0)
                d.nArgomento = n;
    }
    // drop topics no question uses, renumbering the rest
    std::vector<int> nuovo(m_r.argomenti.size() + 1, 0);
    std::vector<std::string> usati;
    for (const auto& d : m_r.domande)
        nuovo[static_cast<std::size_t>(d.nArgomento)] = 1;
    for (std::size_t i = 1; i < nuovo.size(); ++i)
        if (nuovo[i]) {
            usati.push_back(m_r.argomenti[i - 1]);
            nuovo[i] = static_cast<int>(usati.size());
        }
    for (auto& d : m_r.domande)
        d.nArgomento = nuovo[static_cast<std::size_t>(d.nArgomento)];
    m_r.argomenti = std::move(usati);

    // What was recognised.
    auto& imp = m_r.impaginazione;
    if (m_bTabella)
        imp.push_back("quesiti in tabella");
    else
        imp.push_back("quesiti numerati nel testo");
    if (m_nPagineDueColonne)
        imp.push_back("pagine su due colonne: " + std::to_string(m_nPagineDueColonne));
    if (m_bSempreA)
        imp.push_back("la risposta esatta \xC3\xA8 sempre la A");
    else if (m_opzioni.bSempreA)
        imp.push_back("la risposta esatta \xC3\xA8 sempre la A, come indicato all'importazione");
    if (bUsataTabella)
        imp.push_back("la risposta esatta in una colonna della tabella");
    if (bUsataChiave)
        imp.push_back("la risposta esatta dalla chiave delle risposte");
    if (bUsataDetta)
        imp.push_back("la risposta esatta indicata dopo le risposte di ogni quesito");
    if (bSegni && !m_bSempreA && !m_opzioni.bSempreA)
        imp.push_back("la risposta esatta segnata da \"*\"");
    if (bGrassetto && !m_bSempreA && !m_opzioni.bSempreA && !bSegni)
        imp.push_back("la risposta esatta in grassetto");
    m_r.bSegnoNonVisto = m_bSegnoNonVisto;
    if (m_bSegnoNonVisto && m_r.domande.empty() && !m_bozze.empty())
        imp.push_back("la risposta esatta \xC3\xA8 sottolineata o colorata, un segno che il testo del PDF non "
                      "porta: nessun quesito si pu\xC3\xB2 importare");
    if (!m_intervalli.empty())
        imp.push_back("argomenti da intervalli di numerazione");
    else if (m_bTitoli)
        imp.push_back("argomenti da intestazioni");
    if (m_bDifficolta)
        imp.push_back("difficolt\xC3\xA0 per quesito");
    if (m_nRimosse)
        imp.push_back("intestazioni, pi\xC3\xA8 di pagina e numeri di pagina tolti: " + std::to_string(m_nRimosse) +
                      " righe");
    if (m_nFiligrana)
        imp.push_back("lettere di filigrana tolte: " + std::to_string(m_nFiligrana));
    if (m_nAffiancate)
        imp.push_back("risposte affiancate su una riga: " +
                      (m_nAffiancate == 1 ? std::string("1 riga") : std::to_string(m_nAffiancate) + " righe"));

    // Official numbers missing from the sequence.
    std::vector<int> numeri;
    for (const auto& d : m_r.domande)
        numeri.push_back(d.nNumero);
    std::sort(numeri.begin(), numeri.end());
    for (std::size_t i = 1; i < numeri.size(); ++i)
        if (numeri[i] > numeri[i - 1] + 1)
            m_r.mancanti.emplace_back(numeri[i - 1] + 1, numeri[i] - 1);

    if (m_opzioni.nEsame > 0)
        m_r.nEsame = m_opzioni.nEsame;
    if (m_opzioni.nMinuti > 0)
        m_r.nMinuti = m_opzioni.nMinuti;

    if (m_r.domande.empty())
        return;
    std::string& s = m_r.sBanco;
    if (!m_opzioni.sNome.empty())
        s += "ED:" + TestoBanco(m_opzioni.sNome) + "\n";
    if (m_r.nEsame > 0 && m_r.nMinuti > 0)
        s += "ES:" + std::to_string(m_r.nEsame) + "," + std::to_string(m_r.nMinuti) + "\n";
    for (const auto& a : m_r.argomenti)
        s += "AM:" + a.substr(0, 200) + "\n";
    s += "NR:" + std::to_string(m_r.nRisposte) + "\n";
    for (const auto& d : m_r.domande) {
        s += "QI:" + std::to_string(d.nNumero) + "," + std::to_string(d.nArgomento) + "," +
             std::to_string(d.nDifficolta) + "," + std::to_string(d.nEsatta) + "\n";
        s += "QD:" + d.sTesto + "\n";
        for (std::size_t k = 0; k < d.risposte.size(); ++k)
            s += "R" + std::to_string(k + 1) + ":" + d.risposte[k] + "\n";
    }
}

// Some banks print a question's answers side by side, set apart by tabs or
// wide blanks ("A) uno      B) due      C) tre"). Such a line is cut into one
// line per answer before the parse: at each word that starts the next label
// in sequence after a blank of two spaces or more, so that a label inside
// running text ("la lettera B) del comma") never cuts. Returns the lines cut.
int RisposteAffiancate(std::vector<cRiga>& righe) {
    int nTagliate = 0;
    std::vector<cRiga> out;
    out.reserve(righe.size());
    // The right edge of the text, per page and column: a line that ends
    // well before it cannot have wrapped.
    std::map<std::pair<int, int>, double> margine;
    for (const auto& r : righe) {
        double& m = margine[{r.nPagina, r.nColonna}];
        m = std::max(m, r.x1);
    }
    const auto riga = [](const cRiga& r, std::vector<cParola> parole) {
        cRiga q;
        q.nPagina = r.nPagina;
        q.nRiga = r.nRiga;
        q.nColonna = r.nColonna;
        q.parole = std::move(parole);
        q.x0 = q.parole.front().x0;
        q.x1 = q.parole.back().x1;
        q.y0 = r.y0;
        q.y1 = r.y1;
        q.sTesto = TestoBanco(UnisciParole(q.parole), &q.nRifiutato);
        q.bGrassetto = std::all_of(q.parole.begin(), q.parole.end(), [](const cParola& w) { return w.bGrassetto; });
        q.bMaiuscoletto =
            std::all_of(q.parole.begin(), q.parole.end(), [](const cParola& w) { return w.bMaiuscoletto; });
        return q;
    };
    // The answers of the last line cut, each with the lines that go on with
    // it, written out when a line that does not go on comes. Answers in a
    // grid ("A) ..  B) .." over "C) ..  D) ..") wrap each in its own column:
    // a line that goes on holds words under each, parted where a column
    // starts after a wide gap.
    std::vector<std::vector<cRiga>> gruppo;
    std::vector<double> inizi; // where each answer of the group starts
    double dFine = 0;          // where the line cut ends
    const auto scrivi = [&] {
        for (auto& g : gruppo)
            for (auto& q : g)
                out.push_back(std::move(q));
        gruppo.clear();
        inizi.clear();
    };
    // A line of answers side by side too long for the page wraps: the next
    // line goes on with the last answer, then the next label follows.
    char attesa = 0;
    // A grid shows itself where the next row's labels stand where this
    // row's did; its last row is known by the rows before it.
    bool bGriglia = false;
    std::vector<double> iniziGriglia;
    const auto stessi = [](const std::vector<double>& a, const std::vector<double>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t j = 0; j < a.size(); ++j)
            if (std::abs(a[j] - b[j]) > 2)
                return false;
        return true;
    };
    const auto rigaSeguente = [&](std::size_t i, char l) {
        for (std::size_t k = i + 1; k < righe.size() && k <= i + 40; ++k) {
            const cRiga& s = righe[k];
            char c = 0;
            int n = 0;
            std::string resto;
            if (R::InizioDomanda(s.sTesto, n, resto))
                return false;
            if (!R::EtichettaRisposta(s.sTesto, c, resto))
                continue;
            if (c != l || s.parole.empty() || std::abs(s.parole.front().x0 - inizi[0]) > 2)
                return false;
            // its next label where this row's second answer starts
            for (std::size_t q = 1; q < s.parole.size(); ++q)
                if (std::abs(s.parole[q].x0 - inizi[1]) <= 2) {
                    char m = 0;
                    return R::EtichettaRisposta(TestoBanco(UnisciParole(s.parole, q, s.parole.size())), m, resto) &&
                           m == l + 1;
                }
            return false;
        }
        return false;
    };
    for (std::size_t i = 0; i < righe.size(); ++i) {
        cRiga& r = righe[i];
        char c = 0;
        int n = 0;
        std::string resto;
        std::vector<std::size_t> tagli{0};
        const bool bEtichetta = R::EtichettaRisposta(r.sTesto, c, resto);
        if (bEtichetta || R::InizioDomanda(r.sTesto, n, resto))
            attesa = 0;
        if ((bEtichetta && r.parole.size() >= 4) || (attesa && r.parole.size() >= 3)) {
            char prossima = bEtichetta ? static_cast<char>(c + 1) : attesa;
            for (std::size_t k = 1; k < r.parole.size(); ++k) {
                const cParola& p = r.parole[k - 1];
                const cParola& w = r.parole[k];
                const double h = std::max(1.0, std::min(p.y1 - p.y0, w.y1 - w.y0));
                if (w.x0 - p.x1 < 0.6 * h)
                    continue;
                char l = 0;
                std::string t;
                if (R::EtichettaRisposta(TestoBanco(UnisciParole(r.parole, k, r.parole.size())), l, t) &&
                    l == prossima) {
                    tagli.push_back(k);
                    ++prossima;
                }
            }
        }
        if (tagli.size() < 2) {
            if (attesa && !gruppo.empty() && !r.parole.empty() && r.nPagina == gruppo.back().back().nPagina &&
                r.nColonna == gruppo.back().back().nColonna && r.dSpazioSopra < 0.5 * (r.y1 - r.y0)) {
                // a line that goes on: its words by the column they start
                // under, a new one only after a wide gap
                std::vector<std::pair<std::size_t, std::vector<cParola>>> pezzi;
                for (std::size_t k = 0; k < r.parole.size(); ++k) {
                    const cParola& w = r.parole[k];
                    std::size_t j = 0;
                    while (j + 1 < inizi.size() && w.x0 >= inizi[j + 1] - 1)
                        ++j;
                    const double h = std::max(1.0, w.y1 - w.y0);
                    if (k == 0 || (j > pezzi.back().first && w.x0 - r.parole[k - 1].x1 >= 0.6 * h))
                        pezzi.push_back({j, {}});
                    pezzi.back().second.push_back(w);
                }
                std::size_t ultima = inizi.size() - 1;
                if (pezzi.size() == 1 && pezzi[0].first < ultima) {
                    // under one answer only: the last answer's wrap unless
                    // the first word would have fitted after it
                    const cParola& w = r.parole.front();
                    const double h = std::max(1.0, w.y1 - w.y0);
                    const bool bStava = dFine + 0.5 * h + (w.x1 - w.x0) < margine[{r.nPagina, r.nColonna}] - 1;
                    const bool bDentro = r.x1 < inizi[pezzi[0].first + 1];
                    if (!((bStava || bGriglia) && bDentro))
                        pezzi[0].first = ultima;
                }
                if (pezzi.size() == 1) {
                    gruppo[pezzi[0].first].push_back(std::move(r));
                } else {
                    for (auto& [j, parole] : pezzi)
                        gruppo[j].push_back(riga(r, std::move(parole)));
                    gruppo[pezzi[0].first].back().dSpazioSopra = r.dSpazioSopra;
                }
                continue;
            }
            scrivi();
            attesa = 0;
            out.push_back(std::move(r));
            continue;
        }
        ++nTagliate;
        {
            char l = 0;
            std::string t;
            R::EtichettaRisposta(TestoBanco(UnisciParole(r.parole, tagli.back(), r.parole.size())), l, t);
            attesa = static_cast<char>(l + 1);
        }
        scrivi();
        dFine = r.x1;
        tagli.push_back(r.parole.size());
        for (std::size_t j = 0; j + 1 < tagli.size(); ++j) {
            cRiga q = riga(r, std::vector<cParola>(r.parole.begin() + static_cast<std::ptrdiff_t>(tagli[j]),
                                                   r.parole.begin() + static_cast<std::ptrdiff_t>(tagli[j + 1])));
            q.dSpazioSopra = j == 0 ? r.dSpazioSopra : 0;
            inizi.push_back(q.x0);
            gruppo.push_back({std::move(q)});
        }
        bGriglia = stessi(inizi, iniziGriglia) || rigaSeguente(i, attesa);
        if (bGriglia)
            iniziGriglia = inizi;
    }
    scrivi();
    righe = std::move(out);
    return nTagliate;
}

// A difficulty printed apart at the right of a question's line (a web
// page's badge, "Facile" floated right) falls into the line when the text
// beside it wraps: after a gap of two lines' height, or in smaller type after
// more than a blank, it is a line of its own, which the parse reads as the
// question's difficulty. An answer's line keeps its words.
void DifficoltaInDisparte(std::vector<cRiga>& righe) {
    std::vector<cRiga> out;
    out.reserve(righe.size());
    for (cRiga& r : righe) {
        char c = 0;
        std::string resto;
        const std::size_t n = r.parole.size();
        if (n >= 2 && !R::EtichettaRisposta(r.sTesto, c, resto)) {
            const cParola& u = r.parole.back();
            const cParola& p = r.parole[n - 2];
            const double h = std::max(1.0, p.y1 - p.y0), vuoto = u.x0 - p.x1;
            const bool bDisparte = vuoto >= 2 * h || (u.y1 - u.y0 < 0.85 * h && vuoto > 0.35 * h);
            if (bDisparte && R::Difficolta(Normale(TestoBanco(u.sTesto)))) {
                cRiga d = r;
                d.parole.assign(1, u);
                d.x0 = u.x0;
                d.dSpazioSopra = 0;
                d.sTesto = TestoBanco(u.sTesto, &d.nRifiutato);
                r.parole.pop_back();
                r.x1 = r.parole.back().x1;
                r.sTesto = TestoBanco(UnisciParole(r.parole), &r.nRifiutato);
                out.push_back(std::move(r));
                out.push_back(std::move(d));
                continue;
            }
        }
        out.push_back(std::move(r));
    }
    righe = std::move(out);
}

cRisultato cParser::Esegui() {
    // Lines once without columns to find a table; a table's gaps are no
    // gutter, so columns are looked for only when there is none.
    // A header's second line ("A B C D" under "Risposte") repeats with it.
    const auto testaTabella = [](const cRiga& r) {
        std::size_t n = 0;
        return !Intestazione(std::vector<cRiga>{r}, 0, n).empty() || (r.parole.size() >= 2 && ParoleDiTesta(r.sTesto));
    };
    cRighe lr = Righe(m_pagine, false, testaTabella);
    std::size_t inizioTabella = lr.righe.size();
    for (std::size_t i = 0; i < lr.righe.size(); ++i) {
        std::size_t n = 0;
        if (!Intestazione(lr.righe, i, n).empty()) {
            inizioTabella = i;
            break;
        }
    }
    m_bTabella = inizioTabella < lr.righe.size();
    if (!m_bTabella) {
        lr = Righe(m_pagine, true);
        m_nAffiancate = RisposteAffiancate(lr.righe);
        DifficoltaInDisparte(lr.righe);
    }
    m_nPagineDueColonne = lr.nPagineDueColonne;
    m_nRimosse = lr.nRimosse;
    m_nFiligrana = lr.nFiligrana;
    // "always A" may be stated in a header repeated on every page
    for (const auto& t : lr.testiRimossi)
        m_bSempreA = m_bSempreA || R::SempreA(Normale(t));
    const auto& righe = lr.righe;

    // The opening text runs to the first question or table.
    std::size_t primo = m_bTabella ? inizioTabella : righe.size();
    if (!m_bTabella) {
        for (std::size_t i = 0; i < righe.size(); ++i) {
            int n = 0;
            std::string resto;
            if (!R::InizioDomanda(righe[i].sTesto, n, resto))
                continue;
            // a question start is followed, before the next start, by an answer label
            char c = 0;
            bool bRisposta = false;
            for (std::size_t k = i + 1; k < righe.size() && k <= i + 12; ++k) {
                std::string t;
                if (R::EtichettaRisposta(righe[k].sTesto, c, t)) {
                    bRisposta = c == 'A';
                    break;
                }
                // "2. dell'articolo 3" wrapped to a line's start goes on
                // with the question: a question starts with a capital
                if (R::InizioDomanda(righe[k].sTesto, n, t) && !IniziaMinuscola(t))
                    break;
            }
            if (bRisposta) {
                primo = i;
                break;
            }
        }
        // headings just before the first question belong to it, also one
        // that wraps over two lines
        while (primo > 0 && primo < righe.size()) {
            if (Titolo(righe, primo - 1, nullptr, false))
                --primo;
            else if (primo >= 2 && SeguitoTitolo(righe, primo - 2) && Titolo(righe, primo - 2, nullptr, false))
                primo -= 2;
            else
                break;
        }
    } else {
        // and just before the table's header
        while (primo > 0 && Titolo(righe, primo - 1, nullptr, true))
            --primo;
    }
    Prelude(righe, primo);
    if (m_bTabella)
        Tabella(righe, primo);
    else
        Flusso(righe, primo);
    Componi();
    return std::move(m_r);
}

} // namespace

cRisultato Importa(const std::vector<cPagina>& pagine, const cOpzioni& opzioni) {
    cParser p(pagine, opzioni);
    return p.Esegui();
}

bool ServonoFont(const std::vector<cPagina>& primePagine) {
    // The right answer set apart by type shows as answers of one question
    // where one is bold and the others are not; or the opening text says so.
    cRighe lr = Righe(primePagine, false);
    for (const auto& r : lr.righe)
        if (Normale(r.sTesto).find("grassetto") != std::string::npos)
            return true;
    // headings in small capitals: the text gives them in lower case
    for (const auto& r : lr.righe)
        if (r.bMaiuscoletto && !Normale(r.sTesto).empty())
            return true;
    int nMiste = 0;
    bool bGrassetto = false, bTondo = false;
    // a question's first answer closes the answers of the one before
    const auto risposta = [&](char c, bool b) {
        if (c == 'A') {
            nMiste += bGrassetto && bTondo;
            bGrassetto = bTondo = false;
        }
        (b ? bGrassetto : bTondo) = true;
    };
    for (const auto& r : lr.righe) {
        char c = 0;
        std::string resto;
        int n = 0;
        if (R::InizioDomanda(r.sTesto, n, resto)) {
            nMiste += bGrassetto && bTondo;
            bGrassetto = bTondo = false;
        } else if (R::EtichettaRisposta(r.sTesto, c, resto) && r.parole.size() >= 2) {
            risposta(c, r.parole.back().bGrassetto);
            continue;
        }
        // an answer that starts further in the line: a table's cell of all
        // the answers, beside the question's text
        for (std::size_t k = 1; k + 1 < r.parole.size(); ++k)
            if (R::EtichettaRisposta(TestoBanco(UnisciParole(r.parole, k, k + 2)), c, resto)) {
                risposta(c, r.parole[k + 1].bGrassetto);
                break;
            }
    }
    nMiste += bGrassetto && bTondo;
    return nMiste >= 2;
}

std::string Rapporto(const cRisultato& r) {
    std::string s;
    s += "Impaginazione riconosciuta:\n";
    for (const auto& i : r.impaginazione)
        s += "  - " + i + "\n";
    s += "Quesiti importati: " + std::to_string(r.domande.size());
    if (r.nRisposte && !r.domande.empty()) // "0, 4 risposte ciascuno" says nothing
        s += ", " + std::to_string(r.nRisposte) + " risposte ciascuno";
    s += "\n";
    if (r.nEsame > 0 && r.nMinuti > 0)
        s += "Esame: " + std::to_string(r.nEsame) + " quesiti in " + std::to_string(r.nMinuti) + " minuti\n";
    s += "Quesiti per argomento:\n";
    std::vector<int> conta(r.argomenti.size() + 1, 0);
    std::vector<int> diff(4, 0);
    for (const auto& d : r.domande) {
        ++conta[static_cast<std::size_t>(d.nArgomento)];
        ++diff[static_cast<std::size_t>(std::clamp(d.nDifficolta, 0, 3))];
    }
    for (std::size_t i = 0; i < r.argomenti.size(); ++i)
        s += "  " + std::to_string(i + 1) + ". " + r.argomenti[i] + ": " + std::to_string(conta[i + 1]) + "\n";
    if (diff[1] + diff[2] + diff[3] > 0)
        s += "Difficolt\xC3\xA0: facili " + std::to_string(diff[1]) + ", medie " + std::to_string(diff[2]) +
             ", difficili " + std::to_string(diff[3]) + ", senza " + std::to_string(diff[0]) + "\n";
    if (r.mancanti.empty()) {
        s += "Numeri ufficiali: nessuno manca nella sequenza\n";
    } else {
        s += "Numeri ufficiali mancanti nella sequenza:";
        std::size_t n = 0;
        for (auto [a, b] : r.mancanti) {
            s += n++ ? ", " : " ";
            s += a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b);
        }
        s += "\n";
    }
    if (!r.esclusi.empty()) {
        s += "Quesiti lasciati fuori (" + std::to_string(r.esclusi.size()) + "):\n";
        for (const auto& e : r.esclusi)
            s += "  " + e.sDove + ": " + e.sTesto + "\n";
    }
    if (!r.nonCollocati.empty()) {
        s += "Testo non collocato (" + std::to_string(r.nonCollocati.size()) + "):\n";
        for (const auto& e : r.nonCollocati)
            s += "  " + e.sDove + ": " + e.sTesto + "\n";
    }
    return s;
}

} // namespace ModImporta
