#include "bancotool.h"

#include "cp1252.h"
#include "documento.h"
#include "edizione.h"
#include "encoding.h"

#include <algorithm>
#include <unordered_map>

namespace BancoTool {
namespace {

// A decoded text holds only what a bank author can type: no control
// characters besides tab, and none of the five codes Windows-1252 leaves
// undefined. A bank scrambled with another alphabet still decodes, but not
// into such text, so this is what catches it.
bool TestoLeggibile(std::string_view chiaro) {
    return std::none_of(chiaro.begin(), chiaro.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t') || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F ||
               c == 0x90 || c == 0x9D;
    });
}

void ControllaTesto(std::string_view cifrato, const std::string& visuale, const std::string& cosa,
                    const std::string& chi, std::vector<std::string>& problemi) {
    if (!ModEncoding::DecodificaPulita(cifrato))
        problemi.push_back(chi + ": " + cosa + " non si decodifica correttamente");
    else if (!TestoLeggibile(ModEncoding::DecodificaTesto(cifrato)))
        problemi.push_back(chi + ": " + cosa + " contiene caratteri non validi");
    else if (visuale.empty())
        problemi.push_back(chi + ": " + cosa + " vuoto");
}

std::string_view NomeDifficolta(int d) {
    switch (d) {
    case 0:
        return "non classificata";
    case 1:
        return "facile";
    case 2:
        return "media";
    case 3:
        return "difficile";
    case 9:
        return "annullato";
    default:
        return "?";
    }
}

// UTF-8 for a terminal; a line break continues at `rientro`.
std::string PerTerminale(std::string_view testo, std::string_view rientro) {
    const std::string utf8 = Cp1252::ToUtf8(testo);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        out += utf8[i];
        if (utf8[i] == '\n')
            out.append(rientro);
    }
    return out;
}

int TestiRisposta(const cDocumento& doc) {
    return std::clamp(doc.NumRisposte(), 0, cQuesito::kMaxRisposte);
}

} // namespace

std::vector<std::string_view> Righe(std::string_view data) {
    std::vector<std::string_view> righe;
    while (!data.empty()) {
        const auto fine = data.find('\n');
        std::string_view riga = data.substr(0, fine);
        data = fine == std::string_view::npos ? std::string_view{} : data.substr(fine + 1);
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        righe.push_back(riga);
    }
    return righe;
}

std::string CifraBancoPiano(std::string_view piano) {
    std::string out;
    out.reserve(piano.size() * 2);
    for (const std::string_view riga : Righe(piano)) {
        if (riga.starts_with("QD:") || riga.starts_with('R')) {
            const std::string_view tag = riga.substr(0, 3);
            out.append(tag);
            out += ModEncoding::CodificaTesto(riga.substr(tag.size()), false);
        } else {
            out.append(riga);
        }
        out += "\r\n";
    }
    return out;
}

std::string UltimeLettere(std::string_view testo) {
    std::string lettere;
    for (const std::string_view riga : Righe(testo))
        if (!riga.empty())
            lettere += riga.back();
    return lettere;
}

Esito ControllaBanco(const cDocumento& doc) {
    Esito esito;
    auto& problemi = esito.problemi;
    const int nr = doc.NumRisposte();
    if (doc.Argomenti().Count() != Edizione::kNumeroArgomenti)
        problemi.push_back("il banco ha " + std::to_string(doc.Argomenti().Count()) +
                           " argomenti, l'edizione ne prevede " +
                           std::to_string(Edizione::kNumeroArgomenti));
    if (nr < 1 || nr > cQuesito::kMaxRisposte)
        problemi.push_back("risposte per quesito " + std::to_string(nr) + " fuori da 1.." +
                           std::to_string(cQuesito::kMaxRisposte));
    if (doc.Quesiti().Empty())
        problemi.push_back("il banco non contiene quesiti");

    int annullati = 0;
    std::unordered_map<int, int> codicePerID; // official number -> first Codice
    for (const auto& q : doc.Quesiti()) {
        const std::string chi =
            "quesito " + std::to_string(q->Codice) + " (n. " + std::to_string(q->IDGazzetta) + ")";
        if (q->Difficolta == 9)
            ++annullati;
        if (!q->Argomento())
            problemi.push_back(chi + ": senza argomento");
        if (q->RispostaCorretta < 1 || q->RispostaCorretta > nr)
            problemi.push_back(chi + ": risposta corretta " + std::to_string(q->RispostaCorretta) +
                               " fuori da 1.." + std::to_string(nr));
        if (q->Difficolta < 0 || (q->Difficolta > 3 && q->Difficolta != 9))
            problemi.push_back(chi + ": difficoltà " + std::to_string(q->Difficolta) +
                               " non prevista");
        if (q->IDGazzetta <= 0)
            problemi.push_back(chi + ": numero ufficiale mancante");
        else if (const auto [it, nuovo] = codicePerID.emplace(q->IDGazzetta, q->Codice); !nuovo)
            problemi.push_back(chi + ": numero ufficiale già usato dal quesito " +
                               std::to_string(it->second));

        ControllaTesto(q->Descrizione, Cp1252::ToUtf8(q->VisualDescrizione()),
                       "testo della domanda", chi, problemi);
        for (int r = 1; r <= TestiRisposta(doc); ++r)
            ControllaTesto(q->Risposta(r), Cp1252::ToUtf8(q->VisualRisposta(r)),
                           std::string("testo della risposta ") + static_cast<char>('A' + r - 1),
                           chi, problemi);
    }
    esito.riepilogo = "argomenti: " + std::to_string(doc.Argomenti().Count()) +
                      ", quesiti: " + std::to_string(doc.Quesiti().Count()) +
                      ", risposte per quesito: " + std::to_string(nr) +
                      ", annullati: " + std::to_string(annullati);
    return esito;
}

std::string MostraBanco(const cDocumento& doc) {
    std::string out;
    for (const auto& q : doc.Quesiti()) {
        out += "Quesito " + std::to_string(q->Codice) + " - n. " + std::to_string(q->IDGazzetta) +
               " - " +
               (q->Argomento() ? PerTerminale(q->Argomento()->Descrizione, "")
                               : std::string("(senza argomento)")) +
               " - difficoltà: ";
        out.append(NomeDifficolta(q->Difficolta));
        out += '\n';
        out += PerTerminale(q->VisualDescrizione(), "") + '\n';
        for (int r = 1; r <= TestiRisposta(doc); ++r) {
            out += r == q->RispostaCorretta ? " * " : "   ";
            out += static_cast<char>('A' + r - 1);
            out += ") " + PerTerminale(q->VisualRisposta(r), "      ") + '\n';
        }
        out += '\n';
    }
    return out;
}

} // namespace BancoTool
