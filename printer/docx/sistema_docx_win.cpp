// The document layer's system calls, Windows side.
#include "printer/docx/sistema_docx.h"

#include "printer/docx/application.h"
#include "bank/errori.h"

#include <string>
#include <system_error>

#include <windows.h>

#include <shellapi.h>

namespace docx::sistema {

void ApriConApplicazionePredefinita(const std::filesystem::path& file) {
    // The shell's "open" verb, as a double click in Explorer does. NOASYNC:
    // the call may return before the viewer has started, and the process
    // could end first. FLAG_NO_UI: the reason is said in our own message.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info))
        return;
    const DWORD codice = ::GetLastError();
    if (codice == ERROR_NO_ASSOCIATION) {
        throw ShowError("nessun programma adatto ai documenti Word (.docx) è installato");
    }
    throw ShowError("impossibile aprire il documento: " +
                    ModErrori::Motivo(std::error_code(static_cast<int>(codice),
                                                      std::system_category())));
}

} // namespace docx::sistema
