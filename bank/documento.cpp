#include "bank/documento.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "data/lingue.h"
#include "platform/piattaforma.h"
#include "stats/recordbase.h"
#include "bank/sostituzione.h"

namespace {

// Calls f(line) for every line; CR LF, LF and a last line without end.
template <typename F> void PerRiga(std::string_view data, F&& f) {
    std::size_t inizio = 0;
    while (inizio < data.size()) {
        std::size_t fine = data.find('\n', inizio);
        const std::size_t dopo = fine == std::string_view::npos ? data.size() : fine + 1;
        if (fine == std::string_view::npos)
            fine = data.size();
        std::string_view riga = data.substr(inizio, fine - inizio);
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        f(riga);
        inizio = dopo;
    }
}

// Bytes read from a bank file at a time.
constexpr std::uintmax_t kBlocco = std::uintmax_t{1} << 20;

// A bank holds about one question per 250 to 550 bytes; reserving for the
// short end avoids rehashing the code index while a large bank loads.
std::size_t QuesitiStimati(std::uintmax_t byte) { return static_cast<std::size_t>(byte / 400 + 16); }

void FissaEdizione(cDocumento& doc, cEdizione letta) {
    if (letta.bPropria)
        doc.SetEdizione(std::move(letta));
    else
        doc.SetEdizione(cEdizione::Incorporata(TabellaLingue(), doc.Argomenti().Count()));
}

// Turns bank lines into the document's content. The state that spans lines
// (question counter, current question) lives here, so the lines can come
// from a buffer or from a file read block by block.
class LettoreBanco {
public:
    explicit LettoreBanco(cDocumento& doc) : m_doc(doc) {}

    void operator()(std::string_view riga) {
        if (riga.size() < 3)
            return;
        const std::string_view tag = riga.substr(0, 3);
        const std::string_view contenuto = riga.substr(3);
        if (tag == "QD:") {
            if (m_corrente)
                m_corrente->Descrizione.assign(contenuto);
        } else if (tag[0] == 'R' && tag[2] == ':' && tag[1] >= '1' && tag[1] <= '5') {
            if (m_corrente)
                m_corrente->SetRisposta(tag[1] - '0', std::string(contenuto));
        } else if (tag == "QI:") {
            Quesito(contenuto);
        } else if (tag == "AM:") {
            m_doc.Argomenti().Add(contenuto);
        } else if (tag == "NR:") {
            // A count outside 1..5 could not be shuffled; it keeps the default.
            int n = 0;
            if (LeggiIntero(contenuto, n) && n >= 1 && n <= cQuesito::kMaxRisposte)
                m_doc.SetNumRisposte(n);
        } else if (Edizione::RigaEdizione(riga)) {
            // A malformed line is absorbed like any bad field.
            Edizione::LeggiRiga(riga, m_edizione);
        }
    }

    // Once every line is read: the bank's own edition, or the built-in one
    // with its languages in the last topic.
    void Finisci() { FissaEdizione(m_doc, std::move(m_edizione)); }

private:
    void Quesito(std::string_view contenuto) {
        ++m_contatore;
        m_corrente = m_doc.Quesiti().Add(m_contatore).get();
        std::size_t inizio = 0;
        for (int campo = 0; campo < 4; ++campo) {
            const std::size_t fine = contenuto.find(',', inizio);
            const std::string_view pezzo = contenuto.substr(
                inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
            int v = 0;
            if (LeggiIntero(pezzo, v)) {
                switch (campo) {
                case 0: m_corrente->IDGazzetta = v; break;
                case 1: m_corrente->SetArgomento(m_doc.Argomenti().SafeItem(v)); break;
                case 2: m_corrente->Difficolta = v; break;
                case 3: m_corrente->RispostaCorretta = v; break;
                }
            }
            if (fine == std::string_view::npos)
                break;
            inizio = fine + 1;
        }
    }

    cDocumento& m_doc;
    cEdizione m_edizione;
    int m_contatore = 0;
    cQuesito* m_corrente = nullptr; // owned by the document's collection
};

} // namespace

cDocumento::cDocumento() { Clear(); }

void cDocumento::SetNumRisposte(int n) {
    m_numRisposte = n;
    m_quesiti.SetNumeroRisposte(n);
}

void cDocumento::Clear() {
    m_argomenti.Clear();
    m_quesiti.Clear();
    SetNumRisposte(4);
    m_edizione = cEdizione::Incorporata(TabellaLingue(), 0);
}

namespace {

// Bytes of an open bank, block by block, as whole lines: `f` gets a view of
// complete lines (each with its LF but the last of the file). A line longer
// than any bank line throws length_error, a failing read ios_base::failure;
// `f` returns false to stop early.
template <typename F>
void PerBlocchiDiRighe(Piattaforma::cFileLettura& file, std::size_t nBlocco, F&& f) {
    std::vector<char> blocco(nBlocco);
    std::string resto; // a line cut by the end of a block
    for (;;) {
        std::size_t n = 0;
        std::error_code ec;
        if (!file.Leggi(blocco.data(), blocco.size(), n, ec))
            throw std::ios_base::failure("lettura interrotta", ec);
        std::string_view nuovi(blocco.data(), n);
        if (nuovi.empty())
            break;
        if (!resto.empty()) {
            const std::size_t fine = nuovi.find('\n');
            if (fine == std::string_view::npos) {
                if (resto.size() + nuovi.size() > cDocumento::kMaxRiga)
                    throw std::length_error("riga troppo lunga");
                resto.append(nuovi);
                continue;
            }
            resto.append(nuovi.substr(0, fine + 1));
            if (!f(std::string_view(resto)))
                return;
            resto.clear();
            nuovi.remove_prefix(fine + 1);
        }
        const std::size_t ultima = nuovi.rfind('\n');
        const std::size_t intere = ultima == std::string_view::npos ? 0 : ultima + 1;
        if (!f(nuovi.substr(0, intere)))
            return;
        if (nuovi.size() - intere > cDocumento::kMaxRiga)
            throw std::length_error("riga troppo lunga");
        resto.assign(nuovi.substr(intere));
    }
    f(std::string_view(resto));
}

} // namespace

bool cDocumento::LoadFromText(const std::filesystem::path& path) {
    Clear();
    // Only a regular file is a bank, and only as much of it as it held when
    // opened: a folder, a pipe or a device gives no bank at all.
    Piattaforma::cFileLettura file;
    std::error_code ec;
    if (!file.Apri(path, ec))
        return false;
    try {
        // Read in blocks rather than whole: a large bank then costs no
        // buffer of its own size, whose fresh pages dominated the loading
        // time. Room for questions is reserved from what was really read,
        // never from the size the file claims (a sparse file may claim a
        // terabyte). A small file needs no block of the full size.
        LettoreBanco lettore(*this);
        std::uintmax_t letti = 0;
        std::size_t riservati = 0;
        PerBlocchiDiRighe(
            file,
            static_cast<std::size_t>(std::clamp<std::uintmax_t>(file.Dimensione() + 1, 4096, kBlocco)),
            [&](std::string_view righe) {
                letti += righe.size();
                if (const std::size_t stima = QuesitiStimati(letti); stima > riservati) {
                    riservati = std::max(stima, 2 * riservati);
                    m_quesiti.Reserve(riservati);
                }
                PerRiga(righe, lettore);
                return true;
            });
        lettore.Finisci();
    } catch (const std::exception&) {
        // Out of memory, an absurd line, a failing disk: no bank at all
        // rather than part of one.
        Clear();
        return false;
    }
    return true;
}

bool cDocumento::LoadFromBuffer(std::string_view data) {
    Clear();
    try {
        m_quesiti.Reserve(QuesitiStimati(data.size()));
        LettoreBanco lettore(*this);
        PerRiga(data, lettore);
        lettore.Finisci();
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}

bool cDocumento::LoadArgomentiFromText(const std::filesystem::path& path) {
    m_argomenti.Clear();
    Piattaforma::cFileLettura file;
    std::error_code ec;
    if (!file.Apri(path, ec))
        return false;
    try {
        // The topic lines lead the bank, the edition's lines come before
        // the questions: small blocks, and no more of the file than up to
        // the first question. Topics are the leading block of topic lines.
        bool letti = false;
        bool fineArgomenti = false;
        bool fine = false;
        cEdizione edizione;
        PerBlocchiDiRighe(file, 16384, [&](std::string_view righe) {
            PerRiga(righe, [&](std::string_view riga) {
                if (fine)
                    return;
                if (riga.starts_with("QI:")) {
                    fine = true;
                } else if (riga.starts_with("AM:")) {
                    if (!fineArgomenti) {
                        m_argomenti.Add(riga.substr(3));
                        letti = true;
                    }
                } else {
                    fineArgomenti = fineArgomenti || letti;
                    if (Edizione::RigaEdizione(riga))
                        Edizione::LeggiRiga(riga, edizione);
                }
            });
            return !fine;
        });
        FissaEdizione(*this, std::move(edizione));
    } catch (const std::exception&) {
        m_argomenti.Clear();
        return false;
    }
    return true;
}

std::optional<std::string> cDocumento::TestoFile() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(m_quesiti.Count()) * 700);
    const auto riga = [&out](std::string_view tag, std::string_view testo) {
        out.append(tag);
        out.append(testo);
        out.append("\r\n");
    };
    for (const auto& a : m_argomenti)
        riga("AM:", a->Descrizione);
    out += Edizione::TestoRighe(m_edizione);
    if (m_numRisposte != 4)
        riga("NR:", std::to_string(m_numRisposte));
    const int risposte = m_numRisposte == cQuesito::kMaxRisposte ? 5 : 4;
    for (const auto& q : m_quesiti) {
        if (!q->Argomento())
            return std::nullopt;
        riga("QI:", std::to_string(q->IDGazzetta) + ',' + std::to_string(q->Argomento()->Codice) + ',' +
                        std::to_string(q->Difficolta) + ',' + std::to_string(q->RispostaCorretta));
        riga("QD:", q->Descrizione);
        static constexpr const char* kTag[] = {"R1:", "R2:", "R3:", "R4:", "R5:"};
        for (int r = 1; r <= risposte; ++r)
            riga(kTag[r - 1], q->Risposta(r));
    }

    return out;
}

bool cDocumento::SaveToFile(const std::filesystem::path& path) const {
    const std::optional<std::string> testo = TestoFile();
    // A failure never leaves a half-written bank in place of a good one.
    return testo && ModFile::SostituisciFile(path, *testo);
}

void cDocumento::GetRangePerArgomento(const ArgomentoPtr& argomento, int& nPrimoID, int& nUltimoID) const {
    nPrimoID = 0;
    nUltimoID = 0;
    for (const auto& q : m_quesiti) {
        if (q->Argomento() && q->Argomento() == argomento) {
            if (nPrimoID == 0)
                nPrimoID = q->IDGazzetta;
            nUltimoID = q->IDGazzetta;
        } else if (nPrimoID > 0) {
            break;
        }
    }
}

void cDocumento::InitializeRecordBase(const std::filesystem::path& path) const {
    std::error_code ec;
    Piattaforma::EliminaFile(path, ec); // also a read-only one
    cRecordBase base;
    if (!base.CreateNew(path))
        return;
    const std::int64_t n = m_quesiti.Count();
    try {
        if (n > 0)
            base.ClearRecords(1, n);
    } catch (const std::exception&) {
        // A file that could not be filled is found out by the caller's open.
    }
}
