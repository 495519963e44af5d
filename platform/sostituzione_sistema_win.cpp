// Windows implementation of the calls in sostituzione_sistema.h: the C
// runtime's descriptors opened by wide-character name, and MoveFileExW for
// the replacement itself.

#include "platform/sostituzione_sistema.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace Piattaforma::Sostituzione {

namespace {

std::error_code DaErrno() {
    return {errno, std::generic_category()};
}

} // namespace

int CreaNuovo(const std::filesystem::path& percorso, std::error_code& ec) {
    // Binary, so that CR LF stays as written; not inherited by children.
    int fd = -1;
    const errno_t e = ::_wsopen_s(&fd, percorso.c_str(),
                                  _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                  _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (e != 0) {
        ec = {e, std::generic_category()};
        return -1;
    }
    return fd;
}

bool ScriviTutto(int file, std::string_view dati, std::error_code& ec) {
    while (!dati.empty()) {
        const auto chiesti = static_cast<unsigned>(std::min<std::size_t>(dati.size(), INT_MAX));
        const int n = ::_write(file, dati.data(), chiesti);
        if (n < 0) {
            ec = DaErrno();
            return false;
        }
        dati.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Sincronizza(int file, std::error_code& ec) {
    // _commit is FlushFileBuffers on the descriptor's handle.
    if (::_commit(file) != 0) {
        ec = DaErrno();
        return false;
    }
    return true;
}

bool Chiudi(int file, std::error_code& ec) {
    if (::_close(file) != 0) {
        ec = DaErrno();
        return false;
    }
    return true;
}

bool Scrivibile(const std::filesystem::path& percorso) {
    const DWORD attributi = ::GetFileAttributesW(percorso.c_str());
    return attributi != INVALID_FILE_ATTRIBUTES && (attributi & FILE_ATTRIBUTE_READONLY) == 0;
}

bool Rinomina(const std::filesystem::path& da, const std::filesystem::path& a,
              std::error_code& ec) {
    // Write-through: the call returns once the new name is on the disk.
    if (!::MoveFileExW(da.c_str(), a.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ec = {static_cast<int>(::GetLastError()), std::system_category()};
        return false;
    }
    return true;
}

void SincronizzaCartella(const std::filesystem::path&) {
    // Nothing to do: the rename above was written through.
}

} // namespace Piattaforma::Sostituzione
