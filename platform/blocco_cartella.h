#pragma once
// A lock on a folder, shared or exclusive, that the system ends with the
// process however it ends (a crash, kill -9): no stale lock can outlive its
// holder. POSIX: flock on the folder itself, so no file is added to it.
// Windows: LockFileEx on a hidden file in the folder that the system
// deletes once its last holder closes it. Advisory: it stops only those who
// ask for it.

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace Piattaforma {

class cBloccoCartella {
public:
    enum class Modo { Condiviso, Esclusivo };

    cBloccoCartella() = default;
    ~cBloccoCartella();
    cBloccoCartella(const cBloccoCartella&) = delete;
    cBloccoCartella& operator=(const cBloccoCartella&) = delete;

    // One attempt, without waiting. True when taken. False with `errore`
    // clear when somebody else holds the lock in a mode that excludes
    // `modo`; false with `errore` set when the folder cannot be locked at
    // all (missing, no permission). A file system that offers no locks
    // (some network shares) counts as taken: nothing better can be done
    // there. Releases any lock held before.
    bool Prova(const std::filesystem::path& cartella, Modo modo, std::error_code& errore);
    void Rilascia();
    bool Preso() const { return m_handle != kNessuno; }

private:
    static constexpr std::intptr_t kNessuno = -1;
    std::intptr_t m_handle = kNessuno;
};

// This process's id, and whether the process `pid` still runs (as far as
// this user can tell: one that cannot be asked counts as running).
long IdProcesso();
bool ProcessoVivo(long pid);

} // namespace Piattaforma
