#pragma once
// The trainer's log, zel7.log: an append-only text file in the single-byte
// code page with CR LF line ends. Two kinds of line start with "DOM:":
//   - an answer:      "DOM:" date and time "|" Codice "|" "1" right, "0" wrong;
//   - an extraction:  "DOM:" and the ten-field state line of the test, whose
//                     first field is the date and time too.
// This unit writes both and reads them back, so the format lives in one
// place; anything else found in the file is damage and is skipped.
//
// The reader makes one pass over the file in fixed-size blocks, so a log of
// any size costs a bounded amount of memory, and it never fails: a file that
// cannot be opened or read reads as the lines it gave so far.
//
// Days are the calendar dates written in the lines. The trainer writes local
// wall-clock time, so they are the user's local days.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace ModLog {

inline constexpr std::string_view kPrefisso = "DOM:";

// ------------------------------------------------------------------ writing

// A local wall-clock time, as the lines carry it.
struct cDataOra {
    int nAnno = 1970;
    int nMese = 1;
    int nGiorno = 1;
    int nOra = 0;
    int nMinuto = 0;
    int nSecondo = 0;
};

// "dd/MM/yyyy HH:mm:ss", every part zero-padded (the year to four digits).
// The same text starts the state line of a session file.
std::string TestoDataOra(const cDataOra& quando);

// The answer line (without line end).
std::string RigaRisposta(const cDataOra& quando, int nCodice, bool bEsatta);

// The extraction line: "DOM:" and the state line `sStato`.
std::string RigaEstrazione(std::string_view sStato);

// Appends `sRiga` and CR LF to the log at `percorso`, creating the file when
// missing. False on any failure; nothing is thrown, since a log line must
// never stop what it describes.
bool AggiungiRiga(const std::filesystem::path& percorso, std::string_view sRiga);

// ------------------------------------------------------------------ reading

// A calendar date as a day number: days since 1 January 1970 (proleptic
// Gregorian), negative before it. Consecutive dates have consecutive numbers.
int NumeroGiorno(int nAnno, int nMese, int nGiorno);
// Year, month and day of a day number.
void DataDaNumero(int nNumero, int& nAnno, int& nMese, int& nGiorno);

enum class TipoRiga { Risposta, Estrazione, NonValida };

// One answer line, parsed.
struct cRisposta {
    int nGiorno = 0;  // day number of the line's date
    int nSecondi = 0; // time of day in seconds (0 when the line gives none)
    int nCodice = 0; // the question's Codice, 1 or more
    bool bEsatta = false;
};

// Classifies one line (without its line end; a trailing CR is allowed).
// Answer lines fill `risposta`; extraction lines fill its nGiorno and
// nSecondi. A "DOM:" line whose first field is a valid date and time
// followed by nine more fields is an extraction line; everything else is
// NonValida.
TipoRiga AnalizzaRiga(std::string_view sRiga, cRisposta& risposta);

// Answers of one day.
struct cGiornata {
    std::int64_t nRisposte = 0;
    std::int64_t nEsatte = 0;
};

// What became of a file a reader was given: read (or read up to a failure
// partway, see the reader), missing, something other than a regular file
// (a folder, a pipe, a device), or there but not readable.
enum class eStatoFile { Letto, Mancante, NonRegolare, NonLeggibile };
// The state a failed open's reason stands for.
eStatoFile StatoDaErrore(const std::error_code& errore);

struct cRiepilogoLog {
    std::map<int, cGiornata> giorni; // by day number, only days with answers
    std::int64_t nRisposte = 0;
    std::int64_t nEsatte = 0;
    std::int64_t nEstrazioni = 0;
    // Day of the first extraction line in file order, when there is one:
    // the log is written in time order, so no answer can truly be older.
    std::optional<int> nGiornoPrimaEstrazione;
    std::int64_t nScartate = 0; // malformed lines (empty lines not counted)
    bool bAperto = false;       // the file could be opened
    eStatoFile stato = eStatoFile::Mancante;
};

// Called for every answer line, in file order.
using FnRisposta = std::function<void(const cRisposta&)>;

// Streaming reader: feed it the file's bytes in pieces of any size, then
// call Fine() once for a last line without line end.
class cLettoreLog {
public:
    explicit cLettoreLog(FnRisposta suRisposta = {}) : m_suRisposta(std::move(suRisposta)) {}

    void Aggiungi(const char* pDati, std::size_t nDim);
    void Fine();
    const cRiepilogoLog& Riepilogo() const { return m_riepilogo; }
    cRiepilogoLog& Riepilogo() { return m_riepilogo; }

    // A line longer than this is not one the trainer wrote; it is skipped
    // without being kept in memory.
    static constexpr std::size_t kMaxRiga = 512;

private:
    void Riga(std::string_view sRiga);

    FnRisposta m_suRisposta;
    cRiepilogoLog m_riepilogo;
    std::string m_parziale; // the start of a line split across pieces
    bool m_bTroppoLunga = false;
    // Last parsed date text, so that the many answers of one test re-use
    // their day number instead of recomputing it.
    char m_ultimaData[10] = {};
    int m_nUltimoGiorno = 0;
    bool m_bUltimaValida = false;
};

// Reads the log at `percorso`, passing every answer to `suRisposta` when
// given. A missing or unreadable file gives an empty summary with bAperto
// false (or what was read before a read error, with stato NonLeggibile);
// `stato` says which. Lines may end in LF, CR LF or CR alone.
cRiepilogoLog LeggiLog(const std::filesystem::path& percorso, const FnRisposta& suRisposta = {});

} // namespace ModLog
