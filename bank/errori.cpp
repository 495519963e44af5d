/*
 * Turns a std::error_code into a short Italian reason. Motivo handles the empty code and the
 * platform's special-file error first, then maps the code's portable condition onto fixed
 * sentences, and falls back to the code's own number. MotivoErrno and Descrivi both go through
 * Motivo: the first wraps an errno value in the generic category, the second puts the quoted path
 * in front.
 */
#include "bank/errori.h"

#include "platform/piattaforma.h"

namespace ModErrori {

std::string Motivo(std::error_code ec) {
    if (!ec)
        return "nessun errore";
    // Compared before the condition mapping below, so this platform error keeps its own wording
    // whatever condition it would map to.
    if (ec == Piattaforma::ErroreFileSpeciale())
        return "non è un file ordinario (è un dispositivo, una pipe o un socket)";
    // Codes of other categories (a library's own) have no wording here.
    const std::error_condition c = ec.default_error_condition();
    // Comparing the condition rather than the code lets a code of the system category reach these
    // sentences whenever the library maps it to a generic condition, not only codes built from
    // errno values.
    if (c.category() == std::generic_category()) {
        switch (static_cast<std::errc>(c.value())) {
        case std::errc::no_such_file_or_directory:
            return "il file o la cartella non esiste";
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
            return "permesso negato";
        case std::errc::no_space_on_device:
            return "spazio su disco esaurito";
        case std::errc::file_too_large:
            return "il file è troppo grande";
        case std::errc::not_enough_memory:
            return "memoria insufficiente";
        case std::errc::not_a_directory:
            return "una parte del percorso non è una cartella";
        case std::errc::read_only_file_system:
            return "il disco è in sola lettura";
        case std::errc::filename_too_long:
            return "il percorso è troppo lungo";
        case std::errc::is_a_directory:
            return "il percorso indica una cartella, non un file";
        case std::errc::file_exists:
            return "esiste già un file con questo nome";
        case std::errc::too_many_symbolic_link_levels:
            return "troppi collegamenti nel percorso";
        case std::errc::io_error:
            return "errore di lettura o scrittura sul disco";
        case std::errc::device_or_resource_busy:
        case std::errc::text_file_busy:
        case std::errc::no_lock_available:
            return "il file è in uso";
        case std::errc::directory_not_empty:
            return "la cartella non è vuota";
        case std::errc::cross_device_link:
            return "impossibile spostare il file su un altro disco";
        case std::errc::too_many_files_open:
        case std::errc::too_many_files_open_in_system:
            return "troppi file aperti";
        default:
            break;
        }
    }
    // The number printed is the original code's value, not the condition's, so it is the one the
    // system reported.
    return "errore di sistema n. " + std::to_string(ec.value());
}

// Wrapping the value in the generic category makes it take the errc switch in Motivo directly.
std::string MotivoErrno(int nErrno) {
    return Motivo(std::error_code(nErrno, std::generic_category()));
}

std::string Descrivi(std::error_code ec, std::string_view sPercorso) {
    std::string s = "\"";
    s += sPercorso;
    s += "\": ";
    s += Motivo(ec);
    return s;
}

} // namespace ModErrori
