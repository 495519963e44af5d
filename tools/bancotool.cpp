#include "bancotool.h"
#include "sostituzione.h"

#include "cartelle.h"
#include "cp1252.h"
#include "documento.h"
#include "edizione.h"
#include "encoding.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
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

// `chi` and `cosa` name the text in a problem; they are built only then.
// `chiaro` is room for the decoded text, reused from one text to the next.
template <typename Chi, typename Cosa>
void ControllaTesto(std::string_view cifrato, const Cosa& cosa, const Chi& chi,
                    std::string& chiaro, std::vector<std::string>& problemi) {
    // One decoding serves the three checks. Every step of the display
    // conversion turns what it replaces into something not blank and keeps
    // a run of blanks as one, so the display text is blank exactly when
    // the decoded text is; the conversion need not be done.
    if (!ModEncoding::DecodificaSePulita(cifrato, chiaro))
        problemi.push_back(chi() + ": " + cosa() + " non si decodifica correttamente");
    else if (!TestoLeggibile(chiaro))
        problemi.push_back(chi() + ": " + cosa() + " contiene caratteri non validi");
    else if (chiaro.find_first_not_of(' ') == std::string::npos)
        problemi.push_back(chi() + ": " + cosa() + " vuoto");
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

std::string Utf8Di(char32_t cp) {
    // Through Windows-1252 would lose it; build the bytes directly.
    std::string out;
    Cp1252::AppendUtf8(out, cp);
    return out;
}

std::string Timbro(std::time_t quando) {
    // Single-threaded tool: the shared buffer of localtime is safe here.
    const std::tm* t = std::localtime(&quando);
    char buf[32] = "00000000-000000";
    if (t != nullptr)
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", t);
    return buf;
}

// The log of the bank `nome`: its name without extension, then ".log".
std::string NomeRegistro(std::string_view nome) {
    return std::filesystem::path(nome).stem().string() + ".log";
}

// Renames every existing file of `da` to the matching name of `a`; the
// names in `a` were checked free just before.
bool SpostaInBackup(const std::filesystem::path& cartella, std::string_view nome,
                    const NomiBackup& a, std::vector<std::string>& righe) {
    namespace fs = std::filesystem;
    const std::pair<fs::path, fs::path> coppie[] = {
        {cartella / nome, a.banco},
        {cartella / (std::string(nome) + ".rec"), a.statistiche},
        {cartella / NomeRegistro(nome), a.registro}};
    for (const auto& [da, verso] : coppie) {
        std::error_code ec;
        if (!fs::exists(da, ec))
            continue;
        fs::rename(da, verso, ec);
        if (ec) {
            righe.push_back("impossibile spostare " + da.string() + " in " + verso.string());
            return false;
        }
        righe.push_back("copia di sicurezza: " + verso.string());
    }
    return true;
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
                           " argomenti: questa edizione ne richiede " +
                           std::to_string(Edizione::kNumeroArgomenti));
    if (nr < 1 || nr > cQuesito::kMaxRisposte)
        problemi.push_back("risposte per quesito " + std::to_string(nr) + " fuori da 1.." +
                           std::to_string(cQuesito::kMaxRisposte));
    if (doc.Quesiti().Empty())
        problemi.push_back("il banco non contiene quesiti");

    int annullati = 0;
    std::unordered_map<int, int> codicePerID; // official number -> first Codice
    codicePerID.reserve(static_cast<std::size_t>(doc.Quesiti().Count()));
    std::string chiaro;
    for (const auto& q : doc.Quesiti()) {
        // Named only in a problem: building the name for every question
        // cost as much as checking it.
        const auto chi = [&q] {
            return "quesito " + std::to_string(q->Codice) + " (n. " +
                   std::to_string(q->IDGazzetta) + ")";
        };
        if (q->Difficolta == 9)
            ++annullati;
        if (!q->Argomento())
            problemi.push_back(chi() + ": senza argomento");
        if (q->RispostaCorretta < 1 || q->RispostaCorretta > nr)
            problemi.push_back(chi() + ": risposta corretta " + std::to_string(q->RispostaCorretta) +
                               " fuori da 1.." + std::to_string(nr));
        if (q->Difficolta < 0 || (q->Difficolta > 3 && q->Difficolta != 9))
            problemi.push_back(chi() + ": difficoltà " + std::to_string(q->Difficolta) +
                               " non prevista");
        if (q->IDGazzetta <= 0)
            problemi.push_back(chi() + ": numero ufficiale mancante");
        else if (const auto [it, nuovo] = codicePerID.emplace(q->IDGazzetta, q->Codice); !nuovo)
            problemi.push_back(chi() + ": numero ufficiale già usato dal quesito " +
                               std::to_string(it->second));

        ControllaTesto(
            q->Descrizione, [] { return std::string("testo della domanda"); }, chi, chiaro,
            problemi);
        for (int r = 1; r <= TestiRisposta(doc); ++r)
            ControllaTesto(
                q->Risposta(r),
                [r] { return std::string("testo della risposta ") + static_cast<char>('A' + r - 1); },
                chi, chiaro, problemi);
    }
    esito.riepilogo = "argomenti: " + std::to_string(doc.Argomenti().Count()) +
                      ", quesiti: " + std::to_string(doc.Quesiti().Count()) +
                      ", risposte per quesito: " + std::to_string(nr) +
                      ", annullati: " + std::to_string(annullati);
    return esito;
}

Preparazione PreparaBancoPiano(std::string_view dati) {
    Preparazione p;
    const Cp1252::TestoPiano t = Cp1252::DaTestoPiano(dati);
    if (!t.ok) {
        char codice[16];
        std::snprintf(codice, sizeof codice, "U+%04X", static_cast<unsigned>(t.carattere));
        p.errore = "riga " + std::to_string(t.riga) + ": " +
                   (t.carattere == 0 ? std::string("sequenza UTF-8 non valida")
                                     : "il carattere \"" + Utf8Di(t.carattere) + "\" (" + codice +
                                           ") non si può scrivere in Windows-1252");
        return p;
    }
    p.banco = CifraBancoPiano(t.testo);
    return p;
}

bool BancoPiano(std::string_view dati) {
    // Line by line in place, with no list of the lines of a large bank.
    while (!dati.empty()) {
        const auto fine = dati.find('\n');
        std::string_view riga = dati.substr(0, fine);
        dati = fine == std::string_view::npos ? std::string_view{} : dati.substr(fine + 1);
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        if ((riga.starts_with("QD:") || riga.starts_with('R')) && riga.size() > 3 &&
            !ModEncoding::DecodificaPulita(riga.substr(3)))
            return true;
    }
    return false;
}

NomiBackup NomiBackupLiberi(const std::filesystem::path& cartella, std::string_view nome,
                            std::time_t quando) {
    for (;; ++quando) {
        const std::string timbro = Timbro(quando);
        NomiBackup n{cartella / (std::string(nome) + "." + timbro + ".bak"),
                     cartella / (std::string(nome) + ".rec." + timbro + ".bak"),
                     cartella / (NomeRegistro(nome) + "." + timbro + ".bak")};
        std::error_code ec;
        if (!std::filesystem::exists(n.banco, ec) && !std::filesystem::exists(n.statistiche, ec) &&
            !std::filesystem::exists(n.registro, ec))
            return n;
    }
}

EsitoCartella InstallaBanco(std::string_view banco, const std::filesystem::path& cartella,
                            std::string_view nome, std::time_t quando) {
    namespace fs = std::filesystem;
    EsitoCartella esito;
    if (!Cartelle::PreparaCartella(cartella)) {
        esito.righe.push_back("impossibile creare la cartella " + cartella.string());
        return esito;
    }
    const fs::path destinazione = cartella / nome;
    // The new bank goes to a uniquely named file beside the old one and
    // takes its name only once the old one is safe in its backup. Whatever
    // is at the name is moved away, a link too, so the link is not followed.
    ModFile::OpzioniSostituzione opzioni;
    opzioni.bSeguiCollegamento = false;
    ModFile::cSostituzione nuovo(destinazione, opzioni);
    if (!nuovo.Scrivi(banco)) {
        esito.righe.push_back("impossibile scrivere " + destinazione.string() + ": " +
                              nuovo.Errore());
        return esito;
    }
    if (!SpostaInBackup(cartella, nome, NomiBackupLiberi(cartella, nome, quando), esito.righe))
        return esito;
    if (!nuovo.Conferma()) {
        esito.righe.push_back("impossibile scrivere " + destinazione.string() + ": " +
                              nuovo.Errore());
        return esito;
    }
    esito.righe.push_back("banco installato: " + destinazione.string());
    esito.ok = true;
    return esito;
}

EsitoCartella DisinstallaBanco(const std::filesystem::path& cartella, std::string_view nome,
                               std::time_t quando) {
    EsitoCartella esito;
    std::error_code ec;
    if (!std::filesystem::exists(cartella / nome, ec)) {
        esito.righe.push_back("nessun banco " + std::string(nome) + " in " + cartella.string());
        return esito;
    }
    esito.ok = SpostaInBackup(cartella, nome, NomiBackupLiberi(cartella, nome, quando), esito.righe);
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
