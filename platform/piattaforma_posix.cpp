// POSIX side of the core's platform layer.
#include "platform/piattaforma.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Piattaforma {

// LeggiA and ScriviA cast std::int64_t offsets to off_t, and those casts rely on this.
static_assert(sizeof(off_t) >= 8, "statistics files beyond 2 GiB need 64-bit file offsets");

namespace {

// Reads errno at the throw, so it must be called straight after the failing call, before anything
// else can change errno.
[[noreturn]] void Fallisci(const char* cosa) { throw std::system_error(errno, std::generic_category(), cosa); }

// Opens a path that must name a regular file: a FIFO or a device put in its
// place is refused, and O_NONBLOCK keeps a FIFO from waiting for its other end.
// Returns the descriptor, or -1 with the reason in errore.
int ApriRegolare(const std::filesystem::path& percorso, int flags, struct stat& st, std::error_code& errore) {
    const int fd = ::open(percorso.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        errore.assign(errno, std::generic_category());
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        errore.assign(errno, std::generic_category());
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        // A folder reports is_a_directory; FIFOs, devices and sockets report ErroreFileSpeciale.
        errore = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory) : ErroreFileSpeciale();
        ::close(fd);
        return -1;
    }
    errore.clear();
    return fd;
}

} // namespace

// The error from is_directory is swallowed and counts as not writable. access checks with the real
// user id.
bool CartellaScrivibile(const std::filesystem::path& cartella) {
    std::error_code ec;
    return std::filesystem::is_directory(cartella, ec) && ::access(cartella.c_str(), W_OK) == 0;
}

// Returns an empty path when the /proc link cannot be read.
std::filesystem::path EseguibileCorrente() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

// Unset gives nullopt, while a variable set to empty gives an empty string.
std::optional<std::string> VariabileAmbiente(const char* nome) {
    const char* valore = std::getenv(nome);
    if (valore == nullptr)
        return std::nullopt;
    return std::string(valore);
}

std::filesystem::path CartellaDatiUtente() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return CartellaDatiXdg(xdg, home);
}

// Looks in $XDG_CONFIG_HOME (only if absolute) or else $HOME/.config, then in
// Quorvia/Quorvia.conf. A missing or unreadable file gives nullopt, exactly as a missing key does.
std::optional<std::string> ImpostazioneUtente(std::string_view sezione, std::string_view chiave) {
    std::filesystem::path cartella;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute())
        cartella = xdg;
    else if (home != nullptr && *home != '\0')
        cartella = std::filesystem::path(home) / ".config";
    else
        return std::nullopt;
    cFileLettura file;
    std::error_code ec;
    if (!file.Apri(cartella / "Quorvia" / "Quorvia.conf", ec))
        return std::nullopt;
    std::string testo;
    char blocco[4096];
    for (;;) {
        std::size_t n = 0;
        // A read error also ends the loop, and the text read so far is still parsed.
        if (!file.Leggi(blocco, sizeof blocco, n, ec) || n == 0)
            break;
        testo.append(blocco, n);
        // Files over 1 MiB (1048576 bytes) give nullopt instead of a partial parse. The check runs
        // after the append, so testo can briefly hold up to 4096 bytes more.
        if (testo.size() > (1u << 20))
            return std::nullopt;
    }
    return ValoreIni(testo, sezione, chiave);
}

// A file that is already gone counts as success, so repeated calls return true.
bool EliminaFile(const std::filesystem::path& percorso, std::error_code& errore) {
    errore.clear();
    if (::unlink(percorso.c_str()) == 0 || errno == ENOENT)
        return true;
    errore.assign(errno, std::generic_category());
    return false;
}

cFileCasuale::~cFileCasuale() { Chiudi(); }

// Modo::Nuovo adds O_CREAT|O_EXCL, so an existing name fails with EEXIST. Otherwise the file must
// already exist.
bool cFileCasuale::Apri(const std::filesystem::path& percorso, Modo modo, std::error_code& errore) {
    Chiudi();
    // Only a regular file holds records.
    struct stat st {};
    const int fd = ApriRegolare(percorso, O_RDWR | (modo == Modo::Nuovo ? O_CREAT | O_EXCL : 0), st, errore);
    if (fd < 0)
        return false;
    m_handle = fd;
    return true;
}

// Resetting m_handle makes a second call do nothing; the result of close is ignored.
void cFileCasuale::Chiudi() {
    if (m_handle != kNessuno)
        ::close(static_cast<int>(m_handle));
    m_handle = kNessuno;
}

// Reads through pread, so the file position does not move. Returns fewer bytes than size only at
// end of file. Example: a 100-byte file read at offset 90 for 20 bytes returns 10.
std::size_t cFileCasuale::LeggiA(std::int64_t offset, void* dati, std::size_t size, const char* cosa) const {
    if (!Aperto())
        throw std::system_error(EBADF, std::generic_category(), cosa);
    auto* p = static_cast<unsigned char*>(dati);
    std::size_t fatto = 0;
    while (fatto < size) {
        // The offset advances by fatto each round, so a partial read resumes where it stopped.
        const ssize_t letti = ::pread(static_cast<int>(m_handle), p + fatto, size - fatto,
                                      static_cast<off_t>(offset + static_cast<std::int64_t>(fatto)));
        if (letti < 0) {
            if (errno == EINTR)
                continue;
            // EINTR is retried; any other error throws with errno and the caller's label cosa.
            Fallisci(cosa);
        }
        if (letti == 0)
            break;
        fatto += static_cast<std::size_t>(letti);
    }
    return fatto;
}

// Either writes every byte or throws. Short pwrite results are resumed at the advanced offset.
void cFileCasuale::ScriviA(std::int64_t offset, const void* dati, std::size_t size, const char* cosa) {
    if (!Aperto())
        throw std::system_error(EBADF, std::generic_category(), cosa);
    const auto* p = static_cast<const unsigned char*>(dati);
    while (size > 0) {
        const ssize_t scritti = ::pwrite(static_cast<int>(m_handle), p, size, static_cast<off_t>(offset));
        if (scritti < 0) {
            if (errno == EINTR)
                continue;
            Fallisci(cosa);
        }
        p += scritti;
        size -= static_cast<std::size_t>(scritti);
        offset += scritti;
    }
}

cFileLettura::~cFileLettura() { Chiudi(); }

// Records the size at open time; Leggi never reads past it, even if the file later grows.
bool cFileLettura::Apri(const std::filesystem::path& percorso, std::error_code& errore) {
    Chiudi();
    struct stat st {};
    const int fd = ApriRegolare(percorso, O_RDONLY, st, errore);
    if (fd < 0)
        return false;
    m_handle = fd;
    m_dimensione = static_cast<std::uint64_t>(st.st_size);
    m_letti = 0;
    return true;
}

void cFileLettura::Chiudi() {
    if (m_handle != kNessuno)
        ::close(static_cast<int>(m_handle));
    m_handle = kNessuno;
    m_dimensione = 0;
    m_letti = 0;
}

// Does one read per call, so letti can be below size before the end. It returns true with letti 0
// at the recorded end, and false only with errore set.
bool cFileLettura::Leggi(void* dati, std::size_t size, std::size_t& letti, std::error_code& errore) {
    letti = 0;
    errore.clear();
    if (!Aperto()) {
        errore.assign(EBADF, std::generic_category());
        return false;
    }
    // m_letti grows only by bytes actually read and chiesti never exceeds resto, so this
    // subtraction cannot wrap.
    const std::uint64_t resto = m_dimensione - m_letti;
    const auto chiesti = static_cast<std::size_t>(std::min<std::uint64_t>(size, resto));
    if (chiesti == 0)
        return true;
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(m_handle), dati, chiesti);
        if (n >= 0) {
            letti = static_cast<std::size_t>(n);
            m_letti += letti;
            return true;
        }
        if (errno != EINTR) {
            errore.assign(errno, std::generic_category());
            return false;
        }
    }
}

// Opens, appends everything and closes on each call. O_APPEND puts every write at the current end,
// and a missing file is created with 0644 minus the umask.
bool AccodaAFile(const std::filesystem::path& percorso, std::string_view dati, std::error_code& errore) {
    const int fd = ::open(percorso.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        // A FIFO without a reader answers ENXIO to a non-blocking open.
        errore = errno == ENXIO ? ErroreFileSpeciale() : std::error_code(errno, std::generic_category());
        return false;
    }
    struct stat st {};
    // A failing fstat is also reported as ErroreFileSpeciale rather than as its errno.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errore = ErroreFileSpeciale();
        ::close(fd);
        return false;
    }
    const char* p = dati.data();
    std::size_t resto = dati.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, resto);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            errore.assign(errno, std::generic_category());
            ::close(fd);
            return false;
        }
        p += n;
        resto -= static_cast<std::size_t>(n);
    }
    // A failing close is reported as failure even after every write succeeded.
    if (::close(fd) != 0) {
        errore.assign(errno, std::generic_category());
        return false;
    }
    errore.clear();
    return true;
}

// POSIX arguments are taken as the raw bytes given, with no conversion.
std::vector<std::string> ArgomentiUtf8(int argc, char* argv[]) { return {argv, argv + argc}; }

// POSIX streams have no text mode, so there is nothing to switch.
void FlussiStandardBinari() {}

} // namespace Piattaforma
