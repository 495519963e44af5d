/*
 * Implements the question collection as a vector of shared question pointers in insertion order,
 * plus a map from Codice to vector index. AddObject fills the map, and Item and ItemByCodice read
 * it. Every selection builds a fresh collection through AddObject, so each one keeps its own index
 * map over the same question objects. GetRandomized asks an optional sort-key provider for one key
 * per non-excluded question between its Inizia and Finisci calls, then sorts on that key and a
 * random draw. In the answer strings, position i of the string belongs to the i-th question.
 */
#include "bank/quesiti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "bank/cp1252.h"
#include "bank/random.h"
#include "bank/quesitosorter.h"

namespace {

// Digit of an answer string at `i`, or throws when the string ends early or
// holds something else.
int Cifra(std::string_view s, std::size_t i) {
    // A position past the end is reported rather than read, so a string shorter than the
    // collection stops a setter at that question.
    if (i >= s.size())
        throw std::invalid_argument("stringa delle risposte troppo corta");
    const char c = s[i];
    if (c < '0' || c > '9')
        throw std::invalid_argument("carattere non valido nella stringa delle risposte");
    return c - '0';
}

std::string_view TrimSpazi(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

const QuesitoPtr& cQuesiti::Item(int nIndex) const {
    if (nIndex < 1 || nIndex > Count())
        throw std::out_of_range("quesito inesistente alla posizione " + std::to_string(nIndex));
    return m_items[static_cast<std::size_t>(nIndex - 1)];
}

const QuesitoPtr& cQuesiti::Item(std::string_view sKey) const {
    int codice = 0;
    // Only the canonical spelling is accepted: LeggiIntero would read "cod07" or "cod 7" as 7, but
    // Chiave(7) is "cod7", so comparing the text after "cod" rejects them and the call throws.
    if (sKey.size() > 3 && Cp1252::EqualsNoCase(sKey.substr(0, 3), "cod") &&
        LeggiIntero(sKey.substr(3), codice) && Chiave(codice).substr(3) == sKey.substr(3)) {
        if (const auto it = m_byCodice.find(codice); it != m_byCodice.end())
            return m_items[it->second];
    }
    throw std::out_of_range("quesito inesistente con chiave " + std::string(sKey));
}

QuesitoPtr cQuesiti::ItemByCodice(int nCodice) const {
    const auto it = m_byCodice.find(nCodice);
    return it == m_byCodice.end() ? nullptr : m_items[it->second];
}

std::string cQuesiti::RisposteDate() const {
    std::string s;
    s.reserve(m_items.size());
    for (const auto& q : m_items)
        s += std::to_string(q->RispostaData);
    return s;
}

void cQuesiti::SetRisposteDate(std::string_view s) {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->RispostaData = Cifra(s, i);
}

std::string cQuesiti::RisposteCorrette() const {
    std::string s;
    s.reserve(m_items.size());
    for (const auto& q : m_items)
        s += std::to_string(q->RispostaCorretta);
    return s;
}

void cQuesiti::SetRisposteCorrette(std::string_view s) {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->RispostaCorretta = Cifra(s, i);
}

void cQuesiti::SetRisposteCorretteFix(std::string_view s) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        cQuesito& q = *m_items[i];
        const int c = Cifra(s, i);
        // Unanswered questions and those already at the saved slot are left alone. Otherwise, with
        // RispostaCorretta 3 and saved digit 1, the texts of slots 3 and 1 trade places and
        // RispostaCorretta becomes 1, while RispostaData keeps its slot number.
        if (q.RispostaCorretta == c || q.RispostaData == 0)
            continue;
        if (c < 1 || c > cQuesito::kMaxRisposte)
            throw std::invalid_argument("slot corretto non valido nella stringa delle risposte");
        std::string testo = q.Risposta(q.RispostaCorretta); // throws on a bad slot before any change
        q.SetRisposta(q.RispostaCorretta, q.Risposta(c));
        q.SetRisposta(c, std::move(testo));
        q.RispostaCorretta = c;
    }
}

int cQuesiti::NumRisposteEsatte() const {
    // Excluded questions are counted too; an unanswered question (0) counts only when its
    // RispostaCorretta is also 0.
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const QuesitoPtr& q) {
        return q->RispostaData == q->RispostaCorretta;
    }));
}

cQuesiti cQuesiti::GetFirstN(int nQuanti) const {
    cQuesiti out;
    // A negative count gives an empty collection, and a count above Count() gives all of it.
    const int n = std::clamp(nQuanti, 0, Count());
    out.Reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.AddObject(m_items[static_cast<std::size_t>(i)]);
    return out;
}

cQuesiti cQuesiti::EliminaQuesitiAnnullati() const {
    cQuesiti out;
    out.Reserve(m_items.size());
    for (const auto& q : m_items) {
        if (!q->Escluso())
            out.AddObject(q);
    }
    return out;
}

cQuesiti cQuesiti::GetRangeGazzetta(int nPrimoID, int nUltimoID) const {
    // A last number of 0 or less means no upper bound: (10, 0) keeps every non-excluded question
    // numbered from 10 up to 999999.
    const int ultimo = nUltimoID > 0 ? nUltimoID : 999999;
    cQuesiti out;
    for (const auto& q : m_items) {
        if (q->IDGazzetta >= nPrimoID && q->IDGazzetta <= ultimo && !q->Escluso())
            out.AddObject(q);
    }
    return out;
}

cQuesiti cQuesiti::FilterByArgomento(const ArgomentoPtr& oArgomento) const {
    cQuesiti out;
    for (const auto& q : m_items) {
        // Matches by pointer identity, not by Codice; questions without a topic match nothing, and
        // so does a null argument.
        if (q->Argomento() && q->Argomento() == oArgomento)
            out.AddObject(q);
    }
    return out;
}

cQuesiti cQuesiti::GetRandomized(IQuesitoSorter* sorter, std::string* sErrore) const {
    cRandom& rng = cRandom::Shared();
    rng.ReseedFromClock();

    // The order key sits in a 16-character column padded with blanks, so
    // comparing the padded bytes is the text order the keys are made for.
    struct Riga {
        std::array<char, 16> ordine;
        int casuale; // 0..99000: five zero-padded digits compare as numbers
        std::size_t indice;
    };
    std::vector<Riga> righe;
    righe.reserve(m_items.size());
    // Finisci runs on every way out, so a provider keeps nothing it fetched.
    struct Fine {
        IQuesitoSorter* sorter;
        ~Fine() {
            if (sorter)
                sorter->Finisci();
        }
    } fine{sorter};
    // Inizia and GetOrder may throw, and a key longer than 16 characters throws below, so every
    // failure ends in the same empty result.
    try {
        if (sorter)
            sorter->Inizia(*this);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const cQuesito& q = *m_items[i];
            if (q.Escluso())
                continue;
            Riga r{};
            r.ordine.fill(' ');
            // The draw breaks ties between equal keys; with no sorter every key is all blanks, so
            // the order comes from the draw alone.
            r.casuale = static_cast<int>(std::lround(rng.Next() * 99000));
            r.indice = i;
            if (sorter) {
                const std::string chiave = sorter->GetOrder(q);
                if (chiave.size() > r.ordine.size())
                    throw std::length_error("chiave di ordinamento oltre 16 caratteri");
                // Left out rows need no sorting.
                if (TrimSpazi(chiave) == kSkip)
                    continue;
                // A shorter key keeps the blank padding after it, so "5" sorts after "10" unless
                // the provider pads numbers to a fixed width, as ChiaveOrdine does.
                std::memcpy(r.ordine.data(), chiave.data(), chiave.size());
            }
            righe.push_back(r);
        }
    } catch (const std::exception& e) {
        if (sErrore)
            *sErrore = e.what();
        // Rows already built are dropped; Fine still calls Finisci on the way out.
        return {};
    }
    // std::sort is not stable, so rows equal in both key and draw come out in no fixed order.
    std::sort(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) {
        if (const int c = std::memcmp(a.ordine.data(), b.ordine.data(), a.ordine.size()); c != 0)
            return c < 0;
        return a.casuale < b.casuale;
    });
    cQuesiti out;
    out.Reserve(righe.size());
    for (const Riga& r : righe)
        out.AddObject(m_items[r.indice]);
    return out;
}

cQuesiti cQuesiti::GetSorted() const {
    std::vector<std::pair<std::string, std::size_t>> chiavi;
    chiavi.reserve(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        chiavi.emplace_back(Cp1252::ToLower(std::string_view(m_items[i]->Descrizione).substr(0, 127)), i);
    std::stable_sort(chiavi.begin(), chiavi.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    cQuesiti out;
    out.Reserve(m_items.size());
    for (const auto& [chiave, i] : chiavi)
        out.AddObject(m_items[i]);
    return out;
}

QuesitoPtr cQuesiti::Add(int nCodice) {
    auto q = std::make_shared<cQuesito>();
    q->Codice = nCodice;
    AddObject(q);
    return q;
}

const QuesitoPtr& cQuesiti::AddObject(QuesitoPtr oQuesito) {
    if (!oQuesito)
        throw std::invalid_argument("quesito nullo");
    // The index recorded is the vector's size before the new element goes in; on a duplicate
    // Codice neither container changes.
    const auto [it, nuovo] = m_byCodice.try_emplace(oQuesito->Codice, m_items.size());
    if (!nuovo)
        throw std::invalid_argument("chiave duplicata: " + Chiave(oQuesito->Codice));
    m_items.push_back(std::move(oQuesito));
    // The returned reference lasts only until the vector next grows.
    return m_items.back();
}

void cQuesiti::ShuffleAnswers() {
    cRandom& rng = cRandom::Shared();
    rng.ReseedFromClock();
    for (const auto& q : m_items)
        q->ShuffleAnswers(m_numeroRisposte, rng);
}

int cQuesiti::NumberOfCorrectAnswers(int nLettera) const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [nLettera](const QuesitoPtr& q) {
        return q->RispostaCorretta == nLettera;
    }));
}

void cQuesiti::Clear() {
    // Both containers are emptied together so that the index map never points past the vector.
    m_items.clear();
    m_byCodice.clear();
}

void cQuesiti::Reserve(std::size_t n) {
    m_items.reserve(n);
    m_byCodice.reserve(n);
}
