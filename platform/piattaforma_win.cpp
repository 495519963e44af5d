// Windows side of the core's platform layer: wide-character API calls, so
// that names with letters outside the ANSI code page work.
#include "platform/piattaforma.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace Piattaforma {

namespace {

// m_handle stores a HANDLE as std::intptr_t; this turns it back.
HANDLE Handle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// Uses system_category so the code's message is the Windows text for that error.
[[noreturn]] void Fallisci(DWORD codice, const char* cosa) {
    throw std::system_error(static_cast<int>(codice), std::system_category(), cosa);
}

// One call moves at most this much; larger transfers loop.
constexpr std::size_t kMassimo = 1u << 30;

// Splits the 64-bit offset into two DWORD halves. Example: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1. With a synchronous handle, ReadFile and WriteFile use this position.
OVERLAPPED Posizione(std::int64_t offset) {
    OVERLAPPED ov{};
    const auto u = static_cast<std::uint64_t>(offset);
    ov.Offset = static_cast<DWORD>(u & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(u >> 32);
    return ov;
}

// With length -1 the count includes the terminating null, so n <= 1 means an empty string or a
// failed conversion. The resize drops that null.
std::string Utf8(const wchar_t* w) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(static_cast<std::size_t>(n - 1));
    return s;
}

// The length is passed explicitly, so no terminator is counted. A failed conversion gives n 0 and
// so an empty string.
std::wstring Wide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

} // namespace

// Windows' permissions are access lists that no attribute shows: the one
// sure answer is to create a file there, which goes when its handle closes.
bool CartellaScrivibile(const std::filesystem::path& cartella) {
    std::error_code ec;
    if (!std::filesystem::is_directory(cartella, ec))
        return false;
    // Random names avoid clashes with other callers or leftover files. Only ERROR_FILE_EXISTS
    // leads to another of the 8 tries; any other error, such as access denied, gives false.
    std::random_device rd;
    for (int tentativo = 0; tentativo < 8; ++tentativo) {
        const auto prova = cartella / (L".zel7-prova-" + std::to_wstring(rd()));
        // CREATE_NEW never overwrites an existing file, and FILE_FLAG_DELETE_ON_CLOSE removes the
        // probe at CloseHandle.
        const HANDLE h = ::CreateFileW(prova.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

// When the name is truncated, GetModuleFileNameW returns the full buffer size, so n equal to size
// doubles the buffer (260, 520, 1040...). n 0 means failure and returns an empty path.
std::filesystem::path EseguibileCorrente() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Both the name and the value pass through wide characters, so letters outside the ANSI code page
// survive.
std::optional<std::string> VariabileAmbiente(const char* nome) {
    const wchar_t* valore = ::_wgetenv(Wide(nome).c_str());
    if (valore == nullptr)
        return std::nullopt;
    return Utf8(valore);
}

// An unset or empty APPDATA gives an empty path, the same convention as CartellaDatiXdg.
std::filesystem::path CartellaDatiUtente() {
    const auto appData = VariabileAmbiente("APPDATA");
    if (!appData || appData->empty())
        return {};
    return PercorsoDaUtf8(*appData);
}

// Reads the REG_SZ value chiave under HKCU\Software\Quorvia\<sezione>. The path conversions serve
// only as UTF-8 to wide text converters. dimensione is in bytes: 2048 for 1024 wchar_t, and a
// longer value fails and gives nullopt.
std::optional<std::string> ImpostazioneUtente(std::string_view sezione, std::string_view chiave) {
    const std::wstring chiaveReg =
        L"Software\\Quorvia\\" + PercorsoDaUtf8(sezione).wstring();
    const std::wstring nome = PercorsoDaUtf8(chiave).wstring();
    wchar_t valore[1024];
    DWORD dimensione = sizeof valore;
    if (::RegGetValueW(HKEY_CURRENT_USER, chiaveReg.c_str(), nome.c_str(), RRF_RT_REG_SZ, nullptr,
                       valore, &dimensione) != ERROR_SUCCESS)
        return std::nullopt;
    return Utf8DaPercorso(std::filesystem::path(std::wstring(valore)));
}

// A missing file or missing folder counts as success. A read-only file has the flag cleared and
// the deletion retried.
bool EliminaFile(const std::filesystem::path& percorso, std::error_code& errore) {
    errore.clear();
    if (::DeleteFileW(percorso.c_str()))
        return true;
    DWORD codice = ::GetLastError();
    if (codice == ERROR_FILE_NOT_FOUND || codice == ERROR_PATH_NOT_FOUND)
        return true;
    // Called only after GetLastError is saved, because this call can overwrite the last error.
    const DWORD attributi = ::GetFileAttributesW(percorso.c_str());
    if (codice == ERROR_ACCESS_DENIED && attributi != INVALID_FILE_ATTRIBUTES &&
        (attributi & FILE_ATTRIBUTE_READONLY) != 0 && (attributi & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (::SetFileAttributesW(percorso.c_str(), attributi & ~FILE_ATTRIBUTE_READONLY) &&
            ::DeleteFileW(percorso.c_str()))
            return true;
        // Takes the error of whichever of the two calls failed.
        codice = ::GetLastError();
        // Whatever stopped the deletion, the file keeps its protection.
        ::SetFileAttributesW(percorso.c_str(), attributi);
    }
    errore.assign(static_cast<int>(codice), std::system_category());
    return false;
}

cFileCasuale::~cFileCasuale() { Chiudi(); }

// CREATE_NEW fails with ERROR_FILE_EXISTS on an existing name, and OPEN_EXISTING requires the file
// to exist.
bool cFileCasuale::Apri(const std::filesystem::path& percorso, Modo modo, std::error_code& errore) {
    Chiudi();
    // Shared for reading, writing and deleting, as a POSIX descriptor would
    // be: the trainer opens the same file twice. Not inherited by children.
    const HANDLE h = ::CreateFileW(percorso.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   modo == Modo::Nuovo ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errore.assign(static_cast<int>(::GetLastError()), std::system_category());
        return false;
    }
    // Only a file on disk holds records, not a device or a pipe.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        errore = ErroreFileSpeciale();
        return false;
    }
    errore.clear();
    m_handle = reinterpret_cast<std::intptr_t>(h);
    return true;
}

void cFileCasuale::Chiudi() {
    if (m_handle != kNessuno)
        ::CloseHandle(Handle(m_handle));
    m_handle = kNessuno;
}

// Same contract as on POSIX: a short count means end of file. Requests are capped at kMassimo
// because the count is a DWORD.
std::size_t cFileCasuale::LeggiA(std::int64_t offset, void* dati, std::size_t size, const char* cosa) const {
    if (!Aperto())
        Fallisci(ERROR_INVALID_HANDLE, cosa);
    auto* p = static_cast<unsigned char*>(dati);
    std::size_t fatto = 0;
    while (fatto < size) {
        OVERLAPPED ov = Posizione(offset + static_cast<std::int64_t>(fatto));
        const auto chiesti = static_cast<DWORD>(std::min(size - fatto, kMassimo));
        DWORD letti = 0;
        if (!::ReadFile(Handle(m_handle), p + fatto, chiesti, &letti, &ov)) {
            const DWORD codice = ::GetLastError();
            // A synchronous ReadFile at an offset past the end fails with ERROR_HANDLE_EOF, which
            // is treated as end of file.
            if (codice == ERROR_HANDLE_EOF)
                break;
            Fallisci(codice, cosa);
        }
        if (letti == 0)
            break;
        fatto += letti;
    }
    return fatto;
}

void cFileCasuale::ScriviA(std::int64_t offset, const void* dati, std::size_t size, const char* cosa) {
    if (!Aperto())
        Fallisci(ERROR_INVALID_HANDLE, cosa);
    const auto* p = static_cast<const unsigned char*>(dati);
    while (size > 0) {
        OVERLAPPED ov = Posizione(offset);
        const auto chiesti = static_cast<DWORD>(std::min(size, kMassimo));
        DWORD scritti = 0;
        if (!::WriteFile(Handle(m_handle), p, chiesti, &scritti, &ov))
            Fallisci(::GetLastError(), cosa);
        p += scritti;
        size -= scritti;
        offset += scritti;
    }
}

cFileLettura::~cFileLettura() { Chiudi(); }

// Refuses the same things as the POSIX side: folders and anything that is not a disk file.
bool cFileLettura::Apri(const std::filesystem::path& percorso, std::error_code& errore) {
    Chiudi();
    // Backup semantics open a folder too, so that it is told apart from a
    // file that cannot be opened.
    const HANDLE h = ::CreateFileW(percorso.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN,
                                   nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errore.assign(static_cast<int>(::GetLastError()), std::system_category());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER dimensione{};
    // Checks run in order: device type, then information and size, then the directory attribute.
    // Every failing branch reaches the single CloseHandle below.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        errore = ErroreFileSpeciale();
    } else if (!::GetFileInformationByHandle(h, &info) || !::GetFileSizeEx(h, &dimensione)) {
        errore.assign(static_cast<int>(::GetLastError()), std::system_category());
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errore = std::make_error_code(std::errc::is_a_directory);
    } else {
        errore.clear();
        m_handle = reinterpret_cast<std::intptr_t>(h);
        // The size is recorded once; Leggi stops there.
        m_dimensione = static_cast<std::uint64_t>(dimensione.QuadPart);
        m_letti = 0;
        return true;
    }
    ::CloseHandle(h);
    return false;
}

void cFileLettura::Chiudi() {
    if (m_handle != kNessuno)
        ::CloseHandle(Handle(m_handle));
    m_handle = kNessuno;
    m_dimensione = 0;
    m_letti = 0;
}

// Same contract as on POSIX. The request is the smallest of size, the bytes left and 1 GiB: for
// example size 4096 with 100 bytes left reads 100.
bool cFileLettura::Leggi(void* dati, std::size_t size, std::size_t& letti, std::error_code& errore) {
    letti = 0;
    errore.clear();
    if (!Aperto()) {
        errore.assign(ERROR_INVALID_HANDLE, std::system_category());
        return false;
    }
    const std::uint64_t resto = m_dimensione - m_letti;
    const auto chiesti = static_cast<DWORD>(std::min<std::uint64_t>({size, resto, kMassimo}));
    if (chiesti == 0)
        return true;
    DWORD n = 0;
    if (!::ReadFile(Handle(m_handle), dati, chiesti, &n, nullptr)) {
        const DWORD codice = ::GetLastError();
        // End of file from ReadFile is success with letti 0, matching the POSIX contract.
        if (codice == ERROR_HANDLE_EOF)
            return true;
        errore.assign(static_cast<int>(codice), std::system_category());
        return false;
    }
    letti = n;
    m_letti += n;
    return true;
}

// FILE_APPEND_DATA alone makes every write land at the end of the file, and OPEN_ALWAYS creates a
// missing file.
bool AccodaAFile(const std::filesystem::path& percorso, std::string_view dati, std::error_code& errore) {
    const HANDLE h = ::CreateFileW(percorso.c_str(), FILE_APPEND_DATA,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errore.assign(static_cast<int>(::GetLastError()), std::system_category());
        return false;
    }
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        errore = ErroreFileSpeciale();
        return false;
    }
    const char* p = dati.data();
    std::size_t resto = dati.size();
    while (resto > 0) {
        DWORD scritti = 0;
        // Each WriteFile is capped at 1 GiB because its count is a DWORD; the loop resumes after
        // short writes.
        if (!::WriteFile(h, p, static_cast<DWORD>(std::min(resto, kMassimo)), &scritti, nullptr)) {
            errore.assign(static_cast<int>(::GetLastError()), std::system_category());
            ::CloseHandle(h);
            return false;
        }
        p += scritti;
        resto -= scritti;
    }
    ::CloseHandle(h);
    errore.clear();
    return true;
}

// Reparses the wide command line so arguments keep letters outside the ANSI code page. If parsing
// fails it falls back to argv unchanged. LocalFree releases the array that CommandLineToArgvW
// allocated.
std::vector<std::string> ArgomentiUtf8(int argc, char* argv[]) {
    int n = 0;
    LPWSTR* w = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    if (w == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Utf8(w[i]));
    ::LocalFree(w);
    return out;
}

// Flushes first so text already buffered goes out under the old mode. Binary mode then stops the
// runtime from turning LF into CR LF.
void FlussiStandardBinari() {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

} // namespace Piattaforma
