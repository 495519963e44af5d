/*
 * Writes the state line by joining the ten fields with the separator, and reads one back by
 * splitting it into views and parsing each field only when asked. The constructor only splits.
 * Testo, Intero and Booleano look a field up by its Campo index and give nothing when the line is
 * shorter. Stato calls them all and succeeds only on exactly ten pieces that all parse. Parsing
 * trims with Senza, drops one leading plus with SenzaPiu, then hands the rest to std::from_chars,
 * which must consume every byte.
 */
#include "stats/rigastato.h"

#include <charconv>
#include <system_error>

namespace ModRigaStato {

namespace {

// Trims any of the characters in `bianchi` from both ends; a string made only of them, or empty,
// becomes empty because find_first_not_of then gives npos. Example: "  12 " with " " gives inizio
// 2, fine 3, so "12".
std::string_view Senza(std::string_view s, std::string_view bianchi) {
    const std::size_t inizio = s.find_first_not_of(bianchi);
    if (inizio == std::string_view::npos)
        return {};
    const std::size_t fine = s.find_last_not_of(bianchi);
    return s.substr(inizio, fine - inizio + 1);
}

// A leading "+" that from_chars would refuse, only before a digit or a dot.
std::string_view SenzaPiu(std::string_view s) {
    // Example: "+7" becomes "7" and "+.5" becomes ".5"; a lone "+", "+-3" or "++1" stays as it is,
    // so from_chars then refuses it.
    if (s.size() > 1 && s.front() == '+' && ((s[1] >= '0' && s[1] <= '9') || s[1] == '.'))
        s.remove_prefix(1);
    return s;
}

// Only A to Z are folded, so bytes of the single-byte code page above 127 must match exactly.
bool UgualeSenzaMaiuscole(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto minuscola = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (minuscola(a[i]) != minuscola(b[i]))
            return false;
    }
    return true;
}

} // namespace

// Fields are joined in Campo order, so cRigaStato reads them back at the same indexes; booleans go
// out as "True"/"False", which Booleano accepts in any case.
std::string Scrivi(const cStato& s) {
    const auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    const auto n = [](int v) { return std::to_string(v); };
    const std::string campi[kNumeroCampi] = {
        s.sDataOra,          n(s.nArgomento),    s.sFileDati,
        n(s.nOrdine),        n(s.nNumero),       b(s.bDontMixAnswers),
        b(s.bRecordErrors),  n(s.nOre),          n(s.nMinuti),
        n(s.nIDIniziale),
    };
    std::string riga = campi[0];
    for (std::size_t i = 1; i < kNumeroCampi; ++i) {
        riga += kSeparatore;
        riga += campi[i];
    }
    return riga;
}

// Every separator ends one piece, so k separators give k + 1 pieces: "" gives one empty field,
// "a||b" three with an empty middle, and a trailing "|" an empty last field.
cRigaStato::cRigaStato(std::string_view riga) {
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t fine = riga.find(kSeparatore, inizio);
        if (fine == std::string_view::npos) {
            m_campi.push_back(riga.substr(inizio));
            break;
        }
        m_campi.push_back(riga.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
}

std::string_view cRigaStato::Testo(Campo c) const {
    return Ha(c) ? m_campi[Indice(c)] : std::string_view();
}

std::optional<int> cRigaStato::Intero(Campo c) const {
    if (!Ha(c))
        return std::nullopt;
    // Only spaces are trimmed here, not tabs or CR, unlike Booleano.
    const std::string_view t = SenzaPiu(Senza(Testo(c), " "));
    // A dot is refused here because SenzaPiu lets "+." through for Booleano's sake; ".5" and "+.5"
    // give nothing.
    if (t.empty() || t.front() == '.')
        return std::nullopt;
    int v = 0;
    // from_chars stops at the first non-digit and reports result_out_of_range beyond 32 bits;
    // both, and trailing text such as "12a" or "1.0", give nothing.
    const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (errore != std::errc() || fine != t.data() + t.size())
        return std::nullopt;
    return v;
}

std::optional<bool> cRigaStato::Booleano(Campo c) const {
    if (!Ha(c))
        return std::nullopt;
    // All ASCII white space is trimmed, so "True\r" left by a CR LF line still reads true.
    const std::string_view t = Senza(Testo(c), " \t\n\v\f\r");
    if (UgualeSenzaMaiuscole(t, "True"))
        return true;
    if (UgualeSenzaMaiuscole(t, "False"))
        return false;
    // Any decimal number, with point or exponent, is taken: "1", "-2" and "0.5" read true, "0" and
    // "0.0" false.
    const std::string_view numero = SenzaPiu(t);
    if (numero.empty())
        return std::nullopt;
    double v = 0;
    const auto [fine, errore] = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    if (errore != std::errc() || fine != numero.data() + numero.size())
        return std::nullopt;
    return v != 0.0;
}

std::string_view cRigaStato::FileDati() const {
    // Only blanks and tabs are trimmed; Stato instead keeps the field exactly as written.
    return Senza(Testo(Campo::FileDati), " \t");
}

std::optional<cStato> cRigaStato::Stato() const {
    // The count is checked first, so a line with one "|" too many fails even when the first ten
    // fields parse.
    if (NumeroCampi() != kNumeroCampi)
        return std::nullopt;
    const auto argomento = Intero(Campo::Argomento);
    const auto ordine = Intero(Campo::Ordine);
    const auto numero = Intero(Campo::Numero);
    const auto mantieni = Booleano(Campo::DontMixAnswers);
    const auto errori = Booleano(Campo::RecordErrors);
    const auto ore = Intero(Campo::Ore);
    const auto minuti = Intero(Campo::Minuti);
    const auto primo = Intero(Campo::IDIniziale);
    if (!argomento || !ordine || !numero || !mantieni || !errori || !ore || !minuti || !primo)
        return std::nullopt;
    cStato s;
    // The date and the bank name are copied unchecked; only the eight numeric and boolean fields
    // can make the line fail.
    s.sDataOra = std::string(Testo(Campo::DataOra));
    s.nArgomento = *argomento;
    s.sFileDati = std::string(Testo(Campo::FileDati));
    s.nOrdine = *ordine;
    s.nNumero = *numero;
    s.bDontMixAnswers = *mantieni;
    s.bRecordErrors = *errori;
    s.nOre = *ore;
    s.nMinuti = *minuti;
    s.nIDIniziale = *primo;
    return s;
}

} // namespace ModRigaStato
