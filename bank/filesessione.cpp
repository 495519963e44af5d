/*
 * Reads a session file into memory under a RegoleLettura and cuts it into line views and fields.
 * LeggiContenuto reads block by block and enforces the byte limit; when only some lines are
 * wanted, it uses cContaRighe to stop once enough line ends have arrived. DividiRighe then cuts
 * the bytes by the same line-end rule. RigheSessione holds the bytes together with views into
 * them, so its copy and move re-aim the views at its own buffer. DividiCampi and VociCodici take
 * apart one line's ";"-separated items.
 */
#include "bank/filesessione.h"

#include "bank/errori.h"
#include "platform/piattaforma.h"

#include <algorithm>
#include <new>
#include <utility>
#include <system_error>

#include "bank/quesito.h"

namespace ModFileSessione {

namespace {

// Counts the lines completed in `dati` from `pos` on, as `regole` end them.
// A CR at the very end is left for the next call: an LF may follow it.
class cContaRighe {
public:
    explicit cContaRighe(const RegoleLettura& regole) : m_bCR(regole.bCRFineRiga) {}

    // Must be given the same growing text on every call: m_pos and m_righe carry over, so only
    // bytes appended since the last call are scanned. With CR rules, "a\r" gives 0 and stops on
    // the CR; once "b" is appended, that CR is seen followed by "b" and counts, giving 1.
    std::size_t Conta(std::string_view dati) {
        for (; m_pos < dati.size(); ++m_pos) {
            const char c = dati[m_pos];
            if (c == '\n') {
                ++m_righe;
            } else if (c == '\r' && m_bCR) {
                // Breaking leaves m_pos on the CR, so the next call looks at it again once the
                // following byte is known; counting it now would count a CR LF split across blocks
                // twice.
                if (m_pos + 1 == dati.size())
                    break;
                // A CR followed by LF is left to the LF, so CR LF ends one line.
                if (dati[m_pos + 1] != '\n')
                    ++m_righe;
            }
        }
        return m_righe;
    }

private:
    bool m_bCR;
    std::size_t m_pos = 0;
    std::size_t m_righe = 0;
};

// Only blanks and tabs are trimmed; a CR or other control character stays in the text.
std::string_view Rifila(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

ContenutoSessione LeggiContenuto(const std::filesystem::path& percorso,
                                 const RegoleLettura& regole) {
    ContenutoSessione r;
    try {
        // Only a regular file, and only what it held when opened: a pipe
        // or a device put there cannot keep the reader waiting.
        Piattaforma::cFileLettura file;
        std::error_code ec;
        if (!file.Apri(percorso, ec)) {
            // A folder is told apart from the other failures to open, so the caller can word it
            // differently.
            r.esito = ec == std::errc::is_a_directory ? EsitoLettura::Cartella
                                                      : EsitoLettura::NonApribile;
            r.sCausa = ModErrori::Motivo(ec);
            return r;
        }
        // Read block by block whatever size the file claims: only what was
        // really read takes memory, and never more than the limit.
        cContaRighe conta(regole);
        char blocco[65536];
        for (;;) {
            std::size_t n = 0;
            if (!file.Leggi(blocco, sizeof blocco, n, ec)) {
                r.esito = EsitoLettura::ErroreLettura;
                r.sCausa = ModErrori::Motivo(ec);
                // The bytes read so far are dropped, so a failed result never carries partial
                // data.
                r.dati.clear();
                return r;
            }
            if (n == 0)
                break;
            // Checked before appending, so the stored bytes never exceed nMaxByte; a file of
            // exactly nMaxByte bytes is accepted.
            if (regole.nMaxByte != 0 && r.dati.size() + n > regole.nMaxByte) {
                r.esito = EsitoLettura::TroppoGrande;
                r.sCausa = ModErrori::Motivo(std::make_error_code(std::errc::file_too_large));
                r.dati.clear();
                return r;
            }
            r.dati.append(blocco, n);
            // Counting after each block means dati may hold bytes past the wanted lines, up to the
            // end of that block.
            if (regole.nRighe != 0 && conta.Conta(r.dati) >= regole.nRighe)
                break;
        }
        r.esito = EsitoLettura::Letto;
    } catch (const std::bad_alloc&) {
        // An allocation failure in append is reported as a read error; the result is reset first
        // so that no partial bytes remain.
        r = {};
        r.esito = EsitoLettura::ErroreLettura;
        r.sCausa = ModErrori::Motivo(std::make_error_code(std::errc::not_enough_memory));
    } catch (const std::length_error&) {
        r = {};
        r.esito = EsitoLettura::ErroreLettura;
        r.sCausa = ModErrori::Motivo(std::make_error_code(std::errc::not_enough_memory));
    }
    return r;
}

// With CR rules, "a\r\nb\rc" gives "a", "b", "c"; without them it gives "a", "b\rc". "a\n" gives
// only "a", because the empty tail is not a line.
std::vector<std::string_view> DividiRighe(std::string_view s, const RegoleLettura& regole) {
    std::vector<std::string_view> righe;
    const auto basta = [&] { return regole.nRighe != 0 && righe.size() >= regole.nRighe; };
    std::size_t inizio = 0;
    for (std::size_t i = 0; i < s.size() && !basta(); ++i) {
        if (s[i] == '\n') {
            std::string_view riga = s.substr(inizio, i - inizio);
            // Only one CR right before the LF is removed, and only when CR is not itself a line
            // end.
            if (!regole.bCRFineRiga && !riga.empty() && riga.back() == '\r')
                riga.remove_suffix(1);
            righe.push_back(riga);
            inizio = i + 1;
        } else if (s[i] == '\r' && regole.bCRFineRiga) {
            righe.push_back(s.substr(inizio, i - inizio));
            // The LF of a CR LF pair is skipped so that it does not end a second, empty line.
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            inizio = i + 1;
        }
    }
    if (!basta() && inizio < s.size()) {
        std::string_view riga = s.substr(inizio);
        // The tail is never empty here because inizio < s.size(), so back() is valid.
        if (!regole.bCRFineRiga && riga.back() == '\r')
            riga.remove_suffix(1);
        righe.push_back(riga);
    }
    return righe;
}

// Each view keeps its offset from the old buffer (v.data() - base) and is rebuilt at the same
// offset in our own bytes.
void RigheSessione::Ripunta(const char* base, const std::vector<std::string_view>& vecchie) {
    righe.clear();
    righe.reserve(vecchie.size());
    for (const std::string_view v : vecchie)
        righe.emplace_back(contenuto.dati.data() + (v.data() - base), v.size());
}

// contenuto is copied first, so our buffer exists before Ripunta computes the new addresses.
RigheSessione::RigheSessione(const RigheSessione& altro) : contenuto(altro.contenuto) {
    Ripunta(altro.contenuto.dati.data(), altro.righe);
}

RigheSessione::RigheSessione(RigheSessione&& altro) noexcept {
    *this = std::move(altro);
}

RigheSessione& RigheSessione::operator=(const RigheSessione& altro) {
    if (this != &altro) {
        contenuto = altro.contenuto;
        Ripunta(altro.contenuto.dati.data(), altro.righe);
    }
    return *this;
}

RigheSessione& RigheSessione::operator=(RigheSessione&& altro) noexcept {
    if (this != &altro) {
        // The source's address is taken before the move, because afterwards its string may no
        // longer hold those bytes.
        const char* base = altro.contenuto.dati.data();
        std::vector<std::string_view> vecchie = std::move(altro.righe);
        contenuto = std::move(altro.contenuto);
        // The views keep their lengths; only where they start moves.
        righe = std::move(vecchie);
        for (std::string_view& v : righe)
            v = std::string_view(contenuto.dati.data() + (v.data() - base), v.size());
        // The source is left with no views, since any it kept would point into bytes it no longer
        // owns.
        altro.righe.clear();
    }
    return *this;
}

RigheSessione LeggiRighe(const std::filesystem::path& percorso, const RegoleLettura& regole) {
    RigheSessione r;
    r.contenuto = LeggiContenuto(percorso, regole);
    if (r.contenuto.esito == EsitoLettura::Letto)
        r.righe = DividiRighe(r.contenuto.dati, regole);
    return r;
}

// "a;b;" gives "a", "b", ""; an empty line gives one empty piece.
std::vector<std::string_view> DividiCampi(std::string_view s, char sep) {
    std::vector<std::string_view> parti;
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t fine = s.find(sep, inizio);
        // For the last piece fine is npos, and substr with npos takes the rest of the line.
        parti.push_back(s.substr(inizio, fine == std::string_view::npos ? fine : fine - inizio));
        if (fine == std::string_view::npos)
            return parti;
        inizio = fine + 1;
    }
}

// Examples: " 12 " is a Codice holding 12 when LeggiIntero accepts "12"; "99999999999" is
// FuoriIntervallo; "12a" and a lone "-" are NonNumerica.
std::vector<VoceCodice> VociCodici(std::string_view riga) {
    std::vector<VoceCodice> voci;
    for (std::string_view pezzo : DividiCampi(riga, ';')) {
        VoceCodice v;
        v.sTesto = Rifila(pezzo);
        if (v.sTesto.empty()) {
            v.tipo = VoceCodice::Tipo::Vuota;
        } else if (LeggiIntero(v.sTesto, v.nCodice)) {
            v.tipo = VoceCodice::Tipo::Codice;
        } else {
            // Sign and digits that did not fit: out of range, not "no number".
            std::string_view cifre = v.sTesto;
            // sTesto is not empty here, so front() is valid; a sign with nothing after it leaves
            // no digits.
            if (cifre.front() == '+' || cifre.front() == '-')
                cifre.remove_prefix(1);
            const bool bCifre = !cifre.empty() && std::all_of(cifre.begin(), cifre.end(), [](char c) {
                return c >= '0' && c <= '9';
            });
            v.tipo = bCifre ? VoceCodice::Tipo::FuoriIntervallo : VoceCodice::Tipo::NonNumerica;
        }
        voci.push_back(v);
    }
    return voci;
}

} // namespace ModFileSessione
