// Windows side of blocco_cartella.h. A folder handle cannot be locked, so
// the lock is on the first byte of a hidden file in the folder, opened by
// every holder with delete-on-close: the file goes with its last holder.
// While it is being deleted a new open is refused with access denied; that
// counts as held, and the next attempt creates a fresh file.

#include "platform/blocco_cartella.h"

#include <windows.h>

namespace Piattaforma {

namespace {

constexpr wchar_t kNomeFile[] = L".quorvia-blocco";

} // namespace

cBloccoCartella::~cBloccoCartella() {
    Rilascia();
}

bool cBloccoCartella::Prova(const std::filesystem::path& cartella, Modo modo, std::error_code& errore) {
    Rilascia();
    errore.clear();
    const std::filesystem::path file = cartella / kNomeFile;
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        // Access denied on a file being deleted: its holder is leaving.
        DWORD attributi = ::GetFileAttributesW(cartella.c_str());
        if (e == ERROR_ACCESS_DENIED && attributi != INVALID_FILE_ATTRIBUTES &&
            (attributi & FILE_ATTRIBUTE_DIRECTORY) != 0 && ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES)
            return false;
        errore = {static_cast<int>(e), std::system_category()};
        return false;
    }
    OVERLAPPED ov{};
    const DWORD flag = LOCKFILE_FAIL_IMMEDIATELY | (modo == Modo::Esclusivo ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!::LockFileEx(h, flag, 0, 1, 0, &ov)) {
        const DWORD e = ::GetLastError();
        ::CloseHandle(h);
        if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING)
            errore = {static_cast<int>(e), std::system_category()};
        return false;
    }
    m_handle = reinterpret_cast<std::intptr_t>(h);
    return true;
}

void cBloccoCartella::Rilascia() {
    if (m_handle == kNessuno)
        return;
    // Closing the handle ends the lock and, for the last holder, the file.
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = kNessuno;
}

long IdProcesso() {
    return static_cast<long>(::GetCurrentProcessId());
}

bool ProcessoVivo(long pid) {
    if (pid <= 0)
        return false;
    HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (h == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD codice = 0;
    const bool vivo = ::GetExitCodeProcess(h, &codice) && codice == STILL_ACTIVE;
    ::CloseHandle(h);
    return vivo;
}

} // namespace Piattaforma
