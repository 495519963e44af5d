#pragma once
// The state line: the ten settings a test was made with, joined by "|". It
// is line 2 of a session file (and of the print hand-off) and follows "DOM:"
// in the log's extraction lines. This unit alone writes it and reads it;
// what a reader does with a field that is missing or unreadable stays with
// the reader (the trainer refuses the session, the printer wants only the
// bank's name, the log only counts the fields).
//
//   0 date and time   "dd/MM/yyyy HH:mm:ss" (ModLog::TestoDataOra)
//   1 topic index     decimal
//   2 bank file name  e.g. "zel7.dat"
//   3 order mode      decimal 0-6
//   4 questions       decimal, 0 = all
//   5 answers kept in their order   "True" / "False"
//   6 wrong answers recorded        "True" / "False"
//   7 hours, 8 minutes of the limit decimal
//   9 first official number        decimal
//
// Bytes in the single-byte code page, as the files hold them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModRigaStato {

inline constexpr char kSeparatore = '|';
inline constexpr std::size_t kNumeroCampi = 10;

enum class Campo : std::size_t {
    DataOra = 0,
    Argomento,
    FileDati,
    Ordine,
    Numero,
    DontMixAnswers,
    RecordErrors,
    Ore,
    Minuti,
    IDIniziale,
};

struct cStato {
    std::string sDataOra;
    int nArgomento = 0;
    std::string sFileDati;
    int nOrdine = 0;
    int nNumero = 0;
    bool bDontMixAnswers = false;
    bool bRecordErrors = true;
    int nOre = 0;
    int nMinuti = 0;
    int nIDIniziale = 0;

    bool operator==(const cStato&) const = default;
};

// The line (without line end). The texts are written as they are: a "|",
// CR or LF inside them would break the line, and no caller gives one (the
// date is digits and separators, the bank's name a plain file name).
std::string Scrivi(const cStato& stato);

// The fields of a line, as views into it: valid as long as the line is.
class cRigaStato {
public:
    explicit cRigaStato(std::string_view riga);

    // Pieces between separators: at least one, possibly more than ten.
    std::size_t NumeroCampi() const { return m_campi.size(); }
    bool Ha(Campo c) const { return Indice(c) < m_campi.size(); }
    // The field as written; empty when the line is shorter.
    std::string_view Testo(Campo c) const;
    // A whole decimal number, blanks around it and one "+" allowed, within
    // 32 bits; nothing otherwise (or when the field is missing).
    std::optional<int> Intero(Campo c) const;
    // "True" or "False" in any case, or a number (not 0 is true), white
    // space around allowed; nothing otherwise.
    std::optional<bool> Booleano(Campo c) const;
    // The bank file's name without blanks and tabs around it.
    std::string_view FileDati() const;
    // Every field of a line of exactly ten, read; nothing when one is
    // missing, extra or unreadable.
    std::optional<cStato> Stato() const;

private:
    static std::size_t Indice(Campo c) { return static_cast<std::size_t>(c); }
    std::vector<std::string_view> m_campi;
};

} // namespace ModRigaStato
