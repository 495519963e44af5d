/*
 * Implements a single question: bounds-checked access to its five answer slots, and a NUL-joined
 * text form that GetClone uses to copy it. It also provides an in-place shuffle of the answer
 * slots that keeps the correct and given answers attached to their texts, and display texts
 * decoded through ModEncoding. LeggiIntero is the tolerant integer reader that SetSerial relies
 * on.
 */
#include "bank/quesito.h"

#include <charconv>
#include <stdexcept>

#include "bank/encoding.h"
#include "bank/random.h"

namespace {

constexpr char kSeparatore = '\0';

// Strips spaces and tabs at both ends, unlike TrimSpazi below, which strips spaces only and serves
// the display texts.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string TrimSpazi(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

void Controlla(int nLettera) {
    if (nLettera < 1 || nLettera > cQuesito::kMaxRisposte)
        throw std::out_of_range("slot di risposta non valido: " + std::to_string(nLettera));
}

} // namespace

bool LeggiIntero(std::string_view testo, int& valore) {
    // Example: " +42 " trims to "+42", loses the plus and reads 42. "+-4", "12a", "+" and any
    // value beyond int range all fail, and valore keeps its old value on every failure.
    testo = Trim(testo);
    // from_chars takes no plus sign; one is allowed, but only before a digit.
    if (testo.size() > 1 && testo.front() == '+' && testo[1] >= '0' && testo[1] <= '9')
        testo.remove_prefix(1);
    if (testo.empty())
        return false;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
    if (ec != std::errc() || ptr != testo.data() + testo.size())
        return false;
    valore = v;
    return true;
}

const std::string& cQuesito::Risposta(int nLettera) const {
    Controlla(nLettera);
    return m_risposte[nLettera - 1];
}

void cQuesito::SetRisposta(int nLettera, std::string testo) {
    Controlla(nLettera);
    m_risposte[nLettera - 1] = std::move(testo);
}

std::string cQuesito::Serial() const {
    std::string s = std::to_string(Codice);
    s += kSeparatore;
    s += Descrizione;
    s += kSeparatore;
    s += std::to_string(RispostaCorretta);
    s += kSeparatore;
    s += std::to_string(RispostaData);
    s += kSeparatore;
    s += std::to_string(Difficolta);
    for (const auto& r : m_risposte) {
        s += kSeparatore;
        s += r;
    }
    s += kSeparatore;
    s += std::to_string(IDGazzetta);
    return s;
}

void cQuesito::SetSerial(std::string_view serial) {
    std::size_t campo = 0;
    std::size_t inizio = 0;
    while (true) {
        // Each NUL ends one field, so "7\0Testo" sets only Codice and Descrizione, and pieces
        // after the eleventh are ignored. Text fields take an empty piece as an empty string,
        // while an empty numeric piece leaves its field unchanged.
        const std::size_t fine = serial.find(kSeparatore, inizio);
        const std::string_view pezzo =
            serial.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
        switch (campo) {
        case 0: LeggiIntero(pezzo, Codice); break;
        case 1: Descrizione.assign(pezzo); break;
        case 2: LeggiIntero(pezzo, RispostaCorretta); break;
        case 3: LeggiIntero(pezzo, RispostaData); break;
        case 4: LeggiIntero(pezzo, Difficolta); break;
        case 5: case 6: case 7: case 8: case 9: m_risposte[campo - 5].assign(pezzo); break;
        case 10: LeggiIntero(pezzo, IDGazzetta); break;
        default: break;
        }
        if (fine == std::string_view::npos)
            break;
        inizio = fine + 1;
        ++campo;
    }
}

QuesitoPtr cQuesito::GetClone() const {
    auto clone = std::make_shared<cQuesito>();
    // Copying through the text form carries only the eleven serial fields, so the clone's topic
    // and Tag stay empty.
    clone->SetSerial(Serial());
    return clone;
}

void cQuesito::ShuffleAnswers(int nNumRisposte) { ShuffleAnswers(nNumRisposte, cRandom::Shared()); }

void cQuesito::ShuffleAnswers(int nNumRisposte, cRandom& rng) {
    if (nNumRisposte <= 0)
        return;
    // Refuse before touching anything rather than stopping half-way with a
    // question whose slots no longer match its correct answer.
    if (nNumRisposte > kMaxRisposte)
        throw std::out_of_range("numero di risposte non valido: " + std::to_string(nNumRisposte));

    // The old texts and the original correct and given slots are saved first, because slots are
    // overwritten in place and RispostaCorretta changes mid-loop. Reading it live could match a
    // later draw a second time.
    const auto vecchie = m_risposte;
    const int corretta = RispostaCorretta;
    const int data = RispostaData;
    std::array<bool, kMaxRisposte + 1> presa{};
    for (int t = 1; t <= nNumRisposte; ++t) {
        int j = 0;
        do {
            // Slot 1..8 from the byte of the draw; rejection keeps it uniform.
            j = static_cast<int>(static_cast<unsigned>(rng.Next() * 256) % 8) + 1;
        } while (j > nNumRisposte || presa[j]);
        // Example with 3 answers: if slot 1 draws j = 2, it takes the old text of slot 2 and a
        // correct answer of 2 becomes 1. Slots above nNumRisposte keep their texts, and a
        // RispostaData of 0 matches no j and stays 0.
        presa[j] = true;
        m_risposte[t - 1] = vecchie[j - 1];
        if (corretta == j)
            RispostaCorretta = t;
        if (data == j)
            RispostaData = t;
    }
}

std::string cQuesito::VisualDescrizione(bool bLowerCase) const {
    // The text is decoded, formatted with the description flag and optional lower case, then
    // trimmed of spaces only.
    return TrimSpazi(ModEncoding::FormattaTesto(ModEncoding::DecodificaTesto(Descrizione), true, bLowerCase));
}

std::string cQuesito::VisualRisposta(int nLettera) const {
    return TrimSpazi(ModEncoding::FormattaTesto(ModEncoding::DecodificaTesto(Risposta(nLettera)), false));
}
