// The document layer's system calls, Windows side.
#include "sistema.h"

#include "application.h"

#include <string>

#include <windows.h>

#include <shellapi.h>

namespace docx::sistema {

void ApriConApplicazionePredefinita(const std::filesystem::path& file) {
    // Values up to 32 are errors; the shell runs the viewer on its own.
    const auto esito = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (esito <= 32) {
        throw ShowError("impossibile aprire il documento (errore " + std::to_string(esito) + ")");
    }
}

} // namespace docx::sistema
