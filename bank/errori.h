#pragma once
// Italian wording of the operating system's errors, for every message that
// reports a failed file operation to the user. The system's own texts are
// English whatever the user's language, so they are never shown; the common
// cases get words of our own and the rest a generic sentence with the
// error's number.
//
// Unlike the bank's texts these are UTF-8: they go straight into messages
// (the windows, the command-line printer's standard error), never into a
// bank, session or log file.

#include <string>
#include <string_view>
#include <system_error>

namespace ModErrori {

// Why an operation failed, as the end of a sentence in lower case:
// "il file o la cartella non esiste", "permesso negato", ...
std::string Motivo(std::error_code ec);

// The same, for an errno value.
std::string MotivoErrno(int nErrno);

// "\"<percorso>\": <motivo>"; the path is given as the caller has it
// (native separators, UTF-8).
std::string Descrivi(std::error_code ec, std::string_view sPercorso);

} // namespace ModErrori
