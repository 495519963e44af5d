#include "documento.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "recordbase.h"

namespace {

bool LeggiFile(const std::filesystem::path& path, std::string& out) {
    // A folder opens as a stream whose reported size is garbage; only a
    // regular file is read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0)
        return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(out.data(), size);
    out.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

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
        if (!f(riga))
            return;
        inizio = dopo;
    }
}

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
}

void cDocumento::LoadFromText(const std::filesystem::path& path) {
    Clear();
    std::string data;
    if (!LeggiFile(path, data))
        return;
    LoadFromBuffer(data);
}

void cDocumento::LoadFromBuffer(std::string_view data) {
    Clear();
    // A bank holds about one question per 700 bytes; reserving avoids
    // rehashing the code index while a large bank loads.
    m_quesiti.Reserve(data.size() / 600 + 16);
    int contatore = 0;
    cQuesito* corrente = nullptr;
    PerRiga(data, [&](std::string_view riga) {
        if (riga.size() < 3)
            return true;
        const std::string_view tag = riga.substr(0, 3);
        const std::string_view contenuto = riga.substr(3);
        if (tag == "QD:") {
            if (corrente)
                corrente->Descrizione.assign(contenuto);
        } else if (tag[0] == 'R' && tag[2] == ':' && tag[1] >= '1' && tag[1] <= '5') {
            if (corrente)
                corrente->SetRisposta(tag[1] - '0', std::string(contenuto));
        } else if (tag == "QI:") {
            ++contatore;
            const QuesitoPtr q = m_quesiti.Add(contatore);
            corrente = q.get();
            std::size_t inizio = 0;
            for (int campo = 0; campo < 4; ++campo) {
                const std::size_t fine = contenuto.find(',', inizio);
                const std::string_view pezzo = contenuto.substr(
                    inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
                int v = 0;
                if (LeggiIntero(pezzo, v)) {
                    switch (campo) {
                    case 0: corrente->IDGazzetta = v; break;
                    case 1: corrente->SetArgomento(m_argomenti.SafeItem(v)); break;
                    case 2: corrente->Difficolta = v; break;
                    case 3: corrente->RispostaCorretta = v; break;
                    }
                }
                if (fine == std::string_view::npos)
                    break;
                inizio = fine + 1;
            }
        } else if (tag == "AM:") {
            m_argomenti.Add(contenuto);
        } else if (tag == "NR:") {
            // A count outside 1..5 could not be shuffled; it keeps the default.
            int n = 0;
            if (LeggiIntero(contenuto, n) && n >= 1 && n <= cQuesito::kMaxRisposte)
                SetNumRisposte(n);
        }
        return true;
    });
}

void cDocumento::LoadArgomentiFromText(const std::filesystem::path& path) {
    m_argomenti.Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::string riga;
    bool letti = false;
    while (std::getline(in, riga)) {
        if (!riga.empty() && riga.back() == '\r')
            riga.pop_back();
        if (riga.compare(0, 3, "AM:") == 0 && riga.size() >= 3) {
            m_argomenti.Add(std::string_view(riga).substr(3));
            letti = true;
        } else if (letti) {
            break;
        }
    }
}

bool cDocumento::SaveToFile(const std::filesystem::path& path) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(m_quesiti.Count()) * 700);
    const auto riga = [&out](std::string_view tag, std::string_view testo) {
        out.append(tag);
        out.append(testo);
        out.append("\r\n");
    };
    for (const auto& a : m_argomenti)
        riga("AM:", a->Descrizione);
    if (m_numRisposte != 4)
        riga("NR:", std::to_string(m_numRisposte));
    const int risposte = m_numRisposte == cQuesito::kMaxRisposte ? 5 : 4;
    for (const auto& q : m_quesiti) {
        if (!q->Argomento())
            return false;
        riga("QI:", std::to_string(q->IDGazzetta) + ',' + std::to_string(q->Argomento()->Codice) + ',' +
                        std::to_string(q->Difficolta) + ',' + std::to_string(q->RispostaCorretta));
        riga("QD:", q->Descrizione);
        static constexpr const char* kTag[] = {"R1:", "R2:", "R3:", "R4:", "R5:"};
        for (int r = 1; r <= risposte; ++r)
            riga(kTag[r - 1], q->Risposta(r));
    }

    // Written beside the target and renamed over it, so a failure never
    // leaves a half-written bank in place of a good one.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            return false;
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        f.flush();
        if (!f) {
            f.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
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
    std::filesystem::remove(path, ec);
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
