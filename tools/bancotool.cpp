#include "tools/bancotool.h"
#include "bank/sostituzione.h"
#include "bank/banche.h"

#include "bank/cartelle.h"
#include "bank/cp1252.h"
#include "bank/documento.h"
#include "bank/edizione.h"
#include "bank/encoding.h"
#include "bank/errori.h"
#include "memoria/padronanza.h"
#include "platform/piattaforma.h"
#include "platform/sostituzione_sistema.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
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

std::string Nome(const std::filesystem::path& p) {
    return Piattaforma::Utf8DaPercorso(p);
}

// The three files a bank has in use in `cartella`.
NomiBackup InUso(const std::filesystem::path& cartella, std::string_view nome) {
    return {cartella / nome, cartella / (std::string(nome) + ".rec"), cartella / NomeRegistro(nome)};
}

bool Esiste(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// The whole content of a file, nullopt when it cannot be read; through the
// one reader of whole files.
std::optional<std::string> Contenuto(const std::filesystem::path& p, std::error_code& ec) {
    Piattaforma::cFileLettura file;
    if (!file.Apri(p, ec))
        return std::nullopt;
    try {
        std::string dati;
        dati.reserve(static_cast<std::size_t>(file.Dimensione()));
        char blocco[65536];
        for (std::size_t n = 0; file.Leggi(blocco, sizeof blocco, n, ec) && n > 0;)
            dati.append(blocco, n);
        if (ec)
            return std::nullopt;
        return dati;
    } catch (const std::exception&) {
        ec = std::make_error_code(std::errc::not_enough_memory);
        return std::nullopt;
    }
}

std::optional<std::string> Contenuto(const std::filesystem::path& p) {
    std::error_code ec;
    return Contenuto(p, ec);
}

// True when both files can be read and hold the same bytes.
bool StessoContenuto(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ea, eb;
    if (std::filesystem::file_size(a, ea) != std::filesystem::file_size(b, eb) || ea || eb)
        return false;
    const auto x = Contenuto(a);
    return x && x == Contenuto(b);
}

// True when the file `p` holds exactly `dati`.
bool Contiene(const std::filesystem::path& p, std::string_view dati) {
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) != dati.size() || ec)
        return false;
    const auto x = Contenuto(p);
    return x && *x == dati;
}

// `dati` as the new file `a`: written whole to a temporary name and on the
// disk before it takes its name, so that `a` never exists half written,
// whatever stops the program (a full disk, a kill). The name is free: it was
// chosen under the folder's lock.
bool ScriviCompleto(std::string_view dati, const std::filesystem::path& a, std::error_code& ec) {
    namespace S = Piattaforma::Sostituzione;
    static std::mt19937_64 generatore{std::random_device{}()};
    static constexpr char kCifre[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::filesystem::path temporaneo;
    int fd = -1;
    for (int tentativo = 0; tentativo < 16 && fd < 0; ++tentativo) {
        std::string coda = ".";
        std::uint64_t v = generatore();
        for (int i = 0; i < 10; ++i, v /= 36)
            coda += kCifre[v % 36];
        temporaneo = a.parent_path() / ".";
        temporaneo += a.filename();
        temporaneo += coda + ".tmp";
        ec.clear();
        fd = S::CreaNuovo(temporaneo, ec);
        if (fd < 0 && ec != std::errc::file_exists)
            return false;
    }
    if (fd < 0)
        return false;
    std::error_code chiusura;
    const bool scritto = S::ScriviTutto(fd, dati, ec) && S::Sincronizza(fd, ec);
    const bool chiuso = S::Chiudi(fd, chiusura);
    if (scritto && !chiuso)
        ec = chiusura;
    std::error_code ignora;
    if (!scritto || !chiuso || !S::Rinomina(temporaneo, a, ec)) {
        std::filesystem::remove(temporaneo, ignora);
        return false;
    }
    S::SincronizzaCartella(a.parent_path());
    return true;
}

// Renames `da` to `a` in one step (replacing `a`), saying so in `righe`.
bool Sposta(const std::filesystem::path& da, const std::filesystem::path& a, std::vector<std::string>& righe,
            const std::string& riuscito) {
    std::error_code ec;
    if (!Piattaforma::Sostituzione::Rinomina(da, a, ec)) {
        righe.push_back("impossibile spostare " + Nome(da) + " in " + Nome(a) + ": " + ModErrori::Motivo(ec));
        return false;
    }
    Piattaforma::Sostituzione::SincronizzaCartella(a.parent_path());
    righe.push_back(riuscito);
    return true;
}

// Renames a backup back into use.
bool Riporta(const std::filesystem::path& da, const std::filesystem::path& a, std::vector<std::string>& righe) {
    return Sposta(da, a, righe, "ripristinato: " + Nome(a) + " (da " + Nome(da.filename()) + ")");
}

// Makes the bank, statistics and log in use in `cartella` a new backup.
// The bank is copied, whole and on the disk before anything else moves, and
// stays in use: the caller replaces or removes it in one step, so that at
// every moment some bank is in use. Statistics and log are renamed: they
// belong to that bank alone. When the folder holds statistics or a log but
// no bank of its own, they belong to the bank found elsewhere (`altrove`,
// the shipped one), and a copy of that bank goes into the backup with them,
// so that each backup names the bank its statistics count for.
//
// One copy per distinct bank: a bank alone that is already in a backup is
// not copied again, and an older backup that holds nothing but a copy of
// the bank just saved is removed.
bool MettiInBackup(const std::filesystem::path& cartella, std::string_view nome, std::time_t quando,
                   const std::filesystem::path& altrove, std::vector<std::string>& righe) {
    namespace fs = std::filesystem;
    const NomiBackup vivi = InUso(cartella, nome);
    const NomiBackup copia = NomiBackupLiberi(cartella, nome, quando);
    const bool bCompagni = Esiste(vivi.statistiche) || Esiste(vivi.registro);
    std::error_code ec;
    fs::path origine;
    std::string nota;
    if (Esiste(vivi.banco)) {
        origine = vivi.banco;
    } else if (bCompagni && !altrove.empty() && fs::is_regular_file(altrove, ec)) {
        origine = altrove;
        nota = " (il banco distribuito, a cui valgono le statistiche)";
    }
    if (!origine.empty()) {
        const auto dati = Contenuto(origine, ec);
        if (!dati) {
            righe.push_back("impossibile spostare " + Nome(origine) + " in " + Nome(copia.banco) + ": " +
                            ModErrori::Motivo(ec));
            return false;
        }
        std::vector<CopiaSicurezza> doppie;
        for (auto& c : ElencaBackup(cartella, nome))
            if (c.bBanco && !c.bStatistiche && !c.bRegistro && Contiene(c.file.banco, *dati))
                doppie.push_back(std::move(c));
        if (!bCompagni && !doppie.empty()) {
            righe.push_back("il banco " + Nome(origine) + " \xC3\xA8 gi\xC3\xA0 nella copia di sicurezza " +
                            Nome(doppie.front().file.banco));
        } else {
            if (!ScriviCompleto(*dati, copia.banco, ec)) {
                righe.push_back("impossibile spostare " + Nome(origine) + " in " + Nome(copia.banco) + ": " +
                                ModErrori::Motivo(ec));
                return false;
            }
            righe.push_back("copia di sicurezza: " + Nome(copia.banco) + nota);
            for (const auto& d : doppie) {
                if (fs::remove(d.file.banco, ec))
                    righe.push_back("rimossa la copia doppia " + Nome(d.file.banco));
            }
        }
    }
    const std::pair<fs::path, fs::path> coppie[] = {{vivi.statistiche, copia.statistiche},
                                                    {vivi.registro, copia.registro}};
    for (const auto& [da, verso] : coppie)
        if (Esiste(da) && !Sposta(da, verso, righe, "copia di sicurezza: " + Nome(verso)))
            return false;
    return true;
}

// Empty when the backup's bank can be put in use; otherwise why not. A
// backup cut short (an empty file, a bank that ends mid-question) does not
// pass: a bank that looks like one must pass the tool's own check.
std::string MotivoCopiaNonValida(const std::filesystem::path& banco) {
    std::error_code ec;
    const auto dati = Contenuto(banco, ec);
    if (!dati)
        return "non si legge (" + ModErrori::Motivo(ec) + ")";
    if (dati->empty())
        return "\xC3\xA8 vuota";
    if (dati->starts_with("AM:") || dati->find("\nAM:") != std::string::npos ||
        dati->find("\nQI:") != std::string::npos) {
        cDocumento doc;
        if (!doc.LoadFromBuffer(*dati))
            return "non si carica";
        const auto esito = ControllaBanco(doc);
        if (!esito.problemi.empty())
            return "non \xC3\xA8 un banco integro (" + esito.problemi.front() + ")";
    }
    return {};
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
    const cEdizione& edizione = doc.Edizione();
    if (!edizione.ArgomentiAmmessi(doc.Argomenti().Count())) {
        if (edizione.bPropria)
            problemi.push_back("il banco ha " + std::to_string(doc.Argomenti().Count()) +
                               " argomenti: un'edizione ne ha da " +
                               std::to_string(Edizione::kMinArgomenti) + " a " +
                               std::to_string(Edizione::kMaxArgomenti));
        else
            problemi.push_back("il banco ha " + std::to_string(doc.Argomenti().Count()) +
                               " argomenti: questa edizione ne richiede " +
                               std::to_string(Edizione::kNumeroArgomenti));
    }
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
        if (q->Escluso())
            ++annullati;
        if (!q->Argomento())
            problemi.push_back(chi() + ": senza argomento");
        if (q->RispostaCorretta < 1 || q->RispostaCorretta > nr)
            problemi.push_back(chi() + ": risposta corretta " + std::to_string(q->RispostaCorretta) +
                               " fuori da 1.." + std::to_string(nr));
        if (q->Difficolta < 0 || (q->Difficolta > 3 && !q->Escluso()))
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
    if (edizione.bPropria) {
        esito.riepilogo += "; edizione: " + Cp1252::ToUtf8(edizione.sNome) + ", esame: " +
                           std::to_string(edizione.nDomandeEsame) + " domande in " +
                           std::to_string(edizione.nMinutiEsame) + " minuti, lingue straniere: " +
                           (edizione.HaLingue() ? "s\xC3\xAC" : "no");
    }
    return esito;
}

Preparazione PreparaBancoPiano(std::string_view dati) {
    Preparazione p;
    const Cp1252::TestoPiano t = Cp1252::DaTestoPiano(dati);
    if (t.ok) {
        p.banco = CifraBancoPiano(t.testo);
        return p;
    }
    const std::string riga = "riga " + std::to_string(t.riga) + ": ";
    char codice[16];
    switch (t.rifiuto) {
    case Cp1252::Rifiuto::Utf16:
        p.errore = "il file \xC3\xA8 in UTF-16 (\"Unicode\" per alcuni editor): il banco "
                   "dev'essere in UTF-8 o in Windows-1252";
        break;
    case Cp1252::Rifiuto::Misto:
        std::snprintf(codice, sizeof codice, "0x%02X", static_cast<unsigned>(t.carattere));
        p.errore = riga + "il byte " + codice + " non \xC3\xA8 UTF-8, ma la riga " +
                   std::to_string(t.rigaUtf8) +
                   " \xC3\xA8 in UTF-8: salvare il file tutto in UTF-8 o tutto in Windows-1252";
        break;
    case Cp1252::Rifiuto::Carattere:
        std::snprintf(codice, sizeof codice, "U+%04X", static_cast<unsigned>(t.carattere));
        p.errore = riga + "il carattere \"" + Utf8Di(t.carattere) + "\" (" + codice +
                   ") non si pu\xC3\xB2 scrivere in Windows-1252";
        break;
    case Cp1252::Rifiuto::Utf8Rotto:
    case Cp1252::Rifiuto::Nessuno:
        p.errore = riga + "sequenza UTF-8 non valida";
        break;
    }
    return p;
}

std::vector<std::string> ControllaRighe(std::string_view banco) {
    std::vector<std::string> problemi;
    int n = 0;
    while (!banco.empty()) {
        const auto fine = banco.find('\n');
        std::string_view riga = banco.substr(0, fine);
        banco = fine == std::string_view::npos ? std::string_view{} : banco.substr(fine + 1);
        ++n;
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        // Windows-1252: one byte, one character.
        if (riga.starts_with("AM:") && riga.size() - 3 > kMaxTitolo)
            problemi.push_back("riga " + std::to_string(n) + ": titolo dell'argomento di " +
                               std::to_string(riga.size() - 3) + " caratteri: al massimo " +
                               std::to_string(kMaxTitolo));
    }
    return problemi;
}

Esito ControllaTutto(std::string_view banco, const cDocumento& doc) {
    Esito esito = ControllaBanco(doc);
    std::vector<std::string> problemi = ControllaRighe(banco);
    for (auto& [nRiga, problema] : Edizione::Controlla(banco, doc.Argomenti().Count()))
        problemi.push_back("riga " + std::to_string(nRiga) + ": " + problema);
    problemi.insert(problemi.end(), std::make_move_iterator(esito.problemi.begin()),
                    std::make_move_iterator(esito.problemi.end()));
    esito.problemi = std::move(problemi);
    return esito;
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
                            std::string_view nome, std::time_t quando,
                            const std::filesystem::path& altrove) {
    namespace fs = std::filesystem;
    EsitoCartella esito;
    if (!Cartelle::PreparaCartella(cartella)) {
        // Asked again for the system's reason.
        std::error_code ec;
        fs::create_directories(cartella, ec);
        esito.righe.push_back("impossibile creare la cartella " + Nome(cartella) + ": " +
                              ModErrori::Motivo(ec ? ec : std::make_error_code(std::errc::permission_denied)));
        return esito;
    }
    const fs::path destinazione = cartella / nome;
    // The same bank again: its statistics and log still describe it.
    if (fs::is_regular_file(fs::symlink_status(destinazione)) && Contiene(destinazione, banco)) {
        esito.righe.push_back("il banco " + Nome(destinazione) + " \xC3\xA8 gi\xC3\xA0 questo: nulla cambia");
        esito.ok = true;
        return esito;
    }
    // The new bank is written whole beside the old one first; the old one
    // is copied into its backup and stays in use until the new one takes
    // its name in one step. Whatever is at the name is replaced, a link
    // too, so the link is not followed.
    ModFile::OpzioniSostituzione opzioni;
    opzioni.bSeguiCollegamento = false;
    ModFile::cSostituzione nuovo(destinazione, opzioni);
    if (!nuovo.Scrivi(banco)) {
        esito.righe.push_back("impossibile scrivere " + Nome(destinazione) + ": " + nuovo.Errore());
        return esito;
    }
    if (!MettiInBackup(cartella, nome, quando, altrove, esito.righe))
        return esito;
    if (!nuovo.Conferma()) {
        esito.righe.push_back("impossibile scrivere " + Nome(destinazione) + ": " + nuovo.Errore());
        return esito;
    }
    esito.righe.push_back("banco installato: " + Nome(destinazione));
    esito.ok = true;
    return esito;
}

namespace {

// Puts the backup `c` in use (see RipristinaBackup); `c` was checked.
// `bCopia`: the backup's bank is copied into use and the backup stays, so
// that it is still known as the first bank the next time.
bool Ripristina(const std::filesystem::path& cartella, std::string_view nome, const CopiaSicurezza& c,
                std::time_t quando, const std::filesystem::path& altrove, std::vector<std::string>& righe,
                bool bCopia = false) {
    const NomiBackup vivi = InUso(cartella, nome);
    // What is in use now becomes a backup in its turn; the chosen one is
    // not touched by that, since its names are taken.
    if ((Esiste(vivi.banco) || Esiste(vivi.statistiche) || Esiste(vivi.registro)) &&
        !MettiInBackup(cartella, nome, quando, altrove, righe))
        return false;
    bool ok = true;
    // The bank first, in one step over the one in use. A copy of the bank
    // found elsewhere stays a backup: that bank is used again simply by the
    // folder holding none.
    if (c.bBanco && bCopia) {
        const auto dati = Contenuto(c.file.banco);
        ModFile::OpzioniSostituzione opzioni;
        opzioni.bSeguiCollegamento = false;
        std::string errore;
        ok = dati && ModFile::SostituisciFile(vivi.banco, *dati, &errore, opzioni);
        righe.push_back(ok ? "ripristinato: " + Nome(vivi.banco) + " (copia di " + Nome(c.file.banco.filename()) + ")"
                           : "impossibile ripristinare " + Nome(vivi.banco) + ": " + errore);
    } else if (c.bBanco && !BancoDistribuito(c, altrove)) {
        ok = Riporta(c.file.banco, vivi.banco, righe);
    } else if (Esiste(vivi.banco)) {
        std::error_code ec;
        ok = Piattaforma::EliminaFile(vivi.banco, ec);
        if (!ok)
            righe.push_back("impossibile togliere " + Nome(vivi.banco) + ": " + ModErrori::Motivo(ec));
    }
    if (ok && c.bStatistiche)
        ok = Riporta(c.file.statistiche, vivi.statistiche, righe);
    if (ok && c.bRegistro)
        ok = Riporta(c.file.registro, vivi.registro, righe);
    return ok;
}

} // namespace

EsitoCartella DisinstallaBanco(const std::filesystem::path& cartella, std::string_view nome,
                               std::time_t quando, const std::filesystem::path& altrove, bool bUltimo) {
    EsitoCartella esito;
    if (!Esiste(cartella / nome)) {
        esito.righe.push_back("nessun banco " + std::string(nome) + " in " + Nome(cartella));
        return esito;
    }
    std::error_code ec;
    const bool bAltrove = !altrove.empty() && std::filesystem::is_regular_file(altrove, ec);
    if (!bAltrove && bUltimo) {
        // The programs would be left with no bank: the one this folder had
        // before its first install comes back, the oldest backup of a sound
        // bank, or nothing changes.
        const auto elenco = ElencaBackup(cartella, nome);
        const auto primo = std::find_if(elenco.rbegin(), elenco.rend(), [](const CopiaSicurezza& c) {
            return c.bBanco && MotivoCopiaNonValida(c.file.banco).empty();
        });
        if (primo == elenco.rend()) {
            esito.righe.push_back("nessun altro banco per i programmi e nessuna copia di sicurezza di un "
                                  "banco integro da rimettere: " + Nome(cartella / nome) + " resta in uso");
        } else if (StessoContenuto(primo->file.banco, cartella / nome)) {
            esito.righe.push_back("il banco in uso " + Nome(cartella / nome) +
                                  " \xC3\xA8 gi\xC3\xA0 quello che c'era prima delle installazioni "
                                  "(copia di sicurezza " + primo->timbro + "): resta in uso");
        } else {
            esito.righe.push_back("torna in uso il banco che c'era prima delle installazioni (copia di "
                                  "sicurezza " + primo->timbro + ")");
            esito.ok = Ripristina(cartella, nome, *primo, quando, altrove, esito.righe, true);
        }
        return esito;
    }
    if (!MettiInBackup(cartella, nome, quando, altrove, esito.righe))
        return esito;
    if (!Piattaforma::EliminaFile(cartella / nome, ec)) {
        esito.righe.push_back("impossibile togliere " + Nome(cartella / nome) + ": " + ModErrori::Motivo(ec));
        return esito;
    }
    // The bank in use now is the one found elsewhere: its statistics and
    // log come back from the newest backup made with it.
    esito.ok = true;
    if (!bAltrove)
        return esito;
    const NomiBackup vivi = InUso(cartella, nome);
    for (const auto& c : ElencaBackup(cartella, nome)) {
        if (!c.bBanco || (!c.bStatistiche && !c.bRegistro) || !StessoContenuto(c.file.banco, altrove))
            continue;
        if (c.bStatistiche)
            esito.ok = Riporta(c.file.statistiche, vivi.statistiche, esito.righe) && esito.ok;
        if (c.bRegistro)
            esito.ok = Riporta(c.file.registro, vivi.registro, esito.righe) && esito.ok;
        break;
    }
    return esito;
}

std::vector<CopiaSicurezza> ElencaBackup(const std::filesystem::path& cartella, std::string_view nome) {
    namespace fs = std::filesystem;
    const std::string registro = NomeRegistro(nome);
    const std::string prefissi[] = {std::string(nome) + ".", std::string(nome) + ".rec.", registro + "."};
    // "AAAAMMGG-hhmmss"
    const auto timbro = [](std::string_view t) {
        return t.size() == 15 && t[8] == '-' &&
               std::all_of(t.begin(), t.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    };
    std::map<std::string, CopiaSicurezza, std::greater<>> copie;
    std::error_code ec;
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string f = Nome(it->path().filename());
        if (!f.ends_with(".bak"))
            continue;
        // Only what a backup can be: a folder or a link named like one is
        // somebody else's.
        std::error_code e;
        if (it->symlink_status(e).type() != fs::file_type::regular)
            continue;
        for (int k = 0; k < 3; ++k) {
            if (!f.starts_with(prefissi[k]))
                continue;
            const std::string_view t = std::string_view(f).substr(
                prefissi[k].size(), f.size() - prefissi[k].size() - 4);
            if (!timbro(t))
                continue;
            CopiaSicurezza& c = copie[std::string(t)];
            c.timbro = t;
            c.file = {cartella / (std::string(nome) + "." + c.timbro + ".bak"),
                      cartella / (std::string(nome) + ".rec." + c.timbro + ".bak"),
                      cartella / (registro + "." + c.timbro + ".bak")};
            (k == 0 ? c.bBanco : k == 1 ? c.bStatistiche : c.bRegistro) = true;
        }
    }
    std::vector<CopiaSicurezza> elenco;
    for (auto& [t, c] : copie)
        elenco.push_back(std::move(c));
    return elenco;
}

bool BancoDistribuito(const CopiaSicurezza& copia, const std::filesystem::path& altrove) {
    std::error_code ec;
    return copia.bBanco && !altrove.empty() && std::filesystem::is_regular_file(altrove, ec) &&
           StessoContenuto(copia.file.banco, altrove);
}

EsitoCartella RipristinaBackup(const std::filesystem::path& cartella, std::string_view nome,
                               std::string_view timbro, std::time_t quando,
                               const std::filesystem::path& altrove) {
    EsitoCartella esito;
    const auto elenco = ElencaBackup(cartella, nome);
    const auto c = std::find_if(elenco.begin(), elenco.end(),
                                [&](const CopiaSicurezza& x) { return x.timbro == timbro; });
    if (c == elenco.end()) {
        esito.righe.push_back("nessuna copia di sicurezza " + std::string(timbro) + " in " + Nome(cartella));
        return esito;
    }
    if (c->bBanco) {
        if (const std::string motivo = MotivoCopiaNonValida(c->file.banco); !motivo.empty()) {
            esito.righe.push_back("la copia di sicurezza " + Nome(c->file.banco) + " " + motivo +
                                  ": non viene ripristinata, nulla cambia");
            return esito;
        }
    }
    esito.ok = Ripristina(cartella, nome, *c, quando, altrove, esito.righe);
    return esito;
}

EsitoCartella PotaBackup(const std::filesystem::path& cartella, std::string_view nome, std::size_t nTenute) {
    EsitoCartella esito;
    esito.ok = true;
    const auto elenco = ElencaBackup(cartella, nome);
    for (std::size_t i = nTenute; i < elenco.size(); ++i) {
        const auto& c = elenco[i];
        const std::pair<bool, const std::filesystem::path*> file[] = {
            {c.bBanco, &c.file.banco}, {c.bStatistiche, &c.file.statistiche}, {c.bRegistro, &c.file.registro}};
        for (const auto& [bEsiste, percorso] : file) {
            std::error_code ec;
            if (!bEsiste)
                continue;
            if (Piattaforma::EliminaFile(*percorso, ec)) {
                esito.righe.push_back("rimossa: " + Nome(*percorso));
            } else {
                esito.righe.push_back("impossibile rimuovere " + Nome(*percorso) + ": " + ModErrori::Motivo(ec));
                esito.ok = false;
            }
        }
    }
    if (elenco.size() <= nTenute)
        esito.righe.push_back("nessuna copia di sicurezza da rimuovere: sono " + std::to_string(elenco.size()));
    return esito;
}

std::vector<BancaTolta> BancheTolte(const std::filesystem::path& cartella) {
    namespace fs = std::filesystem;
    // The bank each backup name stands for; ElencaBackup then sorts out which
    // names really are backups of it (a stamp, a regular file).
    std::set<std::string> candidati;
    std::error_code ec;
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string f = Nome(it->path().filename());
        // "<x>.dat.<stamp>.bak", "<x>.dat.rec.<stamp>.bak", "<x>.log.<stamp>.bak"
        constexpr std::size_t kCoda = 1 + 15 + 4; // ".AAAAMMGG-hhmmss.bak"
        if (!f.ends_with(".bak") || f.size() <= kCoda)
            continue;
        std::string base = f.substr(0, f.size() - kCoda);
        if (base.ends_with(".rec"))
            base.resize(base.size() - 4);
        else if (base.ends_with(".log"))
            base = base.substr(0, base.size() - 4) + ".dat";
        if (ModBanche::FileBancaValido(base))
            candidati.insert(base);
    }
    std::vector<BancaTolta> tolte;
    for (const std::string& file : candidati) {
        std::error_code e;
        if (fs::is_regular_file(cartella / file, e))
            continue;
        const auto elenco = ElencaBackup(cartella, file);
        if (elenco.empty())
            continue;
        BancaTolta b;
        b.file = file;
        b.timbro = elenco.front().timbro;
        b.nCopie = elenco.size();
        // The head of the newest backup that holds a bank: its own name.
        for (const CopiaSicurezza& c : elenco) {
            if (!c.bBanco)
                continue;
            cDocumento testa;
            if (testa.LoadArgomentiFromText(c.file.banco) && testa.Edizione().bPropria)
                b.titolo = testa.Edizione().sNome;
            break;
        }
        tolte.push_back(std::move(b));
    }
    return tolte;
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

namespace {

// Decimal comma, one decimal, as an Italian reader writes it.
std::string Decimale(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string t = buf;
    for (char& c : t)
        if (c == '.')
            c = ',';
    return t;
}

// A field that holds the separator, a quote or a line end goes in quotes.
std::string CampoCsv(const std::string& testo) {
    if (testo.find_first_of(";\"\r\n") == std::string::npos)
        return testo;
    std::string out = "\"";
    for (char c : testo) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

// Characters, not bytes, decide the width of a column of UTF-8 text.
std::string Allinea(const std::string& utf8, std::size_t larghezza, bool bDestra) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    const std::string spazi(larghezza > n ? larghezza - n : 0, ' ');
    return bDestra ? spazi + utf8 : utf8 + spazi;
}

} // namespace

std::string TestoPadronanza(const ModMemoria::cPadronanza& p, const ModMemoria::cStorico& storico,
                            std::string_view sLingua, bool bCsv) {
    std::string out;
    const auto& e = p.esame;
    if (bCsv) {
        out += "argomento;quesiti;nuove;in apprendimento;consolidate;da ripassare oggi\r\n";
        for (const auto& a : p.argomenti)
            out += CampoCsv(Cp1252::ToUtf8(a.sTitolo)) + ';' + std::to_string(a.nQuesiti) + ';' +
                   std::to_string(a.nNuove) + ';' + std::to_string(a.nInApprendimento) + ';' +
                   std::to_string(a.nConsolidate) + ';' + std::to_string(a.nDaRipassare) + "\r\n";
        // Without enough answers to rest on, no estimate: empty fields.
        out += "Esame (" + std::to_string(e.nDomande) + " quesiti, " + std::string(sLingua) + ");" +
               (p.evidenza.Sufficiente() ? Decimale(e.dAttese) + ';' + std::to_string(e.nMinimo) +
                                               ';' + std::to_string(e.nMassimo)
                                         : std::string(";;")) +
               "\r\n";
        return out;
    }
    constexpr std::size_t kTitolo = 30;
    const char* intestazioni[] = {"Quesiti", "Nuove", "In apprendimento", "Consolidate",
                                  "Da ripassare oggi"};
    out += Allinea("Argomento", kTitolo, false);
    for (const char* h : intestazioni)
        out += "  " + std::string(h);
    out += '\n';
    ModMemoria::cFiguraPadronanza totale{"Totale"};
    const auto riga = [&](const ModMemoria::cFiguraPadronanza& a, const std::string& titolo) {
        const int valori[] = {a.nQuesiti, a.nNuove, a.nInApprendimento, a.nConsolidate,
                              a.nDaRipassare};
        out += Allinea(titolo, kTitolo, false);
        for (std::size_t i = 0; i < 5; ++i)
            out += "  " + Allinea(std::to_string(valori[i]), std::strlen(intestazioni[i]), true);
        out += '\n';
    };
    for (const auto& a : p.argomenti) {
        riga(a, Cp1252::ToUtf8(a.sTitolo));
        totale.nQuesiti += a.nQuesiti;
        totale.nNuove += a.nNuove;
        totale.nInApprendimento += a.nInApprendimento;
        totale.nConsolidate += a.nConsolidate;
        totale.nDaRipassare += a.nDaRipassare;
    }
    riga(totale, "Totale");
    out += "\nDa ripassare oggi: " + std::to_string(p.nDaRipassare) + '\n';
    out += "Se l'esame fosse oggi (" + std::to_string(e.nDomande) + " quesiti, " +
           std::string(sLingua) + "): " +
           (p.evidenza.Sufficiente()
                ? Decimale(e.dAttese) + " risposte esatte attese, fra " + std::to_string(e.nMinimo) +
                      " e " + std::to_string(e.nMassimo) + " con l'80% di probabilit\xC3\xA0."
                : Cp1252::ToUtf8(ModMemoria::TestoStimaNonDisponibile(p.evidenza))) +
           '\n';
    if (storico.bRegistroMancante && storico.nDaStatistiche > 0)
        out += "Registro mancante: le stime vengono dalle sole statistiche, senza date.\n";
    else if (storico.nDaStatistiche > 0)
        out += "Registro incompleto: " + std::to_string(storico.nDaStatistiche) +
               " quesiti stimati dalle sole statistiche, senza date.\n";
    // One line each, as the rest of this text: LF, UTF-8.
    std::string sLettura = Cp1252::ToUtf8(ModMemoria::TestoLettura(storico.lettura));
    for (std::size_t i; (i = sLettura.find("\r\n")) != std::string::npos;)
        sLettura.replace(i, 2, "\n");
    out += sLettura;
    return out;
}

} // namespace BancoTool
