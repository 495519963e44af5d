// The import's parser on pages made here, word by word: each layout family
// and the details real banks mix, and what must never happen (a question
// made up, a header left inside a question).
#include "importa/importa.h"
#include "importa/riconosci.h"
#include "importa/testo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ModImporta;

namespace {

// A page written as text lines. Words are laid out left to right at 5.5 pt
// a character on 12 pt lines from the top; "**word" is bold; a line
// starting with "|" is a table row whose cells (split by "|") start at
// fixed columns; "^^word" is in small capitals; "@x" at the start of a
// line indents it to x points; "~"
// alone is a line of watermark letters (huge boxes).
struct cFoglio {
    std::vector<std::string> righe;
    bool bDueColonne = false; // the second half of the lines goes to a right column
};

constexpr double kCarattere = 5.5, kRiga = 12, kSinistra = 50, kAlto = 90;

void Parole(cPagina& p, const std::string& riga, double x, double y) {
    std::size_t i = 0;
    while (i < riga.size()) {
        while (i < riga.size() && riga[i] == ' ')
            ++i;
        if (i >= riga.size())
            break;
        std::size_t j = riga.find(' ', i);
        if (j == std::string::npos)
            j = riga.size();
        std::string w = riga.substr(i, j - i);
        cParola pw;
        if (w.rfind("**", 0) == 0 && w.size() > 2) {
            pw.bGrassetto = true;
            w = w.substr(2);
        }
        if (w.rfind("^^", 0) == 0 && w.size() > 2) {
            pw.bMaiuscoletto = true;
            w = w.substr(2);
        }
        pw.sTesto = w;
        // a UTF-8 letter of two bytes is one character wide
        double n = 0;
        for (unsigned char c : w)
            n += (c & 0xC0) != 0x80;
        pw.x0 = x + static_cast<double>(i) * kCarattere;
        pw.x1 = pw.x0 + n * kCarattere;
        pw.y0 = y;
        pw.y1 = y + 10;
        pw.dCorpo = 10;
        p.parole.push_back(pw);
        i = j;
    }
}

std::vector<cPagina> Pagine(const std::vector<cFoglio>& fogli, bool bFont = true) {
    std::vector<cPagina> out;
    int n = 0;
    for (const auto& f : fogli) {
        cPagina p;
        p.nNumero = ++n;
        p.dLarghezza = 600;
        p.dAltezza = 840;
        p.bFont = bFont;
        const std::size_t meta = f.bDueColonne ? (f.righe.size() + 1) / 2 : f.righe.size();
        for (std::size_t k = 0; k < f.righe.size(); ++k) {
            std::string r = f.righe[k];
            const bool bDestra = f.bDueColonne && k >= meta;
            const double y = kAlto + static_cast<double>(bDestra ? k - meta : k) * kRiga;
            double x = bDestra ? 320 : kSinistra;
            if (r == "~") {
                for (const char* w : {"DA", "TI", "NC"}) {
                    cParola pw;
                    pw.sTesto = w;
                    pw.x0 = 200 + 50 * static_cast<double>(p.parole.size() % 3);
                    pw.x1 = pw.x0 + 60;
                    pw.y0 = y;
                    pw.y1 = y + 60;
                    p.parole.push_back(pw);
                }
                continue;
            }
            if (r.rfind("@", 0) == 0) {
                const std::size_t sp = r.find(' ');
                x += std::stod(r.substr(1, sp - 1));
                r = r.substr(sp + 1);
            }
            if (r.rfind("|", 0) == 0) {
                std::size_t c = 0, i = 1;
                constexpr double kColonne[] = {40, 80, 250, 370, 490, 560};
                while (i <= r.size()) {
                    std::size_t j = r.find('|', i);
                    if (j == std::string::npos)
                        j = r.size();
                    if (c < std::size(kColonne))
                        Parole(p, r.substr(i, j - i), kColonne[c], y);
                    ++c;
                    i = j + 1;
                }
                continue;
            }
            Parole(p, r, x, y);
        }
        out.push_back(p);
    }
    return out;
}

struct cCaso {
    const char* nome;
    std::vector<cFoglio> fogli;
    std::string sBanco;                  // the whole plain bank expected
    std::vector<std::string> nelRapporto; // facts the report must state
    std::vector<std::string> nonNelRapporto = {}; // and what it must not
};

void PrintTo(const cCaso& c, std::ostream* os) { *os << c.nome; }

class Famiglie : public ::testing::TestWithParam<cCaso> {};

TEST_P(Famiglie, DannoIlBancoAtteso) {
    const auto& c = GetParam();
    const auto r = Importa(Pagine(c.fogli), {});
    const std::string rapporto = Rapporto(r);
    EXPECT_EQ(r.sBanco, c.sBanco) << rapporto;
    for (const auto& f : c.nelRapporto)
        EXPECT_NE(rapporto.find(f), std::string::npos) << "manca: " << f << "\n" << rapporto;
    for (const auto& f : c.nonNelRapporto)
        EXPECT_EQ(rapporto.find(f), std::string::npos) << "di troppo: " << f << "\n" << rapporto;
}

// The bank of the two-column cases: eight questions, the right answer first.
const std::string kOttoDomande = [] {
    const char* nomi[] = {"Prima", "Seconda", "Terza", "Quarta", "Quinta", "Sesta", "Settima", "Ottava"};
    std::string s;
    for (int i = 0; i < 8; ++i)
        s += "QI:" + std::to_string(i + 1) + ",1,0,1\nQD:" + nomi[i] +
             " domanda?\nR1:la risposta giusta\nR2:una risposta errata\n";
    return s;
}();

const cCaso kCasi[] = {
    {"SempreA",
     {{{"BANCA DATI", "La risposta esatta è sempre la A.", "", "DIRITTO AMMINISTRATIVO", "1. Chi firma l'atto?",
        "A) Il dirigente", "B) Il sindaco", "C) Il segretario", "2. Quando scade il termine", "per il ricorso?",
        "A) 60 giorni", "B) 30 giorni", "C) 120 giorni dalla notifica", "@12 all'interessato"}}},
     "AM:DIRITTO AMMINISTRATIVO\nNR:3\n"
     "QI:1,1,0,1\nQD:Chi firma l'atto?\nR1:Il dirigente\nR2:Il sindaco\nR3:Il segretario\n"
     "QI:2,1,0,1\nQD:Quando scade il termine per il ricorso?\nR1:60 giorni\nR2:30 giorni\n"
     "R3:120 giorni dalla notifica all'interessato\n",
     {"sempre la A", "argomenti da intestazioni", "1. DIRITTO AMMINISTRATIVO: 2"}},
    {"AsteriscoEDifficolta",
     {{{"MATERIA: Storia", "101) Chi fu il primo presidente?", "Difficoltà: facile", "a) De Nicola *",
        "b) Einaudi", "c) Gronchi", "102) In che anno fu firmata la", "Costituzione? (Difficile)", "a) 1946",
        "b) 1947 *", "c) 1948"}}},
     "AM:Storia\nNR:3\n"
     "QI:101,1,1,1\nQD:Chi fu il primo presidente?\nR1:De Nicola\nR2:Einaudi\nR3:Gronchi\n"
     "QI:102,1,3,2\nQD:In che anno fu firmata la Costituzione?\nR1:1946\nR2:1947\nR3:1948\n",
     {"segnata da \"*\"", "difficolt"}},
    {"GrassettoConTitoliInGrassetto",
     {{{"**Sezione **2 **– **Diritto **penale **– **2 **DOMANDE", "Domanda 7. - Il reato è:", "A. un fatto",
        "B. **un **fatto **tipico", "C. un atto", "Domanda 8. - La pena è:", "A. **personale", "B. collettiva",
        "C. ereditaria"}}},
     "AM:Diritto penale\nNR:3\n"
     "QI:7,1,0,2\nQD:Il reato è:\nR1:un fatto\nR2:un fatto tipico\nR3:un atto\n"
     "QI:8,1,0,1\nQD:La pena è:\nR1:personale\nR2:collettiva\nR3:ereditaria\n",
     {"in grassetto"}},
    {"ChiaveInFondo",
     {{{"1 - Uno?", "A - a1", "B - b1", "C - c1", "2 - Due?", "A - a2", "B - b2", "C - c2"}},
      {{"Risposte esatte", "N. Risposta", "1 C", "2 A"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,3\nQD:Uno?\nR1:a1\nR2:b1\nR3:c1\n"
     "QI:2,1,0,1\nQD:Due?\nR1:a2\nR2:b2\nR3:c2\n",
     {"chiave delle risposte"}},
    {"ChiaveCheDaDueLettereAUnNumero",
     // a scanned key read "45 B" as "5 B": question 5 gets neither letter
     {{{"1 - Uno?", "A - a1", "B - b1", "C - c1", "5 - Cinque?", "A - a5", "B - b5", "C - c5"}},
      {{"Risposte esatte", "N. Risposta", "1 C", "5 A", "5 B"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,3\nQD:Uno?\nR1:a1\nR2:b1\nR3:c1\n",
     {"il quesito 5 ha due lettere, A e B", "quesito 5: la risposta esatta non si pu\xC3\xB2 determinare"}},
    {"RisposteDentroUnTestoNonSiInsegnano",
     // lines read out of order put question 3 with its answers inside
     // question 2's last answer, and answers inside question 4's text:
     // both are left out, not taught; "a)" inside a text that asks no
     // answers after a question mark stays
     {{{"1) Uno, come da art. 3 a) del decreto?", "a) a1 *", "b) b1", "2) Due?", "a) a2", "b) b2 *",
        "spesa 3) Tre? a) a3 b) b3", "4) Quattro? a) a4", "c) c4 *", "a) x4", "b) y4 *"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno, come da art. 3 a) del decreto?\nR1:a1\nR2:b1\n",
     {"quesito 2: il testo contiene risposte di un quesito", "quesito 4: il testo contiene risposte di un quesito"}},
    {"SenzaRispostaEsattaNonSiInventa",
     // one question has its mark, the other has none: it is left out
     {{{"1) Uno?", "a) a1 *", "b) b1", "c) c1", "2) Due?", "a) a2", "b) b2", "c) c2", "3) Tre?", "a) a3",
        "b) b3 *", "c) c3"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a1\nR2:b1\nR3:c1\n"
     "QI:3,1,0,2\nQD:Tre?\nR1:a3\nR2:b3\nR3:c3\n",
     {"quesito 2: la risposta esatta non si può determinare", "Numeri ufficiali mancanti nella sequenza: 2"}},
    {"IntestazioniEPiediTolti",
     // a question runs over the page break, past the footer and the header
     {{{"Concorso 2024 - banca dati", "La risposta esatta è sempre la A", "1. Primo", "A) x1", "B) y1",
        "2. Secondo quesito che", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "Versione A - pag. 1"}},
      {{"Concorso 2024 - banca dati", "continua qui?", "A) x2", "B) y2", "3. Terzo?", "A) x3", "B) y3", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "Versione A - pag. 2"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Primo\nR1:x1\nR2:y1\n"
     "QI:2,1,0,1\nQD:Secondo quesito che continua qui?\nR1:x2\nR2:y2\n"
     "QI:3,1,0,1\nQD:Terzo?\nR1:x3\nR2:y3\n",
     {"tolti: 4 righe"}},
    {"SempreANellIntestazioneDiOgniPagina",
     {{{"N.B.: la risposta corretta è sempre la A", "1. Uno?", "A) a", "B) b"}},
      {{"N.B.: la risposta corretta è sempre la A", "2. Due?", "A) c", "B) d"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
     "QI:2,1,0,1\nQD:Due?\nR1:c\nR2:d\n",
     {"sempre la A", "tolti: 2 righe"}},
    {"ArgomentiDaIntervalliNelTesto",
     {{{"Quesiti di Diritto civile: dal n. 1 al n. 2; quesiti di", "Economia: dal n. 3 al n. 3.",
        "La risposta esatta è sempre la A.", "1. Uno?", "A) a", "B) b", "2. Due?", "A) a", "B) b", "3. Tre?",
        "A) a", "B) b"}}},
     "AM:Diritto civile\nAM:Economia\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
     "QI:2,1,0,1\nQD:Due?\nR1:a\nR2:b\n"
     "QI:3,2,0,1\nQD:Tre?\nR1:a\nR2:b\n",
     {"intervalli di numerazione"}},
    {"TabellaDegliIntervalliNonEResto",
     // the ranges as a table on the first page, a title wrapping onto a
     // second line, and the ranges of a running text split over lines: all
     // of it placed, only the greeting line is not
     {{{"Avviso ai candidati", "Materie                      Numerazione quesiti",
        "Diritto civile e             1-2", "commerciale", "Economia                     3-3", "La risposta esatta è sempre la A.", "1. Uno?", "A) a", "B) b",
        "2. Due?", "A) a", "B) b", "3. Tre?", "A) a", "B) b"}}},
     "AM:Diritto civile e commerciale\nAM:Economia\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
     "QI:2,1,0,1\nQD:Due?\nR1:a\nR2:b\n"
     "QI:3,2,0,1\nQD:Tre?\nR1:a\nR2:b\n",
     {"Testo non collocato (1):\n  pagina 1, riga 1: testo iniziale: Avviso ai candidati\n"}},
    {"IntervalliNelTestoSuPiuRighe",
     {{{"I quesiti sono suddivisi: quesiti di Diritto civile dal n. 1", "al n. 2; quesiti di Economia dal",
        "n. 3 al n. 3.", "La risposta esatta è sempre la A.", "1. Uno?", "A) a", "B) b", "2. Due?", "A) a",
        "B) b", "3. Tre?", "A) a", "B) b"}}},
     "AM:Diritto civile\nAM:Economia\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
     "QI:2,1,0,1\nQD:Due?\nR1:a\nR2:b\n"
     "QI:3,2,0,1\nQD:Tre?\nR1:a\nR2:b\n",
     {"Numeri ufficiali: nessuno manca"},
     {"Testo non collocato"}},
    {"IntestazioneSoloSuAlcunePagine",
     // a header on the first three pages of seven, set apart from the text
     // below it, is taken out, also inside a question; a line of text that
     // starts three pages alike, with no room below it, stays
     {{{"Regione - Concorso 2024", "", "La risposta esatta è sempre la A.", "1. Uno?", "A) a", "B) b",
        "2. Quesito due che"}},
      {{"Regione - Concorso 2024", "", "continua?", "A) a", "B) b", "3. Tre?", "A) a", "B) b"}},
      {{"Regione - Concorso 2024", "", "4. Quattro?", "A) a", "B) b", "5. Quesito cinque che"}},
      {{"continua?", "A) a", "B) b", "6. Quesito sei che"}},
      {{"continua?", "A) a", "B) b", "7. Quesito sette che"}},
      {{"continua?", "A) a", "B) b", "8. Otto?", "A) a", "B) b"}},
      {{"9. Nove?", "A) a", "B) b"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
     "QI:2,1,0,1\nQD:Quesito due che continua?\nR1:a\nR2:b\n"
     "QI:3,1,0,1\nQD:Tre?\nR1:a\nR2:b\n"
     "QI:4,1,0,1\nQD:Quattro?\nR1:a\nR2:b\n"
     "QI:5,1,0,1\nQD:Quesito cinque che continua?\nR1:a\nR2:b\n"
     "QI:6,1,0,1\nQD:Quesito sei che continua?\nR1:a\nR2:b\n"
     "QI:7,1,0,1\nQD:Quesito sette che continua?\nR1:a\nR2:b\n"
     "QI:8,1,0,1\nQD:Otto?\nR1:a\nR2:b\n"
     "QI:9,1,0,1\nQD:Nove?\nR1:a\nR2:b\n",
     {"tolti: 3 righe"},
     {"Testo non collocato"}},
    {"RisposteBreviInCimaAPiuPagine",
     // short answers that open two pages of three are answers, not a header
     {{{"La risposta esatta è sempre la A.", "1. Uno?", "A) Vero", "B) Falso", "2. Due?"}},
      {{"A) Vero", "B) Falso", "3. Tre?", "A) Vero", "B) Falso", "4. Quattro?"}},
      {{"A) Vero", "B) Falso"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:Vero\nR2:Falso\n"
     "QI:2,1,0,1\nQD:Due?\nR1:Vero\nR2:Falso\n"
     "QI:3,1,0,1\nQD:Tre?\nR1:Vero\nR2:Falso\n"
     "QI:4,1,0,1\nQD:Quattro?\nR1:Vero\nR2:Falso\n",
     {"Numeri ufficiali: nessuno manca"}},
    {"RispostaEsattaInCimaAPiuPagine",
     // the stated right answer of a question cut by the page break opens
     // two pages of three: it is no header
     {{{"1. Uno?", "A) a", "B) b"}},
      {{"Risposta esatta: A", "2. Due?", "A) c", "B) d"}},
      {{"Risposta esatta: A", "3. Tre?", "A) e", "B) f", "Risposta esatta: B"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
     "QI:2,1,0,1\nQD:Due?\nR1:c\nR2:d\n"
     "QI:3,1,0,2\nQD:Tre?\nR1:e\nR2:f\n",
     {"Numeri ufficiali: nessuno manca"}},
    {"RispostaInGrassettoCheVaACapoInCimaAllaPagina",
     // the last line of a right answer in bold opens the next page, in
     // lower case: it ends the answer, it is no topic heading
     {{{"1. Uno?", "A) prima", "**B) **la **seconda **che **va"}},
      {{"**a **capo", "2. Due?", "A) x", "**B) **y"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,2\nQD:Uno?\nR1:prima\nR2:la seconda che va a capo\n"
     "QI:2,1,0,2\nQD:Due?\nR1:x\nR2:y\n",
     {"Numeri ufficiali: nessuno manca"}},
    {"FiligranaECaratteri",
     // watermark letters among the lines; ≤ becomes an entity; a sign the
     // bank cannot hold leaves its question out, with page and line
     {{{"La risposta esatta è sempre la A.", "1. Vale x ≤ 3 «sempre»?", "~", "A) sì, 5 €", "B) no", "2. Il segno ☃?",
        "A) a", "B) b"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Vale x &le; 3 «sempre»?\nR1:sì, 5 €\nR2:no\n",
     {"quesito 2: carattere U+2603 a pagina 1, riga 5", "filigrana tolte: 3"}},
    {"TabellaConRigheSpezzate",
     {{{"| N. | Quesito | Risposta esatta | Risposta 2 | Risposta 3 | Difficoltà",
        "| 1.001 | Chi nomina | Il Presidente | Il Senato | La Camera | Facile", "| | il governo? | della Repubblica",
        "| 1.002 | Quanti sono i | Venti | Dieci | Trenta | Media"}},
      {{"| N. | Quesito | Risposta esatta | Risposta 2 | Risposta 3 | Difficoltà",
        "| | comuni? | | | dieci", "| 1.003 | Che cos'è? | Uno | Due | Tre | Difficile"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1001,1,1,1\nQD:Chi nomina il governo?\nR1:Il Presidente della Repubblica\nR2:Il Senato\nR3:La Camera\n"
     "QI:1002,1,2,1\nQD:Quanti sono i comuni?\nR1:Venti\nR2:Dieci\nR3:Trenta dieci\n"
     "QI:1003,1,3,1\nQD:Che cos'è?\nR1:Uno\nR2:Due\nR3:Tre\n",
     {"quesiti in tabella", "colonna della tabella"}},
    {"DueColonne",
     {{{"La risposta esatta è sempre la A, le altre", "seguono in ordine qualsiasi, come da bando.",
        "1. Prima domanda che va a capo nella", "colonna di sinistra?", "A) uno", "B) due", "C) tre",
        "2. Seconda domanda nella colonna di", "sinistra e lunga?", "A) alfa", "B) beta", "C) gamma",
        "3. Terza domanda che parte", "a sinistra", "e continua?", "A) primo", "B) secondo", "C) terzo",
        "4. Quarta domanda a destra", "con testo?", "A) x", "B) y", "C) z"},
       true}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,1\nQD:Prima domanda che va a capo nella colonna di sinistra?\nR1:uno\nR2:due\nR3:tre\n"
     "QI:2,1,0,1\nQD:Seconda domanda nella colonna di sinistra e lunga?\nR1:alfa\nR2:beta\nR3:gamma\n"
     "QI:3,1,0,1\nQD:Terza domanda che parte a sinistra e continua?\nR1:primo\nR2:secondo\nR3:terzo\n"
     "QI:4,1,0,1\nQD:Quarta domanda a destra con testo?\nR1:x\nR2:y\nR3:z\n",
     {"due colonne: 1"}},
    {"NumeroDiPaginaSottoIlTesto",
     // some writers put the page number inside the text area, just under
     // the last line and far from the margin strip: it follows the pages
     // at one height, so it goes; a year alone on the last line of a
     // wrapped answer stays
     {{{"La risposta esatta è sempre la A.", "1. Uno?", "A) a", "B) b", "2. Due?", "A) a", "B) b",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@400 1"}},
      {{"3. Tre?", "A) a", "B) b", "4. In che anno?", "A) nell'anno", "@12 1948", "B) mai", "@0 ", "@0 ", "@0 ",
        "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@0 ", "@400 2"}},
      {{"5. Cinque?", "A) a", "B) la legge del", "@12 1990"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
     "QI:2,1,0,1\nQD:Due?\nR1:a\nR2:b\n"
     "QI:3,1,0,1\nQD:Tre?\nR1:a\nR2:b\n"
     "QI:4,1,0,1\nQD:In che anno?\nR1:nell'anno 1948\nR2:mai\n"
     "QI:5,1,0,1\nQD:Cinque?\nR1:a\nR2:la legge del 1990\n",
     {"numeri di pagina tolti: 2 righe"}},
    {"ChiaveCheVaACapoDentroUnaCoppia",
     // a key in running text breaks after a pair's number: "3-" / "B"
     {{{"1) Uno?", "a) a1", "b) b1", "2) Due?", "a) a2", "b) b2", "3) Tre?", "a) a3", "b) b3", "4) Quattro?",
        "a) a4", "b) b4", "Chiave delle risposte", "1-B 2-A 3-", "B 4-A"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,2\nQD:Uno?\nR1:a1\nR2:b1\n"
     "QI:2,1,0,1\nQD:Due?\nR1:a2\nR2:b2\n"
     "QI:3,1,0,2\nQD:Tre?\nR1:a3\nR2:b3\n"
     "QI:4,1,0,1\nQD:Quattro?\nR1:a4\nR2:b4\n",
     {"chiave delle risposte"},
     {"Testo non collocato"}},
    {"DueColonneSottoUnTitoloIntero",
     // a first page that opens with a title across both columns: the
     // columns are found below it, and the title is read first
     {{{"BANCA DATI DEL CONCORSO PUBBLICO PER ESAMI - PROVA PRESELETTIVA", "@0 ",
        "La risposta esatta è sempre la A.", "1. Prima domanda?", "A) la risposta giusta",
        "B) una risposta errata", "2. Seconda domanda?", "A) la risposta giusta", "B) una risposta errata",
        "3. Terza domanda?", "A) la risposta giusta", "B) una risposta errata", "4. Quarta domanda?",
        "A) la risposta giusta", "B) una risposta errata",
        "@0 ", "@0 ", "@0 ", "5. Quinta domanda?", "A) la risposta giusta", "B) una risposta errata",
        "6. Sesta domanda?", "A) la risposta giusta", "B) una risposta errata", "7. Settima domanda?",
        "A) la risposta giusta", "B) una risposta errata", "8. Ottava domanda?", "A) la risposta giusta",
        "B) una risposta errata"},
       true}},
     "AM:Quesiti\nNR:2\n" + kOttoDomande,
     {"due colonne: 1", "testo iniziale: BANCA DATI DEL CONCORSO"}},
    {"DueColonneUltimaPaginaCorta",
     // the last page's left column holds one line, too little to show the
     // gutter by itself: the document's gutter holds there too
     {{{
        "La risposta esatta è sempre la A.", "1. Prima domanda?", "A) la risposta giusta", "B) una risposta errata",
        "2. Seconda domanda?",
        "A) la risposta giusta", "B) una risposta errata", "3. Terza domanda?", "A) la risposta giusta",
        "B) una risposta errata", "4. Quarta domanda?", "A) la risposta giusta", "B) una risposta errata",
        "5. Quinta domanda?", "A) la risposta giusta", "B) una risposta errata", "6. Sesta domanda?",
        "A) la risposta giusta", "B) una risposta errata", "7. Settima domanda?", "A) la risposta giusta",
        "B) una risposta errata", "8. Ottava domanda?", "A) la risposta giusta", "@0 ", "@0 "},
       true},
      {{
        "B) una risposta errata", "@0 ", "@0 ", "9. Nona domanda?", "A) la risposta giusta",
        "B) una risposta errata"},
       true}},
     "AM:Quesiti\nNR:2\n" + kOttoDomande +
         "QI:9,1,0,1\nQD:Nona domanda?\nR1:la risposta giusta\nR2:una risposta errata\n",
     {"due colonne: 2"}},
    {"RispostaIndicataDopoLeRisposte",
     // "Risposta esatta: C" after the answers is that question's, not a
     // key's heading; what follows it (a source) is no answer's text
     {{{"1. Uno?", "A) a1", "B) b1", "C) c1", "Risposta esatta: C", "Fonte: art. 3", "2. Due?", "A) a2", "B) b2",
        "C) c2", "Soluzione: a"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,3\nQD:Uno?\nR1:a1\nR2:b1\nR3:c1\n"
     "QI:2,1,0,1\nQD:Due?\nR1:a2\nR2:b2\nR3:c2\n",
     {"indicata dopo le risposte di ogni quesito", "pagina 1, riga 6: Fonte: art. 3"},
     {"chiave delle risposte"}},
    {"SegnoDiSpuntaSullaRispostaEsatta",
     // a check mark after the right answer, as web pages print it, marks it
     // as "*" does
     {{{"Domanda 1", "Uno?", "a) a1 \xE2\x9C\x93", "b) b1", "Domanda 2", "Due?", "a) a2", "b) b2 \xE2\x9C\x94"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Uno?\nR1:a1\nR2:b1\n"
     "QI:2,1,0,2\nQD:Due?\nR1:a2\nR2:b2\n",
     {"segnata da \"*\""}},
    {"TabellaConLeRisposteInUnaCella",
     // a column "Risposte" holds all of a row's answers, each after its
     // label on a line of its own and wrapping; the right one in bold
     {{{"| N. | Domanda | Risposte", "| 1 | Chi firma | A) il dirigente", "| | l'atto finale? | **B) **il **sindaco",
        "| | | C) il segretario", "| | | comunale", "| 2 | Chi approva il bilancio? | **A) **il **consiglio",
        "| | | B) la giunta", "| | | C) il revisore"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,2\nQD:Chi firma l'atto finale?\nR1:il dirigente\nR2:il sindaco\nR3:il segretario comunale\n"
     "QI:2,1,0,1\nQD:Chi approva il bilancio?\nR1:il consiglio\nR2:la giunta\nR3:il revisore\n",
     {"quesiti in tabella", "in grassetto"}},
    {"TitoloInGrassettoMinuscolo",
     // a heading whose text is in lower case (small capitals a browser
     // draws from it), bold with space above, after plain text, is a
     // heading; a bold line in lower case at the top of a page goes on
     // with the bold answer before it
     {{{"**diritto **amministrativo", "1) Chi firma l'atto?", "A) il segretario", "B) **il **dirigente",
        "2) Chi nomina gli assessori?", "A) il prefetto", "B) **il **sindaco **con"}},
      {{"**proprio **decreto", "", "**storia", "3) In che anno fu firmata la Costituzione?", "A) nel 1946",
        "B) **nel **1947"}}},
     "AM:diritto amministrativo\nAM:storia\nNR:2\n"
     "QI:1,1,0,2\nQD:Chi firma l'atto?\nR1:il segretario\nR2:il dirigente\n"
     "QI:2,1,0,2\nQD:Chi nomina gli assessori?\nR1:il prefetto\nR2:il sindaco con proprio decreto\n"
     "QI:3,2,0,2\nQD:In che anno fu firmata la Costituzione?\nR1:nel 1946\nR2:nel 1947\n",
     {"argomenti da intestazioni"}},
    {"RispostaSottolineataNonSiVede",
     // an underline is drawn, not written: no question comes out, and the
     // report says why
     {{{"La risposta esatta \xC3\xA8 sottolineata.", "1) Uno?", "A) a1", "B) b1", "2) Due?", "A) a2", "B) b2"}}},
     "",
     {"sottolineata o colorata", "quesito 1: la risposta esatta non si pu\xC3\xB2 determinare"}},
    {"LetteraAInizioRigaNelTesto",
     // a question's text wraps before "a) del decreto": the answers' own
     // "a)" that follows shows it was text; "b)" out of order never cut
     {{{"La risposta esatta \xC3\xA8 sempre la A.", "1. Ai sensi del comma 1,", "a) del decreto, chi decide?",
        "a) il sindaco", "b) la giunta", "2. Secondo l'articolo 4, lettera", "b) della legge, chi vota?",
        "a) il consiglio", "b) nessuno"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Ai sensi del comma 1, a) del decreto, chi decide?\nR1:il sindaco\nR2:la giunta\n"
     "QI:2,1,0,1\nQD:Secondo l'articolo 4, lettera b) della legge, chi vota?\nR1:il consiglio\nR2:nessuno\n",
     {"sempre la A"}},
    {"TabellaConIlTestoDellaRispostaEsatta",
     // a last column repeats the right answer's text beside all the
     // answers: it says which one is right, it is no answer of its own
     {{{"| N. | Domanda | Risposta A | Risposta B | Risposta esatta", "| 1 | Chi firma? | il sindaco | il dirigente | il dirigente",
        "| 2 | Chi vota? | Il consiglio | la giunta | il consiglio"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,2\nQD:Chi firma?\nR1:il sindaco\nR2:il dirigente\n"
     "QI:2,1,0,1\nQD:Chi vota?\nR1:Il consiglio\nR2:la giunta\n",
     {"quesiti in tabella", "la risposta esatta in una colonna della tabella"}},
    {"RispostaInVerdeNonSiVede",
     {{{"La risposta corretta \xC3\xA8 evidenziata in verde.", "1) Uno?", "A) a1", "B) b1", "2) Due?", "A) a2",
        "B) b2"}}},
     "",
     {"sottolineata o colorata"}},
    {"RisposteSenzaLetteraSottoUnSoloTitolo",
     // one title over cells of answers with no labels: they cannot be told
     // apart, and nothing is made of them
     {{{"| N. | Domanda | Risposte", "| 1 | Chi firma? | il sindaco | il dirigente",
        "| 2 | Chi vota? | il consiglio | la giunta"}}},
     "",
     {"quesito 1: risposte senza lettera sotto un solo titolo di colonna"}},
    {"RisposteAffiancate",
     // answers side by side, parted by wide blanks, are one answer each; a
     // label inside an answer's running text cuts nothing
     {{{"1) Uno?", "A) alfa      B) beta *      C) gamma", "2) Due?", "A) vedi la lettera B) del comma *",
        "B) altro", "C) altro ancora"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,2\nQD:Uno?\nR1:alfa\nR2:beta\nR3:gamma\n"
     "QI:2,1,0,1\nQD:Due?\nR1:vedi la lettera B) del comma\nR2:altro\nR3:altro ancora\n",
     {"risposte affiancate su una riga: 1 riga", "segnata da \"*\""}},
    {"TabellaConParolaSpezzataNellaCella",
     // a narrow cell breaks a word too long for it with no hyphen: the
     // pieces join where the table shows the word whole elsewhere; a real
     // word before an ordinary line break keeps its blank
     {{{"| N. | Quesito | Risposta esatta | Risposta 2 | Risposta 3",
        "| 1 | Chi ha l'amministrazione qui? | Il | Il segretario | L'amministrazion",
        "| | | sindaco | | e regionale", "| 2 | Chi approva il bilancio? | Il consiglio | La giunta | Il revisore"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,1\nQD:Chi ha l'amministrazione qui?\nR1:Il sindaco\nR2:Il segretario\n"
     "R3:L'amministrazione regionale\n"
     "QI:2,1,0,1\nQD:Chi approva il bilancio?\nR1:Il consiglio\nR2:La giunta\nR3:Il revisore\n",
     {"quesiti in tabella"}},
    {"AccentiDisegnatiSopraLaLettera",
     // an accent drawn as a glyph of its own comes as a combining mark
     // after its letter, a dotless i under it: one letter of the bank
     {{{"La risposta esatta e\xCC\x80 sempre la A.", "1. Perche\xCC\x81 la citta\xCC\x80 e\xCC\x80 cos\xC4\xB1\xCC\x80 grande?",
        "A) Per la sua universita\xCC\x80", "B) \xC3\x88 un caso", "C) E\xCC\x80 un altro caso"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,1\nQD:Perch\xC3\xA9 la citt\xC3\xA0 \xC3\xA8 cos\xC3\xAC grande?\nR1:Per la sua universit\xC3\xA0\n"
     "R2:\xC3\x88 un caso\nR3:\xC3\x88 un altro caso\n",
     {"sempre la A"},
     {"U+03"}},
    {"ParoleSillabateAFineRiga",
     // cut words shown whole elsewhere are joined, so is one with no
     // evidence in a document that hyphenates; a compound shown with its
     // hyphen, one of two words shown on their own, and a number keep it
     {{{"La risposta esatta \xC3\xA8 sempre la A.", "1. Chi adotta il provvedi-", "mento dell'amministra-", "zione?",
        "A) Il dirigente dell'amministrazione con un provvedimento", "B) Il decreto-", "legge",
        "C) Un decreto o una legge sulla traspa-", "renza", "2. Qual \xC3\xA8 il quadro socio-economico della regio-",
        "ne?", "A) Il periodo 1948-", "1950", "B) Lo sviluppo socio-", "economico della regione", "C) Nessuno"}}},
     "AM:Quesiti\nNR:3\n"
     "QI:1,1,0,1\nQD:Chi adotta il provvedimento dell'amministrazione?\n"
     "R1:Il dirigente dell'amministrazione con un provvedimento\nR2:Il decreto-legge\n"
     "R3:Un decreto o una legge sulla trasparenza\n"
     "QI:2,1,0,1\nQD:Qual \xC3\xA8 il quadro socio-economico della regione?\nR1:Il periodo 1948-1950\n"
     "R2:Lo sviluppo socio-economico della regione\nR3:Nessuno\n",
     {"sempre la A"}},
    {"TrattinoAFineRigaSenzaSillabazione",
     // a document that shows no hyphenation breaks lines only after a
     // hyphen of its text: the hyphen stays, the blank goes
     {{{"La risposta esatta \xC3\xA8 sempre la A.", "1. Quale rapporto costi-", "benefici si valuta?",
        "A) Il rapporto socio-", "sanitario", "B) Nessuno"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Quale rapporto costi-benefici si valuta?\nR1:Il rapporto socio-sanitario\nR2:Nessuno\n",
     {"sempre la A"}},
    {"NumeroEPuntoACapoNelPrimoQuesito",
     // the first question's text wraps before "2. dell'articolo": the
     // document's questions start at 1 all the same
     {{{"La risposta esatta \xC3\xA8 sempre la A.", "1. Secondo quanto previsto dal comma",
        "2. dell'articolo 3, chi firma?", "A) uno", "B) due", "2. Seconda?", "A) tre", "B) quattro"}}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Secondo quanto previsto dal comma 2. dell'articolo 3, chi firma?\nR1:uno\nR2:due\n"
     "QI:2,1,0,1\nQD:Seconda?\nR1:tre\nR2:quattro\n",
     {"sempre la A"},
     {"testo iniziale"}},
    {"TitoloSuDueRighe",
     // a heading too long for its column wraps, cutting a word
     {{{"La risposta esatta \xC3\xA8 sempre la A.", "", "**DIRITTO **AMMINISTRATIVO **E **CONTA-",
        "**BILIT\xC3\x80 **PUBBLICA", "1. Domanda?", "A) uno", "B) due", "", "**STORIA", "2. Altra?", "A) tre",
        "B) quattro"}}},
     "AM:DIRITTO AMMINISTRATIVO E CONTABILIT\xC3\x80 PUBBLICA\nAM:STORIA\nNR:2\n"
     "QI:1,1,0,1\nQD:Domanda?\nR1:uno\nR2:due\n"
     "QI:2,2,0,1\nQD:Altra?\nR1:tre\nR2:quattro\n",
     {"argomenti da intestazioni"},
     {"Testo non collocato"}},
    {"TitoliInMaiuscoletto",
     // small capitals look like capitals, but the text has them in lower
     // case: the font says it
     {{{"", "^^Diritto ^^amministrativo", "1. Chi firma?", "A) **Il **dirigente", "B) Il sindaco", "", "^^Storia",
        "2. Quando?", "A) Nel 1948", "B) **Nel **1946"}}},
     "AM:Diritto amministrativo\nAM:Storia\nNR:2\n"
     "QI:1,1,0,1\nQD:Chi firma?\nR1:Il dirigente\nR2:Il sindaco\n"
     "QI:2,2,0,2\nQD:Quando?\nR1:Nel 1948\nR2:Nel 1946\n",
     {"argomenti da intestazioni", "in grassetto"},
     {"Testo non collocato"}},
    {"NumeroCheChiudeUnaRigaInFondoAllaPagina",
     // the text area reaches into the page's bottom strip: a number that
     // ends a wrapped sentence, right under its line, is no page number
     {{[] {
          std::vector<std::string> r = {"La risposta esatta \xC3\xA8 sempre la A.", "1. Primo quesito?", "A) uno", "B) due"};
          r.resize(54, "@0 ");
          r.insert(r.end(), {"2. Secondo quesito sulla legge n.", "241?", "@0 ", "@0 ", "1"});
          return r;
      }()},
      {[] {
          std::vector<std::string> r = {"A) tre", "B) quattro"};
          r.resize(54, "@0 ");
          r.insert(r.end(), {"3. Terzo quesito sull'importo di \xE2\x82\xAC", "150?", "A) cinque", "B) sei", "@0 ",
                             "@0 ", "2"});
          return r;
      }()}},
     "AM:Quesiti\nNR:2\n"
     "QI:1,1,0,1\nQD:Primo quesito?\nR1:uno\nR2:due\n"
     "QI:2,1,0,1\nQD:Secondo quesito sulla legge n. 241?\nR1:tre\nR2:quattro\n"
     "QI:3,1,0,1\nQD:Terzo quesito sull'importo di \xE2\x82\xAC 150?\nR1:cinque\nR2:sei\n",
     {"numeri di pagina tolti: 2 righe"}},
};

INSTANTIATE_TEST_SUITE_P(Importa, Famiglie, ::testing::ValuesIn(kCasi),
                         [](const auto& i) { return std::string(i.param.nome); });

// Numbering and answer labels as banks print them.
struct cEtichetta {
    const char* riga;
    bool bDomanda;
    int nNumero;
    const char* resto;
};
class Numerazioni : public ::testing::TestWithParam<cEtichetta> {};
TEST_P(Numerazioni, NumeroUfficialeStampato) {
    const auto& c = GetParam();
    int n = 0;
    std::string resto;
    ASSERT_EQ(Riconosci::InizioDomanda(c.riga, n, resto), c.bDomanda) << c.riga;
    if (c.bDomanda) {
        EXPECT_EQ(n, c.nNumero);
        EXPECT_EQ(resto, c.resto);
    }
}
INSTANTIATE_TEST_SUITE_P(Importa, Numerazioni,
                         ::testing::Values(cEtichetta{"001. Testo", true, 1, "Testo"},
                                           cEtichetta{"12) Testo", true, 12, "Testo"},
                                           cEtichetta{"7 - Testo", true, 7, "Testo"},
                                           cEtichetta{"Domanda 1. - Testo", true, 1, "Testo"},
                                           cEtichetta{"Quesito n. 30: Testo", true, 30, "Testo"},
                                           cEtichetta{"1.061. Testo", true, 1061, "Testo"},
                                           cEtichetta{"1.5 metri", false, 0, ""},
                                           cEtichetta{"2019 anno", false, 0, ""},
                                           cEtichetta{"3-4 volte", false, 0, ""},
                                           cEtichetta{"12a strada", false, 0, ""},
                                           // a list number wider than its indent, glued to the text
                                           cEtichetta{"10.Entrata in vigore", true, 10, "Entrata in vigore"},
                                           cEtichetta{"11.\xC3\x88 vero", true, 11, "\xC3\x88 vero"},
                                           cEtichetta{"3.lgs", false, 0, ""}));

struct cRisposta {
    const char* riga;
    char cLettera; // 0: not an answer label
    const char* resto;
};
class Etichette : public ::testing::TestWithParam<cRisposta> {};
TEST_P(Etichette, LetteraDellaRisposta) {
    const auto& c = GetParam();
    char l = 0;
    std::string resto;
    ASSERT_EQ(Riconosci::EtichettaRisposta(c.riga, l, resto), c.cLettera != 0) << c.riga;
    if (c.cLettera) {
        EXPECT_EQ(l, c.cLettera);
        EXPECT_EQ(resto, c.resto);
    }
}
INSTANTIATE_TEST_SUITE_P(Importa, Etichette,
                         ::testing::Values(cRisposta{"A) uno", 'A', "uno"}, cRisposta{"b) due", 'B', "due"},
                                           cRisposta{"C. tre", 'C', "tre"}, cRisposta{"D - quattro", 'D', "quattro"},
                                           cRisposta{"(E) cinque", 'E', "cinque"},
                                           cRisposta{"A.S.L. locale", 0, ""}, cRisposta{"E' vero", 0, ""},
                                           cRisposta{"A chi spetta", 0, ""}, cRisposta{"F) sei", 0, ""}));

// The first letter's case, on the UTF-8 the parser reads: accented
// letters count, signs and digits are neither.
TEST(Importa, InizialeMinuscolaOMaiuscola) {
    struct cCaso {
        const char* s;
        bool bMinuscola, bMaiuscola;
    };
    for (const cCaso& c : {cCaso{"quale", true, false}, cCaso{"Quale", false, true},
                           cCaso{"\xC3\xA8 vero", true, false}, cCaso{"\xC3\x88 vero", false, true},
                           cCaso{"\xE2\x80\x9Cvero\xE2\x80\x9D", false, false}, cCaso{"12 anni", false, false},
                           cCaso{"", false, false}}) {
        EXPECT_EQ(Testo::IniziaMinuscola(c.s), c.bMinuscola) << c.s;
        EXPECT_EQ(Testo::IniziaMaiuscola(c.s), c.bMaiuscola) << c.s;
    }
}

TEST(Importa, TestoDelBancoMappaIlTipograficoERifiutaIlResto) {
    char32_t rif = 0;
    EXPECT_EQ(TestoBanco("«a» 5 € … “b” ’ x ≥ y ≠ π  <u> & ﬁne", &rif),
              "«a» 5 € … “b” ’ x &ge; y &ne; &pi; &lt;u&gt; &amp; fine");
    EXPECT_EQ(rif, 0u);
    EXPECT_EQ(TestoBanco("neve ☃ e 汉", &rif), "neve ? e ?");
    EXPECT_EQ(rif, 0x2603u);
}

TEST(Importa, PaginaVuotaONessunQuesitoNonDannoBanco) {
    EXPECT_TRUE(Importa({}, {}).sBanco.empty());
    const auto r = Importa(Pagine({{{"Solo un testo", "senza quesiti."}}}), {});
    EXPECT_TRUE(r.sBanco.empty());
    EXPECT_FALSE(r.nonCollocati.empty());
}

// A table whose cells are centred in tall rows: the number sits in the
// middle of its row, the short cells beside it, and the lines of the
// tallest cell run above and below, half a line from the others. Every
// line goes to its own row, in order.
// A line of words on a page made in the test: 5.5 points a character,
// one blank between words, `dAltezza` points tall.
// `dBlank`: the blank between words.
void Riga(cPagina& p, const std::string& t, double x, double y, double dAltezza = 11, double dBlank = 5.5) {
    double dx = 0;
    for (const auto& w : Testo::Parole(t)) {
        cParola v;
        v.sTesto = std::string(w);
        v.x0 = x + dx;
        v.x1 = v.x0 + 5.5 * static_cast<double>(w.size());
        v.y0 = y;
        v.y1 = y + dAltezza;
        p.parole.push_back(v);
        dx += 5.5 * static_cast<double>(w.size()) + dBlank;
    }
}

TEST(Importa, TabellaConCelleCentrateNelleRighe) {
    cPagina p;
    p.nNumero = 1;
    p.dLarghezza = 600;
    p.dAltezza = 840;
    const auto riga = [&](const std::string& t, double x, double y) { Riga(p, t, x, y); };
    riga("N.", 40, 90), riga("Quesito", 80, 90), riga("Risposta esatta", 250, 90), riga("Risposta 2", 370, 90);
    // row 1: a question of five lines, pitch 10; number and answers centred
    for (int k = 0; k < 5; ++k)
        riga(std::string("domanda uno riga ") + char('a' + k), 80, 104 + 10 * k);
    riga("1", 40, 124), riga("esatta uno", 250, 124), riga("altra uno", 370, 119), riga("segue", 370, 129);
    // row 2, after the rule between rows: the second answer is the tallest
    for (int k = 0; k < 4; ++k)
        riga(std::string("altra due ") + char('a' + k), 370, 157 + 10 * k);
    riga("2", 40, 172), riga("domanda due?", 80, 167), riga("finisce", 80, 177), riga("esatta due", 250, 172);
    const auto r = Importa({p}, {});
    EXPECT_EQ(r.sBanco, "AM:Quesiti\nNR:2\n"
                        "QI:1,1,0,1\nQD:domanda uno riga a domanda uno riga b domanda uno riga c domanda uno riga d "
                        "domanda uno riga e\nR1:esatta uno\nR2:altra uno segue\n"
                        "QI:2,1,0,1\nQD:domanda due? finisce\nR1:esatta due\n"
                        "R2:altra due a altra due b altra due c altra due d\n")
        << Rapporto(r);
}

TEST(Importa, DueColonneCheRicomincianoAMetaPagina) {
    // two blocks of two columns on one page (a layout table per block):
    // each block's left column, then its right one
    cPagina p;
    p.nNumero = 1;
    p.dLarghezza = 600;
    p.dAltezza = 840;
    const auto riga = [&](const std::string& t, double x, double y) { Riga(p, t, x, y, 10); };
    riga("Banca dati della prova: la risposta esatta è sempre la A, come dice il bando.", 40, 40);
    const auto quesito = [&](int n, double x, double y) {
        const std::string s = std::to_string(n);
        riga(s + ". Domanda numero " + s + " della prova?", x, y);
        riga("A) prima risposta della domanda " + s, x + 10, y + 12);
        riga("B) seconda risposta della domanda " + s, x + 10, y + 24);
    };
    quesito(1, 40, 100), quesito(2, 40, 140), quesito(3, 320, 100), quesito(4, 320, 140);
    quesito(5, 40, 220), quesito(6, 40, 260), quesito(7, 320, 220), quesito(8, 320, 260);
    quesito(9, 40, 340), quesito(10, 320, 340);
    const auto r = Importa({p}, {});
    std::string atteso = "AM:Quesiti\nNR:2\n";
    for (int n = 1; n <= 10; ++n) {
        const std::string s = std::to_string(n);
        atteso += "QI:" + s + ",1,0,1\nQD:Domanda numero " + s + " della prova?\nR1:prima risposta della domanda " +
                  s + "\nR2:seconda risposta della domanda " + s + "\n";
    }
    EXPECT_EQ(r.sBanco, atteso) << Rapporto(r);
}

TEST(Importa, TitoloDiColonnaSpezzatoSenzaTrattino) {
    // a narrow last column cuts its title: "Esatt" / "a" still names the
    // column of right answers
    cPagina p;
    p.nNumero = 1;
    p.dLarghezza = 600;
    p.dAltezza = 840;
    const auto riga = [&](const std::string& t, double x, double y) { Riga(p, t, x, y, 11); };
    riga("N.", 40, 90), riga("Quesito", 80, 90), riga("Risposta A", 250, 90), riga("Risposta B", 370, 90);
    riga("Esatt", 480, 90), riga("a", 480, 101);
    riga("1", 40, 120), riga("Uno?", 80, 120), riga("x1", 250, 120), riga("y1", 370, 120), riga("B", 480, 120);
    riga("2", 40, 140), riga("Due?", 80, 140), riga("x2", 250, 140), riga("y2", 370, 140), riga("A", 480, 140);
    const auto r = Importa({p}, {});
    EXPECT_EQ(r.sBanco, "AM:Quesiti\nNR:2\n"
                        "QI:1,1,0,2\nQD:Uno?\nR1:x1\nR2:y1\n"
                        "QI:2,1,0,1\nQD:Due?\nR1:x2\nR2:y2\n")
        << Rapporto(r);
}

// A PDF that marks no right answer (the notice says elsewhere that it is
// always the first) gives no bank and says how many questions lacked only
// that; the user's word that it is always A imports them, and never
// overrides an answer the PDF itself states.
TEST(Importa, SenzaSegnoLaRispostaASoloSeLoDiceChiImporta) {
    const auto pagine = Pagine({{{"1. Uno?", "A) a", "B) b", "2. Due?", "A) c", "B) d", "3. Tre", "A) e"}}});
    const auto senza = Importa(pagine, {});
    EXPECT_TRUE(senza.sBanco.empty());
    EXPECT_EQ(senza.nSenzaEsatta, 2) << Rapporto(senza); // the third lacks an answer too
    EXPECT_NE(Rapporto(senza).find("Quesiti importati: 0\n"), std::string::npos) << Rapporto(senza);
    cOpzioni o;
    o.bSempreA = true;
    const auto con = Importa(pagine, o);
    EXPECT_EQ(con.sBanco, "AM:Quesiti\nNR:2\n"
                          "QI:1,1,0,1\nQD:Uno?\nR1:a\nR2:b\n"
                          "QI:2,1,0,1\nQD:Due?\nR1:c\nR2:d\n")
        << Rapporto(con);
    EXPECT_EQ(con.nSenzaEsatta, 0);
    EXPECT_NE(Rapporto(con).find("sempre la A, come indicato all'importazione"), std::string::npos) << Rapporto(con);

    const auto detta = Importa(Pagine({{{"1. Uno?", "A) a", "B) b", "Risposta esatta: B"}}}), o);
    EXPECT_NE(detta.sBanco.find("QI:1,1,0,2\n"), std::string::npos) << Rapporto(detta);

    // a PDF that says it underlines them is no case for "always A"
    const auto sottolineata =
        Importa(Pagine({{{"La risposta esatta \xC3\xA8 sottolineata.", "1. Uno?", "A) a", "B) b", "2. Due?", "A) c",
                          "B) d"}}}),
                {});
    EXPECT_TRUE(sottolineata.sBanco.empty());
    EXPECT_TRUE(sottolineata.bSegnoNonVisto) << Rapporto(sottolineata);
    EXPECT_FALSE(senza.bSegnoNonVisto);
}

TEST(Importa, TitoloNPressatoControIlSuccessivo) {
    // a right-aligned "N." in a cell with little padding stands less than a
    // word from "Domanda", but more than two of the line's blanks; where
    // every title is one word, the line shows no blank: a lone "N." half a
    // line from the next title is a title of its own
    for (const bool bUnaParola : {false, true}) {
        cPagina p;
        p.nNumero = 1;
        p.dLarghezza = 600;
        p.dAltezza = 840;
        const auto riga = [&](const std::string& t, double x, double y) { Riga(p, t, x, y, 11, 2.2); };
        riga("N.", 40, 90), riga("Domanda", 56, 90), riga(bUnaParola ? "A" : "Risposta A", 200, 90);
        riga(bUnaParola ? "B" : "Risposta B", 330, 90), riga("Esatta", 460, 90);
        riga("1", 45.5, 110), riga("Chi firma?", 56, 110), riga("il dirigente", 200, 110);
        riga("il sindaco", 330, 110), riga("B", 460, 110);
        riga("2", 45.5, 130), riga("Chi vota?", 56, 130), riga("il consiglio", 200, 130), riga("la giunta", 330, 130);
        riga("A", 460, 130);
        const auto r = Importa({p}, {});
        EXPECT_EQ(r.sBanco, "AM:Quesiti\nNR:2\n"
                            "QI:1,1,0,2\nQD:Chi firma?\nR1:il dirigente\nR2:il sindaco\n"
                            "QI:2,1,0,1\nQD:Chi vota?\nR1:il consiglio\nR2:la giunta\n")
            << (bUnaParola ? "titoli di una parola\n" : "") << Rapporto(r);
    }
}

TEST(Importa, RisposteInGrigliaVannoACapoNellaLoroColonna) {
    // answers two by two in a grid: each wraps in its own column, also
    // where only the first goes on and the second filled its line; answers
    // side by side in running text still wrap into the last
    cPagina p;
    p.nNumero = 1;
    p.dLarghezza = 600;
    p.dAltezza = 840;
    const auto riga = [&](const std::string& t, double x, double y) { Riga(p, t, x, y, 11, 2.5); };
    riga("1) Prima domanda della prova con un testo lungo quanto la riga?", 40, 100);
    riga("A) alfa uno", 50, 112), riga("B) beta uno beta uno beta", 300, 112);
    riga("alfa due", 50, 124), riga("beta due *", 300, 124);
    riga("alfa tre", 50, 136);
    riga("C) gamma uno", 50, 148), riga("D) delta uno", 300, 148);
    riga("2) Seconda domanda?", 40, 170);
    riga("A) uno", 50, 182), riga("B) due", 150, 182), riga("C) tre che va avanti fino al margine", 250, 182);
    riga("a capo", 50, 194), riga("D) quattro *", 150, 194);
    const auto r = Importa({p}, {});
    EXPECT_EQ(r.sBanco, "AM:Quesiti\nNR:4\n"
                        "QI:1,1,0,2\nQD:Prima domanda della prova con un testo lungo quanto la riga?\n"
                        "R1:alfa uno alfa due alfa tre\nR2:beta uno beta uno beta beta due\nR3:gamma uno\nR4:delta uno\n"
                        "QI:2,1,0,4\nQD:Seconda domanda?\nR1:uno\nR2:due\nR3:tre che va avanti fino al margine a capo\n"
                        "R4:quattro\n")
        << Rapporto(r);
}

TEST(Importa, DifficoltaInDisparteNellaRigaDellaDomanda) {
    // a difficulty set apart at the right of the question's first line, in
    // smaller type or far from the text, is the question's difficulty
    cPagina p;
    p.nNumero = 1;
    p.dLarghezza = 600;
    p.dAltezza = 840;
    Riga(p, "La risposta esatta \xC3\xA8 segnata da un asterisco.", 40, 80);
    Riga(p, "1) Chi firma l'atto del", 40, 100), Riga(p, "Facile", 180, 101, 9);
    Riga(p, "procedimento?", 40, 112);
    Riga(p, "A) il sindaco *", 50, 124), Riga(p, "B) il dirigente", 50, 136);
    Riga(p, "2) Chi vota?", 40, 150), Riga(p, "Difficile", 480, 150);
    Riga(p, "A) il consiglio", 50, 162), Riga(p, "B) la giunta *", 50, 174);
    const auto r = Importa({p}, {});
    EXPECT_EQ(r.sBanco, "AM:Quesiti\nNR:2\n"
                        "QI:1,1,1,1\nQD:Chi firma l'atto del procedimento?\nR1:il sindaco\nR2:il dirigente\n"
                        "QI:2,1,3,2\nQD:Chi vota?\nR1:il consiglio\nR2:la giunta\n")
        << Rapporto(r);
}

TEST(Importa, TitoloSopraUnGruppoDiColonne) {
    // "Risposte" over the answer columns "A" "B" "C" "D", the header of
    // two lines repeated on every page: the group's title names no column,
    // and the line of letters is no page header to take out
    std::vector<cPagina> pagine;
    for (int n = 1; n <= 3; ++n) {
        cPagina p;
        p.nNumero = n;
        p.dLarghezza = 600;
        p.dAltezza = 840;
        const auto riga = [&](const std::string& t, double x, double y) { Riga(p, t, x, y); };
        riga("N.", 40, 60), riga("Domanda", 80, 60), riga("Risposte", 300, 60), riga("Esatta", 520, 60);
        riga("A", 200, 72), riga("B", 280, 72), riga("C", 360, 72), riga("D", 440, 72);
        const std::string s = std::to_string(n);
        riga(s, 40, 90), riga("Domanda " + s + "?", 80, 90), riga("uno", 200, 90), riga("due", 280, 90);
        riga("tre", 360, 90), riga("quattro", 440, 90), riga(std::string(1, static_cast<char>('A' + n)), 520, 90);
        riga("segue " + s, 80, 102);
        pagine.push_back(p);
    }
    const auto r = Importa(pagine, {});
    std::string atteso = "AM:Quesiti\nNR:4\n";
    for (int n = 1; n <= 3; ++n) {
        const std::string s = std::to_string(n);
        atteso += "QI:" + s + ",1,0," + std::to_string(n + 1) + "\nQD:Domanda " + s + "? segue " + s +
                  "\nR1:uno\nR2:due\nR3:tre\nR4:quattro\n";
    }
    EXPECT_EQ(r.sBanco, atteso) << Rapporto(r);
}

TEST(Importa, DueColonneSottoUnTitoloConPieDiPaginaCentrato) {
    // a title across both columns, and a page footer centred in the bottom
    // strip: the footer crosses the gutter too, but is no title, and it is
    // read whole after both columns. The middle of the page falls on a
    // blank of each.
    cPagina p;
    p.nNumero = 1;
    p.dLarghezza = 600;
    p.dAltezza = 840;
    const auto riga = [&](const std::string& t, double x, double y) { Riga(p, t, x, y, 10); };
    Riga(p, "BANCA DATI DEI QUESITI", 247, 70, 10, 2.5);
    riga("La risposta esatta è sempre la A.", 40, 90);
    for (int n = 1; n <= 16; ++n) {
        const std::string s = std::to_string(n);
        const double x = n <= 8 ? 40 : 320, y = 110 + 36 * ((n - 1) % 8);
        riga(s + ". Domanda numero " + s + " della prova di diritto?", x, y);
        riga("A) prima risposta " + s, x + 10, y + 12);
        riga("B) seconda risposta " + s, x + 10, y + 24);
    }
    Riga(p, "Pagina 1 di 1", 264, 800, 10, 2.5);
    const auto r = Importa({p}, {});
    std::string atteso = "AM:Quesiti\nNR:2\n";
    for (int n = 1; n <= 16; ++n) {
        const std::string s = std::to_string(n);
        atteso += "QI:" + s + ",1,0,1\nQD:Domanda numero " + s + " della prova di diritto?\nR1:prima risposta " + s +
                  "\nR2:seconda risposta " + s + "\n";
    }
    EXPECT_EQ(r.sBanco, atteso) << Rapporto(r);
}

// Whether fonts must be read for the rest of a document, from its first
// pages: answers of one question where one is bold and the others are not.
TEST(Importa, ServonoIFontDoveIlGrassettoSegnaLaRisposta) {
    struct cCaso {
        const char* nome;
        std::vector<std::string> righe;
        bool bServono;
    };
    const cCaso casi[] = {
        {"elenco", {"1) Uno?", "A) a1", "B) **b1 **giusta", "2) Due?", "A) **a2 **giusta", "B) b2"}, true},
        {"nessun grassetto", {"1) Uno?", "A) a1", "B) b1", "2) Due?", "A) a2", "B) b2"}, false},
        // answers in one table cell beside the question's text, its number
        // with no sign after it: the first answer of each row closes the
        // row before
        {"risposte in una cella",
         {"| 1 | Uno? | A) a1", "| | | **B) **b1", "| 2 | Due? | **A) **a2", "| | | B) b2"},
         true},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ServonoFont(Pagine({{c.righe}})), c.bServono) << c.nome;
}

TEST(Importa, NomeEdEsameNelleRigheDellEdizione) {
    cOpzioni o;
    o.sNome = "Concorso & prova";
    o.nEsame = 40;
    o.nMinuti = 50;
    const auto r = Importa(Pagine({{{"La risposta esatta è sempre la A", "1. Uno?", "A) a", "B) b"}}}), o);
    EXPECT_EQ(r.sBanco.rfind("ED:Concorso &amp; prova\nES:40,50\nAM:", 0), 0u) << r.sBanco;
}

} // namespace
