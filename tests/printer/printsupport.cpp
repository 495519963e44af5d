/*
 * Helpers for the printer tests that build a plain bank text and its encrypted file, a session
 * text and single questions, plus a docx application and a byte sink whose failures the test
 * switches on. CarteoRegistrato gives a CCarteo whose factory counts each start in a shared
 * Registro and then throws, returns null or hands out an AppRegistrata. That AppRegistrata records
 * saved documents and shown paths in the same Registro, or throws when its flags say so.
 * Paragrafi, Tabelle and Celle read a saved document's body back as paragraph text with style, as
 * tables, and as cell text.
 */
#include "tests/printer/printsupport.h"

#include "tools/bancotool.h"
#include "bank/encoding.h"
#include "tests/core/support/testsupport.h"

#include <stdexcept>

namespace printtest {

// Lines end in CRLF, and question numbers start at 101 while topics and the right answer cycle.
// With 2 topics and 4 answers, question 3 gives "QI:103,1,1,3". An NR: line is written only when
// the answer count is not 4.
std::string BancaPiana(int nArgomenti, int nQuesiti, int nRisposte) {
    std::string s;
    auto riga = [&s](const std::string& r) { s += r + "\r\n"; };
    for (int a = 1; a <= nArgomenti; ++a) {
        riga("AM:Argomento " + std::to_string(a));
    }
    if (nRisposte != 4) {
        riga("NR:" + std::to_string(nRisposte));
    }
    for (int c = 1; c <= nQuesiti; ++c) {
        riga("QI:" + std::to_string(100 + c) + "," + std::to_string((c - 1) % nArgomenti + 1) +
             ",1," + std::to_string((c - 1) % nRisposte + 1));
        riga("QD:Domanda " + std::to_string(c));
        for (int k = 1; k <= nRisposte; ++k) {
            riga("R" + std::to_string(k) + ":Risposta " + std::to_string(c) + "." +
                 std::to_string(k));
        }
    }
    return s;
}

void ScriviBanca(const std::filesystem::path& cartella, const std::string& piana) {
    // The file always has the name zel7.dat and holds the plain text as BancoTool::CifraBancoPiano
    // turns it.
    zel7test::ScriviFile(cartella / "zel7.dat", BancoTool::CifraBancoPiano(piana));
}

// Six CRLF lines: the header, a record line that carries the bank name among fixed fields, "0",
// the codes, and two empty lines.
std::string Sessione(const std::string& codici, const std::string& banca,
                     const std::string& intestazione) {
    return zel7test::Crlf({intestazione, "12/12/2024 10:00:00|0|" + banca + "|0|0|False|True|0|0|1",
                           "0", codici, "", ""});
}

// Question and answer texts go through ModEncoding::CodificaTesto, and answers are numbered from 1
// in the order given.
QuesitoPtr Quesito(int nCodice, const std::string& domanda, std::vector<std::string> risposte,
                   int nCorretta, int nIDGazzetta, int nDifficolta, ArgomentoPtr argomento) {
    auto q = std::make_shared<cQuesito>();
    q->Codice = nCodice;
    q->Descrizione = ModEncoding::CodificaTesto(domanda);
    for (std::size_t k = 0; k < risposte.size(); ++k) {
        q->SetRisposta(static_cast<int>(k) + 1, ModEncoding::CodificaTesto(risposte[k]));
    }
    q->RispostaCorretta = nCorretta;
    q->IDGazzetta = nIDGazzetta;
    q->Difficolta = nDifficolta;
    q->SetArgomento(std::move(argomento));
    return q;
}

namespace {

class AppRegistrata : public docx::IApplication {
public:
    explicit AppRegistrata(std::shared_ptr<Registro> r) : m_r(std::move(r)) {}

    // When saving fails it throws before recording, so documento and percorso keep any earlier
    // save.
    void Save(const docx::Document& doc, const std::filesystem::path& path) override {
        if (m_r->bSalvataggioFallisce) {
            throw docx::WriteError("disco pieno");
        }
        m_r->documento = doc;
        m_r->percorso = path;
    }

    void Show(const std::filesystem::path& path) override {
        if (m_r->bAperturaFallisce) {
            throw docx::ShowError("nessuna applicazione per .docx");
        }
        m_r->aperti.push_back(path);
    }

private:
    std::shared_ptr<Registro> m_r;
};

} // namespace

// Each start is counted before the failure flags are checked, so nAvvii counts failed starts too;
// a throw takes precedence over a null result.
std::unique_ptr<CCarteo> CarteoRegistrato(std::shared_ptr<Registro> registro) {
    return std::make_unique<CCarteo>([registro]() -> std::unique_ptr<docx::IApplication> {
        ++registro->nAvvii;
        if (registro->bFabbricaLancia) {
            throw std::runtime_error("libreria mancante");
        }
        if (registro->bNonAvviabile) {
            return nullptr;
        }
        return std::make_unique<AppRegistrata>(registro);
    });
}

SinkCheSiRiempie::SinkCheSiRiempie(std::unique_ptr<docx::IByteSink> inner, std::size_t nLimite)
    : m_inner(std::move(inner)), m_restanti(nLimite) {}

// An oversized write passes only the remaining budget to the inner sink and then throws, so the
// inner sink gets exactly nLimite bytes. With a limit of 10, writes of 6 and 6 pass 6, then 4,
// then throw.
void SinkCheSiRiempie::Write(std::string_view bytes) {
    if (bytes.size() > m_restanti) {
        m_inner->Write(bytes.substr(0, m_restanti));
        m_restanti = 0;
        throw docx::WriteError("spazio esaurito sul disco");
    }
    m_restanti -= bytes.size();
    m_inner->Write(bytes);
}

void SinkCheSiRiempie::Commit() {
    m_inner->Commit();
}

// Tables and other non-paragraph elements are skipped; document order is kept.
std::vector<Par> Paragrafi(const docx::Document& doc) {
    std::vector<Par> out;
    for (const auto& b : doc.Body()) {
        if (const auto* p = std::get_if<docx::Paragraph>(&b)) {
            out.push_back({p->Text, p->Style});
        }
    }
    return out;
}

// The pointers point into doc and stay valid only while doc lives unchanged.
std::vector<const docx::Table*> Tabelle(const docx::Document& doc) {
    std::vector<const docx::Table*> out;
    for (const auto& b : doc.Body()) {
        if (const auto* t = std::get_if<docx::Table>(&b)) {
            out.push_back(t);
        }
    }
    return out;
}

std::vector<std::vector<std::string>> Celle(const docx::Table& t) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : t.Rows()) {
        auto& r = out.emplace_back();
        for (const auto& c : row) {
            r.push_back(c.Text);
        }
    }
    return out;
}

} // namespace printtest
