// POSIX implementation of the calls in sostituzione_sistema.h.

#include "platform/sostituzione_sistema.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Piattaforma::Sostituzione {

namespace {

// Reads errno, so it must run before any other call can change it.
std::error_code DaErrno() {
    return {errno, std::generic_category()};
}

} // namespace

int CreaNuovo(const std::filesystem::path& percorso, std::error_code& ec) {
    // 0666 as for any new file; the user's umask applies.
    const int fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        ec = DaErrno();
    return fd;
}

bool ScriviTutto(int file, std::string_view dati, std::error_code& ec) {
    while (!dati.empty()) {
        const ssize_t n = ::write(file, dati.data(), dati.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ec = DaErrno();
            return false;
        }
        dati.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// EINVAL and EROFS count as success; other fsync errors are returned.
bool Sincronizza(int file, std::error_code& ec) {
    // Some file systems (pipes, special mounts) cannot sync; nothing is lost.
    if (::fsync(file) != 0 && errno != EINVAL && errno != EROFS) {
        ec = DaErrno();
        return false;
    }
    return true;
}

bool Chiudi(int file, std::error_code& ec) {
    // EINTR from close counts as success, and the descriptor is not closed again.
    if (::close(file) != 0 && errno != EINTR) {
        ec = DaErrno();
        return false;
    }
    return true;
}

bool Scrivibile(const std::filesystem::path& percorso) {
    return ::access(percorso.c_str(), W_OK) == 0;
}

// rename replaces a in one step when both paths are on the same file system; across file systems
// it fails and errno is set.
bool Rinomina(const std::filesystem::path& da, const std::filesystem::path& a,
              std::error_code& ec) {
    if (::rename(da.c_str(), a.c_str()) != 0) {
        ec = DaErrno();
        return false;
    }
    return true;
}

void SincronizzaCartella(const std::filesystem::path& cartella) {
    // An empty cartella means the current folder, as for a target given as a bare file name.
    // Failure to open or to sync is ignored.
    const int fd = ::open(cartella.empty() ? "." : cartella.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    (void)::close(fd);
}

} // namespace Piattaforma::Sostituzione
