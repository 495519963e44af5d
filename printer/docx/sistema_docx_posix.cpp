// The document layer's system calls, POSIX side.
#include "printer/docx/sistema_docx.h"

#include "printer/docx/application.h"
#include "bank/errori.h"

#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace docx::sistema {

void ApriConApplicazionePredefinita(const std::filesystem::path& file) {
    std::string arg = file.string();
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // The system's own texts are English; messages use our Italian wording.
        throw ShowError("impossibile avviare xdg-open: " + ModErrori::MotivoErrno(rc));
    }
    // The viewer may outlive this call by hours; reap it in the background
    // so that it does not linger as a zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

} // namespace docx::sistema
