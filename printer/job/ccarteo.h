#pragma once
// The print job: the questions of one printed test and the builder of its
// .docx document. No GUI below this line: the wizard and the command-line
// printer both drive it, and tests drive it with a fake document layer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class cQuesiti;
class cQuesito;

namespace docx {
class IApplication;
class Document;
} // namespace docx

// What CaricaQuesitiDaSessione made of a session file.
enum class EsitoCaricamento {
    Caricato,        // Quesiti holds the session's questions in print order
    NonRiconosciuto, // line 1 is not the session header: Quesiti is empty
    Vuoto,           // a session, but no question of it is left to print
    Termina,         // session or bank unusable: the wizard shows why and ends;
                     // the job itself never ends the program
};

// NonRiconosciuto and Vuoto would give a document without questions: both
// front ends refuse them instead, showing Descrizione, and write nothing.
inline bool DaRifiutare(EsitoCaricamento e) {
    return e == EsitoCaricamento::NonRiconosciuto || e == EsitoCaricamento::Vuoto;
}

// Descrizione of Vuoto.
inline constexpr const char* kMessaggioTestVuoto =
    "Il test da stampare non contiene nessun quesito: nessun documento è stato creato.";

struct RisultatoCaricamento {
    EsitoCaricamento Esito = EsitoCaricamento::Termina;
    // Why, in Italian (UTF-8), when not Caricato: the wizard shows it in a
    // message box, the command-line printer prints it.
    std::string Descrizione;
};

// Outcome of Build(): Numero 0 means success. Descrizione is Italian UTF-8.
struct EsitoBuild {
    std::int32_t Numero = 0;
    std::string Descrizione;
    bool Ok() const { return Numero == 0; }
};

class CCarteo {
public:
    // Answers printed for every question, lettered from A, whatever the
    // bank declares; the wizard's layout samples show as many.
    static constexpr int kRispostePerQuesito = 3;

    // Failure numbers of Build().
    static constexpr std::int32_t ErrLivelloNonAvviabile = 429; // document layer cannot start
    static constexpr std::int32_t ErrInterno = 51;              // unexpected failure while building
    static constexpr std::int32_t ErrScrittura = 75;            // the .docx could not be written
    static constexpr std::int32_t ErrApertura = 1001;           // written, but could not be opened

    // Creates the document layer on first use, like starting a word
    // processor. May return nullptr or throw: Build then fails with
    // ErrLivelloNonAvviabile.
    using FabbricaApplicazione = std::function<std::unique_ptr<docx::IApplication>()>;

    // Uses the real layer: zip file writer and the desktop's default
    // application for .docx files.
    CCarteo();
    explicit CCarteo(FabbricaApplicazione fabbrica);
    ~CCarteo();
    CCarteo(const CCarteo&) = delete;
    CCarteo& operator=(const CCarteo&) = delete;

    // The question list, in print order (the list itself, not a copy).
    cQuesiti& Quesiti();
    const cQuesiti& Quesiti() const;

    // Layout: 1 one question under another, 2 one question per table row;
    // any other value writes no questions (the answer grid is still written).
    std::int32_t Formato = 1;
    bool MostraArgomenti = true;
    bool MostraCodici = true;
    bool MostraDifficolta = false;

    // A heading on top of the first page: the bank's name, the date and a
    // line for the candidate's name.
    bool Intestazione = true;
    // The bank's name in the heading (UTF-8); the loader sets it from the
    // bank the session names.
    std::string NomeBanco;
    // The date in the heading (UTF-8); empty: today's, as dd/mm/yyyy.
    std::string Data;

    // Progress of Build(): OnSetMax(steps of the phase that starts), then
    // OnSetCurrent(steps done). Either may be empty.
    std::function<void(std::int32_t nMax)> OnSetMax;
    std::function<void(std::int32_t nCurrent)> OnSetCurrent;

    // Folder of the program; the bank named in the session is looked for as
    // every program does (Cartelle::TrovaBanco).
    std::filesystem::path CartellaProgramma;

    // Where Build() saves the .docx (replacing any file there) and whether it
    // then opens it with the desktop's default application. An empty path
    // means "CarteoZEL7.docx" in the system's temporary folder.
    std::filesystem::path PercorsoDocumento;
    bool ApriDocumento = true;

    // The command-line path (UTF-8 text) as the wizard's loading page resolves it: a name
    // without any folder separator is looked for in `cartellaProgramma`;
    // anything else is used unchanged.
    static std::filesystem::path
    RisolviPercorsoSessione(std::string_view sNomeFile,
                            const std::filesystem::path& cartellaProgramma);

    // Rebuilds Quesiti from a session file and the bank it names (looked for
    // from CartellaProgramma). The list is emptied first and its answer count
    // set to 3; with bShuffle the first three answers of every question are
    // shuffled after loading. On Termina the list is left empty.
    RisultatoCaricamento CaricaQuesitiDaSessione(const std::filesystem::path& sNomeFile,
                                                 bool bShuffle);

    // Builds the document from Quesiti and the fields above, saves it at
    // PercorsoDocumento and, with ApriDocumento, opens it. Never throws.
    EsitoBuild Build();

    // The display form's underlined words ("<<non>>") with the document
    // layer's underline marks in place of "<<" and ">>"; a "<<" without its
    // ">>" stays as it is. Marks already in the text are dropped.
    static std::string Sottolineature(std::string_view s);

    // Line feeds, then carriage returns, become one blank each, so that no
    // text breaks a paragraph or a table row (CR LF gives two blanks).
    static std::string FlattenText(std::string_view s);

    // The text printed for question `q` at 1-based position `n`: flattened
    // display text, with "n. " in front when bNumbered, then the topic,
    // official number and difficulty stars chosen by the Mostra* fields.
    // Windows-1252 bytes, like every core text.
    std::string QuestionText(int n, const cQuesito& q, bool bNumbered) const;

private:
    FabbricaApplicazione m_fabbrica;
    std::unique_ptr<docx::IApplication> m_oApp; // created by the first Build
    std::unique_ptr<cQuesiti> m_quesiti;
};
