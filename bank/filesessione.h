#pragma once
// Reading of session files, shared by the trainer (resuming a test) and the
// printer (the print hand-off). Both read the same format but by different
// rules; the rules are spelled out in `RegoleLettura` so that the two
// readers stay one piece of code. What the values mean for a test stays
// with each program.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bank/edizione.h"

namespace ModFileSessione {

inline constexpr std::string_view kIntestazione = Edizione::kIntestazioneSessione;
// An older layout of seven lines; read by the trainer, never written.
inline constexpr std::string_view kIntestazioneVecchia = "__qv_dummyZEL7 SaveFile";

// No session comes near this size; a larger file (or, for a reader that
// stops early, a larger beginning) is refused before it fills the memory.
inline constexpr std::uintmax_t kMaxByte = 8 * 1024 * 1024;

struct RegoleLettura {
    // True: LF, CR LF and a lone CR each end a line. False: only LF ends a
    // line, and one CR right before it is dropped (a lone CR stays text).
    bool bCRFineRiga = true;
    // Lines wanted; reading stops once they are complete (0 = every line).
    std::size_t nRighe = 0;
    // More bytes than this read from the file refuse it (0 = no limit).
    std::uintmax_t nMaxByte = kMaxByte;
};

// The trainer's: every kind of line end, the whole file.
inline constexpr RegoleLettura kRegoleTrainer{true, 0, kMaxByte};
// The printer's: LF or CR LF line ends, only the four lines it uses.
inline constexpr RegoleLettura kRegoleStampa{false, 4, kMaxByte};

enum class EsitoLettura {
    Letto,
    Cartella,       // the path names a folder
    NonApribile,    // missing, no permission, ...
    TroppoGrande,   // beyond RegoleLettura::nMaxByte
    ErroreLettura,  // the system failed while reading
};

struct ContenutoSessione {
    EsitoLettura esito = EsitoLettura::NonApribile;
    // The bytes read: the whole file, or with RegoleLettura::nRighe at least
    // the wanted lines (a little more may follow them).
    std::string dati;
    // The system's description of the failure, when not Letto.
    std::string sCausa;
};

// Reads the file's bytes as `regole` say. Never throws; a failure to get
// memory is an ErroreLettura.
ContenutoSessione LeggiContenuto(const std::filesystem::path& percorso, const RegoleLettura& regole);

// The lines of `dati` without their ends, by `regole` (at most nRighe when
// it is set). Text after the last line end is a line only when not empty.
std::vector<std::string_view> DividiRighe(std::string_view dati, const RegoleLettura& regole);

// Both in one: the file's lines, as `righe` views into `contenuto.dati`.
// A copy or a move points its views into its own bytes, so that it may
// outlive the original; views taken out of `righe` live only as long as
// the object they came from.
struct RigheSessione {
    ContenutoSessione contenuto;
    std::vector<std::string_view> righe;

    RigheSessione() = default;
    RigheSessione(const RigheSessione& altro);
    RigheSessione(RigheSessione&& altro) noexcept;
    RigheSessione& operator=(const RigheSessione& altro);
    RigheSessione& operator=(RigheSessione&& altro) noexcept;
    ~RigheSessione() = default;

private:
    // Points `righe` at the same places in our bytes as `vecchie` were in
    // `base`. A move can change the bytes' address too (a short text lives
    // inside the string object).
    void Ripunta(const char* base, const std::vector<std::string_view>& vecchie);
};
RigheSessione LeggiRighe(const std::filesystem::path& percorso, const RegoleLettura& regole);

// The pieces of `riga` between every `sep`; at least one, possibly empty.
std::vector<std::string_view> DividiCampi(std::string_view riga, char sep);

// What one item of the codes line (each code followed by ";") is.
struct VoceCodice {
    enum class Tipo {
        Codice,          // a number: nCodice holds it
        Vuota,           // nothing but blanks (the item after the last ";")
        NonNumerica,     // some other text
        FuoriIntervallo, // written as a whole number but beyond 32 bits
    };
    Tipo tipo = Tipo::Vuota;
    int nCodice = 0;
    std::string_view sTesto; // the item without surrounding blanks
};

// Every item of a codes line, in order, the empty last one included.
std::vector<VoceCodice> VociCodici(std::string_view riga);

} // namespace ModFileSessione
