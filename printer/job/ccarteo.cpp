/*
 * Turns a recorded test session into a printable document in two steps that must run in order.
 * CaricaQuesitiDaSessione reads the session lines, finds the bank named in its state line and
 * fills the member question list with the session's codes in their order. Build then reads that
 * list and writes a document with styles, an A4 page, an optional heading, the questions in one of
 * two layouts and an answer grid on a new page. Core texts are Windows-1252 bytes and pass through
 * Utf8 only when a paragraph is complete. The document application is made by the factory on the
 * first Build and kept for later ones.
 */
#include "printer/job/ccarteo.h"
#include "bank/banche.h"
#include "bank/cartelle.h"

#include "bank/errori.h"

#include "bank/cp1252.h"
#include "bank/documento.h"
#include "printer/docx/application.h"
#include "printer/docx/document.h"
#include "printer/docx/units.h"
#include "bank/edizione.h"
#include "bank/filesessione.h"
#include "platform/piattaforma.h"
#include "bank/prodotto.h"
#include "bank/quesiti.h"
#include "bank/quesito.h"
#include "stats/rigastato.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

namespace {

// A local copy of the class constant, so the helpers in this anonymous namespace can use it
// without qualification.
constexpr int kRispostePerQuesito = CCarteo::kRispostePerQuesito;

constexpr const char* kFontStili = "Arial";

// The bank must be a plain file name in the program folder: a session is
// outside data and must not point the printer at arbitrary files.
bool NomeFileSemplice(std::string_view nome) {
    // "banca.txt" passes; "..", "dir/banca.txt" and "c:\\banca.txt" fail, the last two because
    // they contain a separator.
    return !nome.empty() && nome != "." && nome != ".." &&
           nome.find_first_of("/\\") == std::string_view::npos &&
           nome.find('\0') == std::string_view::npos;
}

std::string Utf8(std::string_view cp1252) {
    return Cp1252::ToUtf8(cp1252);
}

// 1 gives "A" and 3 gives "C". Any value outside 1..kMaxRisposte, 0 included, gives "?" rather
// than some other character.
std::string LetteraRisposta(int nRisposta) {
    if (nRisposta < 1 || nRisposta > cQuesito::kMaxRisposte) {
        return "?";
    }
    return std::string(1, static_cast<char>('A' + nRisposta - 1));
}

} // namespace

// Only stores the factory: the desktop application is created later, by the first Build.
CCarteo::CCarteo() : CCarteo(FabbricaApplicazione([] { return docx::MakeDesktopApplication(); })) {}

CCarteo::CCarteo(FabbricaApplicazione fabbrica)
    : m_fabbrica(std::move(fabbrica)), m_quesiti(std::make_unique<cQuesiti>()) {}

CCarteo::~CCarteo() = default;

cQuesiti& CCarteo::Quesiti() {
    return *m_quesiti;
}
const cQuesiti& CCarteo::Quesiti() const {
    return *m_quesiti;
}

// ---------------------------------------------------------------- loading

std::filesystem::path
CCarteo::RisolviPercorsoSessione(std::string_view sNomeFile,
                                 const std::filesystem::path& cartellaProgramma) {
    const std::filesystem::path nome = Piattaforma::PercorsoDaUtf8(sNomeFile);
    // The separator test runs on the UTF-8 text, not on the converted path. "prova.ses" becomes
    // cartellaProgramma / "prova.ses", while "dati/prova.ses" is returned unchanged.
    if (sNomeFile.find_first_of("/\\") == std::string_view::npos) {
        return cartellaProgramma / nome;
    }
    return nome;
}

RisultatoCaricamento CCarteo::CaricaQuesitiDaSessione(const std::filesystem::path& sNomeFile,
                                                      bool bShuffle) {
    // Works on the member list itself, so every step below changes what Quesiti() returns.
    cQuesiti& lista = *m_quesiti;
    // Clearing comes first, so every early return leaves no questions from an earlier load. The
    // answer count is 3 whatever the bank declares.
    lista.Clear();
    lista.SetNumeroRisposte(kRispostePerQuesito);

    // Every Termina goes through here and empties the list again, discarding any questions added
    // before the failure.
    auto termina = [&lista](std::string motivo) {
        lista.Clear();
        return RisultatoCaricamento{EsitoCaricamento::Termina, std::move(motivo)};
    };
    // File names are the system's own bytes (UTF-8), unlike the file contents.
    const std::string nomeSessione = Piattaforma::Utf8DaPercorso(sNomeFile);

    try {
        // righe below is a reference into file, so it is used only inside this try block, while
        // file exists.
        const ModFileSessione::RigheSessione file =
            ModFileSessione::LeggiRighe(sNomeFile, ModFileSessione::kRegoleStampa);
        // A folder is tested before the general read failure so that it gets its own message.
        if (file.contenuto.esito == ModFileSessione::EsitoLettura::Cartella) {
            return termina("\"" + nomeSessione + "\" è una cartella, non una sessione.");
        }
        const std::vector<std::string_view>& righe = file.righe;
        if (file.contenuto.esito != ModFileSessione::EsitoLettura::Letto) {
            std::string motivo = "Impossibile leggere la sessione \"" + nomeSessione + "\"";
            if (!file.contenuto.sCausa.empty()) {
                motivo += ": " + file.contenuto.sCausa;
            }
            return termina(motivo + ".");
        }
        if (righe.empty()) {
            // Read without trouble, but there is nothing in it.
            return termina("Il file della sessione \"" + nomeSessione +
                           "\" è vuoto: non c'è nessun test da stampare.");
        }
        // NonRiconosciuto does not go through termina; the list is already empty from the Clear
        // above.
        if (righe[0] != ModFileSessione::kIntestazione) {
            return {EsitoCaricamento::NonRiconosciuto,
                    "Il file \"" + nomeSessione +
                        "\" non è un test registrato da Quorvia: non c'è nessun quesito da "
                        "stampare e nessun documento è stato creato."};
        }
        // At least four lines are needed because lines at index 1 (state) and 3 (codes) are read;
        // index 2 is not used here.
        if (righe.size() < 4) {
            return termina("La sessione \"" + nomeSessione + "\" è incompleta.");
        }
        const std::string_view stato = righe[1];
        const std::string_view codici = righe[3];

        // Field 2 of the state line names the bank.
        const ModRigaStato::cRigaStato campi(stato);
        if (!campi.Ha(ModRigaStato::Campo::FileDati)) {
            return termina("La sessione \"" + nomeSessione +
                           "\" non indica il file dei quesiti.");
        }
        const std::string_view nomeBanca = campi.FileDati();
        // The bank name is checked before any path is built from it.
        if (!NomeFileSemplice(nomeBanca)) {
            return termina("Nome del file dei quesiti non valido: \"" + Utf8(nomeBanca) + "\".");
        }

        cDocumento documento;
        const std::filesystem::path percorsoBanca = Cartelle::TrovaBanco(CartellaProgramma, nomeBanca);
        documento.LoadFromText(percorsoBanca);
        // The heading names the bank as the user knows it: the name given it
        // among the installed banks, its competition's name, or its file
        // name without the extension.
        const std::map<std::string, std::string> nomi =
            ModBanche::LeggiNomi(Cartelle::CartellaDati(CartellaProgramma));
        // For "banca.txt" punto is 5 and the fallback name is "banca"; "banca" (npos) and ".banca"
        // (punto 0) are kept whole.
        const std::size_t punto = nomeBanca.rfind('.');
        // The heading name is chosen in order: the name given among the installed banks, the
        // edition's own name when bPropria, then the file name without its extension.
        if (const auto n = nomi.find(std::string(nomeBanca)); n != nomi.end())
            NomeBanco = Utf8(n->second);
        else if (documento.Edizione().bPropria)
            NomeBanco = Utf8(documento.Edizione().sNome);
        else
            NomeBanco = Utf8(punto == std::string_view::npos || punto == 0
                                 ? nomeBanca
                                 : nomeBanca.substr(0, punto));
        // After LoadFromText, the topic count checked against the edition is the only test of the
        // loaded bank; the message treats a missing, unreadable or foreign bank alike.
        if (!documento.Edizione().ArgomentiAmmessi(documento.Argomenti().Count())) {
            // The error_code overload does not throw: if existence cannot be determined, exists
            // returns false and the bank is reported as not installed.
            std::error_code ec;
            // The banks installed side by side are looked for where the
            // trainer keeps them; one that is nowhere is said so plainly.
            const std::string sInstallata =
                std::filesystem::exists(percorsoBanca, ec)
                    ? std::string()
                    : " La banca dati della sessione non è installata: installarla dal trainer "
                      "(\"Banche dati\") o con quorvia-bank install --nome, poi stampare di nuovo.";
            return termina("Il file dei quesiti \"" + Utf8(nomeBanca) +
                           "\" manca, è illeggibile o non è quello di questa edizione." + sInstallata);
        }

        using Tipo = ModFileSessione::VoceCodice::Tipo;
        // Entries are taken in session order, which becomes print order.
        for (const ModFileSessione::VoceCodice& voce : ModFileSessione::VociCodici(codici)) {
            // An out-of-range code ends the load, while empty or non-numeric entries are skipped
            // without a message.
            if (voce.tipo == Tipo::FuoriIntervallo) {
                return termina("Codice di quesito fuori intervallo: " + Utf8(voce.sTesto) + ".");
            }
            if (voce.tipo != Tipo::Codice) {
                continue; // empty or not a number
            }
            const int nCodice = voce.nCodice;
            QuesitoPtr q = documento.Quesiti().ItemByCodice(nCodice);
            if (!q) {
                return termina("Il quesito " + std::to_string(nCodice) +
                               " non è nel file dei quesiti.");
            }
            // Duplicates are found against the list built so far, so the second occurrence of a
            // code is the one reported.
            if (lista.ItemByCodice(nCodice)) {
                return termina("Il quesito " + std::to_string(nCodice) +
                               " compare due volte nella sessione.");
            }
            lista.AddObject(std::move(q));
        }
    } catch (const std::exception& e) {
        // Any exception while reading the session or loading the bank also ends in Termina with
        // the list cleared.
        return termina(std::string("Errore nella lettura della sessione: ") + e.what());
    }

    // Reached when the codes line held no usable code, for example only empty entries.
    if (lista.Count() == 0) {
        return {EsitoCaricamento::Vuoto, std::string(kMessaggioTestVuoto)};
    }

    // Only the first three answers are printed. In a bank with more answers
    // the correct one may lie beyond them; it then takes the place of the
    // third, so that every printed question still has its right answer.
    for (const QuesitoPtr& q : lista) {
        // Example: with five answers and RispostaCorretta 5, answer 5 moves to slot 3, the old
        // answer 3 moves to slot 5, and RispostaCorretta becomes 3. The upper bound keeps the
        // Risposta index within kMaxRisposte.
        if (q->RispostaCorretta > kRispostePerQuesito &&
            q->RispostaCorretta <= cQuesito::kMaxRisposte) {
            std::string corretta = q->Risposta(q->RispostaCorretta);
            q->SetRisposta(q->RispostaCorretta, q->Risposta(kRispostePerQuesito));
            q->SetRisposta(kRispostePerQuesito, std::move(corretta));
            q->RispostaCorretta = kRispostePerQuesito;
        }
    }

    // Shuffling comes after the swap, so the correct answer is always among the three that are
    // shuffled.
    if (bShuffle) {
        lista.ShuffleAnswers();
    }
    return {EsitoCaricamento::Caricato, {}};
}

// ---------------------------------------------------------------- texts

std::string CCarteo::Sottolineature(std::string_view s) {
    // Example: "a <<non>> b" gives "a ", the underline-on mark, "non", the underline-off mark, "
    // b". An unmatched "<<x" is copied as text.
    std::string t;
    t.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t apri = s.find("<<", i);
        // The search for ">>" starts after "<<", so "<<>>" yields an empty underlined run, not an
        // overlap.
        const std::size_t chiudi =
            apri == std::string_view::npos ? apri : s.find(">>", apri + 2);
        // When a pair is found, plain text is copied only up to "<<". Otherwise everything left is
        // copied and the loop ends.
        const std::size_t fine = chiudi == std::string_view::npos ? s.size() : apri;
        for (std::size_t k = i; k < fine; ++k) {
            // Marks already present are dropped, so only the marks made here, always in on/off
            // pairs, reach the document layer.
            if (s[k] != docx::kUnderlineOn && s[k] != docx::kUnderlineOff) {
                t += s[k];
            }
        }
        if (chiudi == std::string_view::npos) {
            break;
        }
        t += docx::kUnderlineOn;
        for (std::size_t k = apri + 2; k < chiudi; ++k) {
            if (s[k] != docx::kUnderlineOn && s[k] != docx::kUnderlineOff) {
                t += s[k];
            }
        }
        t += docx::kUnderlineOff;
        // Scanning resumes after ">>".
        i = chiudi + 2;
    }
    return t;
}

std::string CCarteo::FlattenText(std::string_view s) {
    std::string t(s);
    for (char& c : t) {
        // A TAB would split a table row into an extra cell just as a line
        // end would split the row.
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return t;
}

// Example with every Mostra* field set: n 4, topic "Diritto", IDGazzetta 120 and Difficolta 2 give
// "4. text  (Diritto, n.120, **)".
std::string CCarteo::QuestionText(int n, const cQuesito& q, bool bNumbered) const {
    std::string t = FlattenText(q.VisualDescrizione());
    if (bNumbered) {
        t = std::to_string(n) + ". " + t;
    }
    // A question without a topic prints as if the topic were not asked for,
    // instead of an empty topic before the comma.
    const bool argomento = MostraArgomenti && q.Argomento() != nullptr;
    // Nothing to show: no parentheses are added.
    if (!argomento && !MostraCodici && !MostraDifficolta) {
        return t;
    }
    t += "  (";
    if (argomento) {
        t += FlattenText(q.Argomento()->Descrizione);
        if (MostraCodici || MostraDifficolta) {
            t += ", ";
        }
    }
    if (MostraCodici) {
        t += "n." + std::to_string(q.IDGazzetta);
        // With codes but no difficulty, the parenthesis closes right after the number.
        if (!MostraDifficolta) {
            return t + ")";
        }
        t += ", ";
    }
    // One star per level, only for Difficolta 1 to 3.
    if (MostraDifficolta && q.Difficolta >= 1 && q.Difficolta <= 3) {
        t.append(static_cast<std::size_t>(q.Difficolta), '*');
    }
    return t + ")";
}

// ---------------------------------------------------------------- document set-up

namespace {

using docx::Alignment;
using docx::TwipsFromCentimeters;
using docx::TwipsFromPoints;

// Style of the table and grid cells: alignment first, then font, bold,
// size, italic where set, next style.
void StileSemplice(docx::Document& doc, const std::string& nome, Alignment allineamento,
                   double punti, bool grassetto, bool corsivo) {
    // Italic is set only when asked for; otherwise the style keeps the layer's default.
    docx::ParagraphStyle& s = doc.AddStyle(nome);
    s.SetAlignment(allineamento);
    s.SetFontName(kFontStili);
    s.SetBold(grassetto);
    s.SetSize(punti);
    if (corsivo) {
        s.SetItalic(true);
    }
    s.SetNextStyle(std::string(docx::kNormalStyle));
}

// The question styles depend on formato. The title style and the two grid styles are always added,
// because the heading is optional and the grid is written in every layout.
void CreateStyles(docx::Document& doc, std::int32_t formato) {
    {
        docx::ParagraphStyle& s = doc.AddStyle("Titolo documento");
        s.SetFontName(kFontStili);
        s.SetBold(false);
        s.SetSize(16);
        s.SetSpaceBefore(0);
        s.SetSpaceAfter(TwipsFromPoints(14));
        s.SetNextStyle(std::string(docx::kNormalStyle));
    }
    if (formato == 1) {
        docx::ParagraphStyle& d = doc.AddStyle("Domanda");
        d.SetFontName(kFontStili);
        d.SetBold(true);
        d.SetSize(8);
        d.SetLeftIndent(0);
        d.SetSpaceBefore(TwipsFromPoints(6));
        d.SetSpaceAfter(TwipsFromPoints(1));
        // Left, not justified: a bold 8 pt line before a long word or the
        // topic in capitals was stretched into wide gaps.
        d.SetAlignment(Alignment::Left);
        d.SetNextStyle(std::string(docx::kNormalStyle));
        // A question stays on the page of its answers: it keeps with the
        // next paragraph, and so do the first two answers (set on those
        // paragraphs, since the third must not hold on to the next question).
        d.SetKeepWithNext(true);
        d.SetKeepTogether(true);

        docx::ParagraphStyle& r = doc.AddStyle("Risposta");
        r.SetAlignment(Alignment::Left);
        // Hanging indent: the first line starts 0.8467 - 0.4057 = 0.441 cm from the margin, and
        // wrapped lines align 0.8467 cm in.
        r.SetLeftIndent(TwipsFromCentimeters(0.8467));
        r.SetFirstLineIndent(TwipsFromCentimeters(-0.4057));
        r.SetFontName(kFontStili);
        r.SetBold(false);
        r.SetSize(8);
        r.SetSpaceBefore(0);
        r.SetSpaceAfter(TwipsFromPoints(1));
        r.SetNextStyle(std::string(docx::kNormalStyle));
        r.SetKeepTogether(true);
    } else if (formato == 2) {
        // These styles are used by Build's table in layout 2, per column, with HeaderTab on the
        // first row.
        StileSemplice(doc, "HeaderTab", Alignment::Center, 10, true, false);
        StileSemplice(doc, "NumeroDom", Alignment::Left, 8, false, false);
        StileSemplice(doc, "Domanda", Alignment::Left, 8, false, false);
        StileSemplice(doc, "Risposta", Alignment::Left, 8, false, true);
    }
    StileSemplice(doc, "Griglia domanda", Alignment::Left, 8, false, false);
    StileSemplice(doc, "Griglia risposta", Alignment::Left, 8, false, true);
}

void SetupPage(docx::Document& doc) {
    docx::PageSetup& p = doc.Page();
    p.LineNumbering = false;
    p.Orient = docx::Orientation::Portrait;
    // A4 portrait, 21 by 29.7 cm, with 1.2 cm top and bottom margins and 1 cm side margins.
    p.TopMargin = p.BottomMargin = TwipsFromCentimeters(1.2);
    p.LeftMargin = p.RightMargin = TwipsFromCentimeters(1);
    p.Gutter = 0;
    p.HeaderDistance = p.FooterDistance = TwipsFromCentimeters(1.25);
    p.PageWidth = TwipsFromCentimeters(21);
    p.PageHeight = TwipsFromCentimeters(29.7);
    p.FirstPageTray = p.OtherPagesTray = 0;
    p.Start = docx::SectionStart::NewPage;
    p.OddAndEvenPagesHeaderFooter = false;
    p.DifferentFirstPageHeaderFooter = false;
    p.VAlign = docx::VerticalAlignment::Top;
    p.SuppressEndnotes = false;
    p.MirrorMargins = false;
    p.TwoPagesOnOne = false;
    p.BookFoldPrinting = false;
    p.BookFoldRevPrinting = false;
    p.BookFoldPrintingSheets = 1;
    p.GutterPos = docx::GutterPosition::Left;
}

void SetDocumentProperties(docx::Document& doc) {
    const std::string sito(Prodotto::kMarchio);
    doc.Summary().Subject = "Quiz a risposta multipla";
    doc.Summary().Author = sito;
    doc.Summary().Comments = "Documento creato con Carteo, scaricabile dal sito " + sito +
                             ", il portale gratuito per la preparazione ai concorsi pubblici";
    doc.SetShowGrammaticalErrors(false);
    doc.SetShowSpellingErrors(false);
}

std::string DataDiOggi() {
    const std::time_t adesso = std::time(nullptr);
    // The job runs on one thread: localtime's shared buffer is safe here.
    const std::tm* locale = std::localtime(&adesso);
    // "dd/mm/yyyy" needs 11 bytes with its terminator, well within 16. strftime returns 0 when the
    // text does not fit or cannot be made.
    char testo[16] = "";
    if (locale == nullptr || std::strftime(testo, sizeof testo, "%d/%m/%Y", locale) == 0) {
        return "__/__/____"; // a date to write by hand
    }
    return testo;
}

// On top of the first page: the bank's name as the title, then the date and
// a line on which the candidate writes their name. Its own small style, made
// only when the heading is printed.
void ScriviIntestazione(docx::Document& doc, const std::string& sNomeBanco,
                        const std::string& sData) {
    // Called at most once per Build on a fresh document, so the style is added only once.
    docx::ParagraphStyle& s = doc.AddStyle("Intestazione");
    s.SetAlignment(Alignment::Left);
    s.SetFontName(kFontStili);
    s.SetBold(false);
    s.SetSize(10);
    s.SetSpaceBefore(0);
    s.SetSpaceAfter(TwipsFromPoints(8));
    s.SetNextStyle(std::string(docx::kNormalStyle));
    // With an empty bank name, the title line is left out and only the date and name lines are
    // written.
    if (!sNomeBanco.empty()) {
        doc.AppendParagraph(sNomeBanco, "Titolo documento");
    }
    doc.AppendParagraph("Data: " + sData, "Intestazione");
    doc.AppendParagraph("Nome e cognome: " + std::string(50, '_'), "Intestazione");
}

void SetTableBorders(docx::Table& table) {
    const docx::Border singola{docx::BorderStyle::Single, 4, "auto"};
    for (auto lato :
         {docx::BorderSide::Left, docx::BorderSide::Right, docx::BorderSide::Top,
          docx::BorderSide::Bottom, docx::BorderSide::InsideH, docx::BorderSide::InsideV}) {
        table.SetBorder(lato, singola);
    }
    const docx::Border nessuna{docx::BorderStyle::None, 0, "auto"};
    table.SetBorder(docx::BorderSide::DiagonalDown, nessuna);
    table.SetBorder(docx::BorderSide::DiagonalUp, nessuna);
    table.SetShadow(false);
}

} // namespace

// ---------------------------------------------------------------- build

EsitoBuild CCarteo::Build() {
    // The application is created once and reused. A factory exception adds its what() text to the
    // message, other exceptions add nothing, and a null result fails the same way.
    if (!m_oApp) {
        std::string motivo;
        try {
            if (m_fabbrica) {
                m_oApp = m_fabbrica();
            }
        } catch (const std::exception& e) {
            motivo = std::string(": ") + e.what();
        } catch (...) {
        }
        if (!m_oApp) {
            return {ErrLivelloNonAvviabile,
                    "Impossibile avviare la composizione dei documenti" + motivo};
        }
    }

    // These wrappers let the rest of Build call progress without checking whether a handler was
    // set.
    auto setMax = [this](std::int32_t n) {
        if (OnSetMax) {
            OnSetMax(n);
        }
    };
    auto setCurrent = [this](std::int32_t n) {
        if (OnSetCurrent) {
            OnSetCurrent(n);
        }
    };

    // A local copy, so filling in the temporary default does not change PercorsoDocumento.
    std::filesystem::path percorso = PercorsoDocumento;
    try {
        docx::Document doc;
        CreateStyles(doc, Formato);
        SetupPage(doc);
        SetDocumentProperties(doc);

        const cQuesiti& lista = *m_quesiti;
        // The list is read in place; Item is used 1-based, from 1 to count.
        const int count = lista.Count();

        if (Intestazione) {
            ScriviIntestazione(doc, NomeBanco, Data.empty() ? DataDiOggi() : Data);
        }

        // The questions.
        setMax(count);
        setCurrent(0);
        if (Formato == 1) {
            for (int n = 1; n <= count; ++n) {
                setCurrent(n);
                // Underline marks are inserted into the core text, and the whole paragraph is
                // converted to UTF-8 in one step.
                const cQuesito& q = *lista.Item(n);
                doc.AppendParagraph(Utf8(Sottolineature(QuestionText(n, q, true))), "Domanda");
                for (int r = 1; r <= kRispostePerQuesito; ++r) {
                    docx::Paragraph& p = doc.AppendParagraph(
                        Utf8(LetteraRisposta(r) + ") " +
                             Sottolineature(FlattenText(q.VisualRisposta(r)))),
                        "Risposta");
                    // Answers A and B keep with the next paragraph but C does not, so a question
                    // stays with its three answers without being chained to the next question.
                    if (r < kRispostePerQuesito) {
                        p.KeepWithNext = true;
                    }
                }
            }
        } else if (Formato == 2) {
            // inizio marks where the table's paragraphs start. The header line's tabs give five
            // cells: number, question, A, B, C.
            const std::size_t inizio = doc.ContentEnd();
            doc.AppendParagraph("N.\tDomanda\tA\tB\tC");
            for (int n = 1; n <= count; ++n) {
                setCurrent(n);
                const cQuesito& q = *lista.Item(n);
                // FlattenText has turned every tab inside the texts into a blank, so each row
                // splits into exactly five cells. The number is its own column, hence bNumbered
                // false.
                std::string riga =
                    std::to_string(n) + "\t" + Sottolineature(QuestionText(n, q, false));
                for (int r = 1; r <= kRispostePerQuesito; ++r) {
                    riga += "\t" + Sottolineature(FlattenText(q.VisualRisposta(r)));
                }
                doc.AppendParagraph(Utf8(riga));
            }
            docx::Table* tabella = doc.ConvertToTable(inizio, doc.ContentEnd(), '\t');
            tabella->SetTopPadding(TwipsFromCentimeters(0.1));
            tabella->SetBottomPadding(TwipsFromCentimeters(0.1));
            tabella->SetLeftPadding(TwipsFromCentimeters(0.12));
            tabella->SetRightPadding(TwipsFromCentimeters(0.12));
            tabella->SetSpacing(0);
            tabella->SetAllowBreakAcrossPages(false);
            // The header row repeats on every page the table runs onto.
            tabella->SetHeadingRows(1);
            tabella->SetColumnStyle(1, "NumeroDom");
            tabella->SetColumnStyle(2, "Domanda");
            for (int c = 3; c <= 5; ++c) {
                tabella->SetColumnStyle(c, "Risposta");
            }
            tabella->SetRowStyle(1, "HeaderTab");
            // Moves the cursor back to the start before auto-fit and borders are applied.
            doc.HomeCursor();
            tabella->SetAutoFit(true);
            SetTableBorders(*tabella);
        }
        setCurrent(count);

        // The grid starts on a new page, after one empty paragraph.
        doc.AppendPageBreak();
        doc.AppendParagraph("");

        // The answer grid: ten questions (twenty cells) per row.
        setMax(count);
        // The second progress phase restarts at 0 over the same count.
        setCurrent(0);
        const std::size_t inizioGriglia = doc.ContentEnd();
        std::string buffer;
        int k = 0;
        // Example: count 23 gives rows 1-10 and 11-20, with progress reported at 10 and 20, and
        // then a shorter row 21-23 after the loop.
        for (int n = 1; n <= count; ++n) {
            buffer +=
                std::to_string(n) + "\t" + LetteraRisposta(lista.Item(n)->RispostaCorretta) + "\t";
            if (++k == 10) {
                setCurrent(n);
                // pop_back drops the trailing tab, so ten pairs give 20 cells rather than 21 with
                // an empty last one.
                buffer.pop_back();
                doc.AppendParagraph(buffer);
                buffer.clear();
                k = 0;
            }
        }
        if (!buffer.empty()) {
            buffer.pop_back();
            doc.AppendParagraph(buffer);
        }
        setCurrent(count);
        // No questions, no grid: an empty table is no table.
        if (docx::Table* griglia = doc.ConvertToTable(inizioGriglia, doc.ContentEnd(), '\t')) {
            griglia->SetTopPadding(TwipsFromCentimeters(0.15));
            griglia->SetBottomPadding(TwipsFromCentimeters(0.15));
            griglia->SetLeftPadding(TwipsFromCentimeters(0.12));
            griglia->SetRightPadding(TwipsFromCentimeters(0.12));
            griglia->SetSpacing(0);
            // A grid row is one line: splitting it would only separate a
            // question number from its letter.
            griglia->SetAllowBreakAcrossPages(false);
            griglia->SetAutoFit(false);
            // Odd columns hold the numbers, right-aligned and 32 pt wide; even columns hold the
            // letters, left-aligned and 20 pt wide. A full row is 10 × 52 = 520 pt, with auto-fit
            // off so these widths stay.
            for (int c = 1; c <= griglia->ColumnCount(); ++c) {
                const bool posizione = c % 2 == 1;
                griglia->SetColumnStyle(c, posizione ? "Griglia domanda" : "Griglia risposta");
                griglia->SetColumnAlignment(c, posizione ? Alignment::Right : Alignment::Left);
                griglia->SetColumnWidth(c, TwipsFromPoints(posizione ? 32 : 20));
            }
        }

        doc.HomeCursor();
        if (percorso.empty()) {
            // A fixed name, so each build with an empty path replaces the previous file in the
            // temporary folder.
            percorso = std::filesystem::temp_directory_path() / "CarteoZEL7.docx";
        }
        // Save failures are reported as ErrScrittura, whether they arrive as WriteError or
        // filesystem_error; any other exception becomes ErrInterno.
        m_oApp->Save(doc, percorso);
    } catch (const docx::WriteError& e) {
        return {ErrScrittura, "Impossibile registrare il documento: " + std::string(e.what())};
    } catch (const std::filesystem::filesystem_error& e) {
        // what() is the library's English; the code and path say it all.
        return {ErrScrittura, "Impossibile registrare il documento: " +
                                  ModErrori::Descrivi(e.code(), e.path1().string())};
    } catch (const std::exception& e) {
        return {ErrInterno, e.what()};
    } catch (...) {
        return {ErrInterno, "errore sconosciuto"};
    }

    // Opening happens outside the try block above. A failure here reports ErrApertura with the
    // saved path, and the written document stays on disk.
    if (ApriDocumento) {
        try {
            m_oApp->Show(percorso);
        } catch (const std::exception& e) {
            return {ErrApertura, "Il documento è stato registrato in \"" +
                                     Piattaforma::Utf8DaPercorso(percorso) +
                                     "\" ma non è stato possibile aprirlo: " + e.what()};
        }
    }
    // A default EsitoBuild has Numero 0, which is success.
    return {};
}
