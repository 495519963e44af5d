// POSIX side of blocco_cartella.h: flock on a descriptor of the folder.
// flock belongs to the open file description, so two objects of one process
// exclude each other as two processes do.

#include "platform/blocco_cartella.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Piattaforma {

cBloccoCartella::~cBloccoCartella() {
    Rilascia();
}

bool cBloccoCartella::Prova(const std::filesystem::path& cartella, Modo modo, std::error_code& errore) {
    Rilascia();
    errore.clear();
    const int fd = ::open(cartella.empty() ? "." : cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        errore = {errno, std::generic_category()};
        return false;
    }
    const int operazione = (modo == Modo::Esclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int esito;
    while ((esito = ::flock(fd, operazione)) != 0 && errno == EINTR) {
    }
    if (esito != 0) {
        const int e = errno;
        if (e != ENOLCK && e != EOPNOTSUPP && e != EINVAL) {
            ::close(fd);
            if (e != EWOULDBLOCK)
                errore = {e, std::generic_category()};
            return false;
        }
        // No locks on this file system: go on unprotected.
    }
    m_handle = fd;
    return true;
}

void cBloccoCartella::Rilascia() {
    if (m_handle == kNessuno)
        return;
    // Closing the last descriptor ends the lock.
    ::close(static_cast<int>(m_handle));
    m_handle = kNessuno;
}

long IdProcesso() {
    return static_cast<long>(::getpid());
}

bool ProcessoVivo(long pid) {
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace Piattaforma
