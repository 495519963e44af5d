/*
 * Reads, checks and writes the edition of a bank: the ED:, ES:, EQ: and LG: lines that name the
 * exam, size it, set per-topic quotas and map ranges of official numbers to a language letter.
 * LeggiRiga parses one such line into a cEdizione, either setting fields or appending a quota or a
 * language block, and returns an empty string on success or a message. Controlla runs LeggiRiga
 * over a whole bank text to collect line-numbered problems. TestoRighe turns an edition back into
 * lines. Incorporata builds the built-in edition from a language table instead.
 */
#include "bank/edizione.h"

#include <algorithm>
#include <cctype>

#include "bank/quesito.h"

// The first block whose range holds the number decides, so with overlapping blocks the earlier one
// wins; 0 means the number falls in no block.
char cEdizione::Lingua(int nIDGazzetta) const {
    for (const cBloccoLingua& b : lingue)
        if (nIDGazzetta >= b.nPrimo && nIDGazzetta <= b.nUltimo)
            return b.cLettera;
    return 0;
}

// Example: quotas of 10 and 5 questions with nDomandeEsame 40 give a third set {0,0,25}. Quotas
// summing to 40 or more add nothing and are not trimmed.
std::vector<cSetEsame> cEdizione::QuoteEsame() const {
    std::vector<cSetEsame> esame = quote;
    int nSomma = 0;
    for (const cSetEsame& q : quote)
        nSomma += q.NumeroDomande;
    // What the quotas leave of the exam comes from the whole bank.
    if (nSomma < nDomandeEsame)
        esame.push_back(cSetEsame{0, 0, nDomandeEsame - nSomma});
    return esame;
}

cEdizione cEdizione::Incorporata(std::string_view tabella, int nArgomentoLingue) {
    cEdizione e;
    e.quote = {cSetEsame{0, 0, Edizione::kDomandeEsame}};
    // Runs of one letter become one block each.
    for (std::size_t i = 0; i < tabella.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tabella[i])));
        const int id = Edizione::kPrimoIDLingue + static_cast<int>(i);
        if (!e.lingue.empty() && e.lingue.back().cLettera == c && e.lingue.back().nUltimo == id - 1)
            e.lingue.back().nUltimo = id;
        else
            e.lingue.push_back(cBloccoLingua{nArgomentoLingue, c, id, id});
    }
    return e;
}

namespace Edizione {

namespace {

// Comma-separated whole numbers, exactly `n` of them.
bool Numeri(std::string_view testo, std::vector<int>& valori, std::size_t n) {
    // Example: "40,50" with n 2 gives [40,50] and true; "1,2,3" with n 2 reads all three and gives
    // false. On false, valori may hold the numbers read so far, so callers must not use it.
    valori.clear();
    for (;;) {
        const std::size_t fine = testo.find(',');
        int v = 0;
        if (!LeggiIntero(testo.substr(0, fine), v))
            return false;
        valori.push_back(v);
        if (fine == std::string_view::npos)
            break;
        testo.remove_prefix(fine + 1);
    }
    return valori.size() == n;
}

} // namespace

// Only the tag is checked here; LeggiRiga judges the rest of the line.
bool RigaEdizione(std::string_view riga) {
    return riga.starts_with("ED:") || riga.starts_with("ES:") || riga.starts_with("EQ:") ||
           riga.starts_with("LG:");
}

// Expects a line that passes RigaEdizione, since substr(3) needs at least three bytes. A refused
// line leaves e unchanged. A repeated ED: or ES: line overwrites the earlier one, and each EQ: or
// LG: line adds an entry. The messages are UTF-8.
std::string LeggiRiga(std::string_view riga, cEdizione& e) {
    const std::string_view tag = riga.substr(0, 3);
    const std::string_view testo = riga.substr(3);
    std::vector<int> v;
    if (tag == "ED:") {
        // Spaces and tabs around the name are dropped before the empty and length checks, so "ED:
        // " counts as having no name.
        std::string_view nome = testo;
        while (!nome.empty() && (nome.front() == ' ' || nome.front() == '\t'))
            nome.remove_prefix(1);
        while (!nome.empty() && (nome.back() == ' ' || nome.back() == '\t'))
            nome.remove_suffix(1);
        if (nome.empty())
            return "ED: senza il nome del concorso";
        if (nome.size() > kMaxNome)
            return "ED: nome del concorso di " + std::to_string(nome.size()) +
                   " caratteri: al massimo " + std::to_string(kMaxNome);
        e.sNome.assign(nome);
        e.bPropria = true;
        return {};
    }
    if (tag == "ES:") {
        if (!Numeri(testo, v, 2))
            return "ES: servono due numeri, domande e minuti (ES:40,50)";
        // Zero minutes is accepted, while an exam needs at least one question.
        if (v[0] < 1 || v[0] > kMaxDomandeEsame)
            return "ES: domande dell'esame " + std::to_string(v[0]) + " fuori da 1.." +
                   std::to_string(kMaxDomandeEsame);
        if (v[1] < 0 || v[1] > kMaxMinutiEsame)
            return "ES: minuti dell'esame " + std::to_string(v[1]) + " fuori da 0.." +
                   std::to_string(kMaxMinutiEsame);
        e.nDomandeEsame = v[0];
        e.nMinutiEsame = v[1];
        return {};
    }
    if (tag == "EQ:") {
        if (!Numeri(testo, v, 3))
            return "EQ: servono tre numeri, argomento, difficolt\xC3\xA0 e domande (EQ:1,0,10)";
        // Topic 0 is accepted here, the value QuoteEsame uses for questions drawn from the whole
        // bank; a difficulty outside 0..3 is refused.
        if (v[0] < 0 || v[0] > kMaxArgomenti)
            return "EQ: argomento " + std::to_string(v[0]) + " fuori da 0.." +
                   std::to_string(kMaxArgomenti);
        if (v[1] < 0 || v[1] > 3)
            return "EQ: difficolt\xC3\xA0 " + std::to_string(v[1]) + " fuori da 0..3";
        if (v[2] < 1 || v[2] > kMaxDomandeEsame)
            return "EQ: domande " + std::to_string(v[2]) + " fuori da 1.." +
                   std::to_string(kMaxDomandeEsame);
        e.quote.push_back(cSetEsame{v[0], v[1], v[2]});
        return {};
    }
    if (tag == "LG:") {
        // The letter is the second field: the numbers around it.
        const std::size_t a = testo.find(',');
        const std::size_t b = a == std::string_view::npos ? a : testo.find(',', a + 1);
        std::vector<int> argomento;
        char lettera = 0;
        if (a != std::string_view::npos && b != std::string_view::npos && b == a + 2)
            lettera = static_cast<char>(std::toupper(static_cast<unsigned char>(testo[a + 1])));
        if (lettera == 0 || !Numeri(testo.substr(0, a), argomento, 1) ||
            !Numeri(testo.substr(b + 1), v, 2))
            return "LG: servono argomento, lettera, primo e ultimo numero (LG:10,I,3997,4146)";
        if (std::string_view("IFST").find(lettera) == std::string_view::npos)
            return std::string("LG: lingua ") + lettera + " sconosciuta: I, F, S o T";
        if (argomento[0] < 1 || argomento[0] > kMaxArgomenti)
            return "LG: argomento " + std::to_string(argomento[0]) + " fuori da 1.." +
                   std::to_string(kMaxArgomenti);
        if (v[0] < 1 || v[1] < v[0])
            return "LG: intervallo " + std::to_string(v[0]) + "-" + std::to_string(v[1]) +
                   " non valido";
        e.lingue.push_back(cBloccoLingua{argomento[0], lettera, v[0], v[1]});
        return {};
    }
    return "non \xC3\xA8 una riga dell'edizione";
}

// Lines are counted from 1 over the whole bank, not only edition lines, so the numbers match what
// an editor shows. A second ED: or ES: line is reported and skipped, so the first one stays in
// force. Comparing the sizes of quote and lingue before and after LeggiRiga shows which line added
// an entry.
std::vector<std::pair<int, std::string>> Controlla(std::string_view banco, int nArgomenti) {
    std::vector<std::pair<int, std::string>> problemi;
    cEdizione e;
    int nRigaES = 0;
    int nRigaUltimaEQ = 0;
    std::vector<int> righeLG; // parallel to e.lingue
    int nPrimaRiga = 0;       // the first edition line
    int n = 0;
    while (!banco.empty()) {
        const auto fine = banco.find('\n');
        std::string_view riga = banco.substr(0, fine);
        banco = fine == std::string_view::npos ? std::string_view{} : banco.substr(fine + 1);
        ++n;
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        if (!RigaEdizione(riga))
            continue;
        if (nPrimaRiga == 0)
            nPrimaRiga = n;
        if (riga.starts_with("ED:") && e.bPropria) {
            problemi.emplace_back(n, "ED: il nome del concorso \xC3\xA8 gi\xC3\xA0 stato dato");
            continue;
        }
        if (riga.starts_with("ES:") && nRigaES > 0) {
            problemi.emplace_back(n, "ES: l'esame \xC3\xA8 gi\xC3\xA0 stato descritto alla riga " +
                                         std::to_string(nRigaES));
            continue;
        }
        const std::size_t nQuote = e.quote.size();
        const std::size_t nLingue = e.lingue.size();
        std::string errore = LeggiRiga(riga, e);
        if (!errore.empty()) {
            problemi.emplace_back(n, std::move(errore));
            continue;
        }
        if (riga.starts_with("ES:"))
            nRigaES = n;
        if (e.quote.size() > nQuote) {
            nRigaUltimaEQ = n;
            if (e.quote.back().IDArgomento > nArgomenti)
                problemi.emplace_back(n, "EQ: l'argomento " +
                                             std::to_string(e.quote.back().IDArgomento) +
                                             " non esiste: il banco ne ha " +
                                             std::to_string(nArgomenti));
        }
        if (e.lingue.size() > nLingue) {
            const cBloccoLingua& nuovo = e.lingue.back();
            if (nuovo.nArgomento > nArgomenti)
                problemi.emplace_back(n, "LG: l'argomento " + std::to_string(nuovo.nArgomento) +
                                             " non esiste: il banco ne ha " +
                                             std::to_string(nArgomenti));
            // Only the new block is compared with the earlier ones, so each overlapping pair is
            // reported once, on the later line. righeLG[i] gives the line of block i.
            for (std::size_t i = 0; i + 1 < e.lingue.size(); ++i) {
                const cBloccoLingua& b = e.lingue[i];
                if (nuovo.nPrimo <= b.nUltimo && b.nPrimo <= nuovo.nUltimo)
                    problemi.emplace_back(
                        n, "LG: i numeri " + std::to_string(nuovo.nPrimo) + "-" +
                               std::to_string(nuovo.nUltimo) + " si sovrappongono a quelli della riga " +
                               std::to_string(righeLG[i]) + " (" + std::to_string(b.nPrimo) + "-" +
                               std::to_string(b.nUltimo) + ")");
            }
            righeLG.push_back(n);
        }
    }
    if (nPrimaRiga == 0)
        return problemi;
    // Without ED: the loader keeps the built-in edition and ignores these lines, so one problem is
    // reported and the other checks are skipped.
    if (!e.bPropria) {
        problemi.emplace_back(nPrimaRiga, "righe dell'edizione senza ED: (il nome del concorso): "
                                          "il banco resterebbe dell'edizione incorporata e "
                                          "queste righe sarebbero ignorate");
        return problemi;
    }
    int nSomma = 0;
    for (const cSetEsame& q : e.quote)
        nSomma += q.NumeroDomande;
    // Without an ES: line the default exam size is used, and the message says so. The problem is
    // placed at the last EQ: line, so the stable sort puts it back in line order and keeps
    // same-line problems in the order they were found.
    if (nSomma > e.nDomandeEsame)
        problemi.emplace_back(nRigaUltimaEQ,
                              "EQ: le quote sommano " + std::to_string(nSomma) +
                                  " domande, pi\xC3\xB9 delle " + std::to_string(e.nDomandeEsame) +
                                  " dell'esame" + (nRigaES > 0 ? "" : " (senza ES: ne vale " +
                                                                          std::to_string(e.nDomandeEsame) + ")"));
    std::stable_sort(problemi.begin(), problemi.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return problemi;
}

// The built-in edition writes nothing. An edition of its own always gets an ES: line with its
// current values, even when the bank it was read from had none. Lines end in CR LF, as in the rest
// of the bank file.
std::string TestoRighe(const cEdizione& e) {
    std::string out;
    if (!e.bPropria)
        return out;
    const auto riga = [&out](std::string_view tag, const std::string& testo) {
        out.append(tag);
        out.append(testo);
        out.append("\r\n");
    };
    riga("ED:", e.sNome);
    riga("ES:", std::to_string(e.nDomandeEsame) + ',' + std::to_string(e.nMinutiEsame));
    for (const cSetEsame& q : e.quote)
        riga("EQ:", std::to_string(q.IDArgomento) + ',' + std::to_string(q.Difficolta) + ',' +
                        std::to_string(q.NumeroDomande));
    for (const cBloccoLingua& b : e.lingue)
        riga("LG:", std::to_string(b.nArgomento) + ',' + b.cLettera + ',' + std::to_string(b.nPrimo) +
                        ',' + std::to_string(b.nUltimo));
    return out;
}

} // namespace Edizione
