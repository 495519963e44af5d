// The test helpers that need the system, Windows side. Starting a program:
// the argument vector becomes one command line quoted the way the C runtime
// splits it again.
#include "tests/core/support/testsupport.h"

#include <windows.h>

#include <shlobj.h>
#include <winioctl.h>

#include <cstdlib>

#include <stdexcept>
#include <string>

namespace zel7test {

namespace {

// UTF-8 to UTF-16 in two calls: the first measures, the second converts into a string of that
// size. Empty input returns early because a zero length makes MultiByteToWideChar fail.
std::wstring Wide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// Backslashes count only before a quote: 2n before a closing quote, 2n + 1
// before a quote that belongs to the argument.
void AggiungiArgomento(std::wstring& riga, const std::wstring& arg) {
    if (!riga.empty())
        riga += L' ';
    // An argument with no blank, tab, newline, vertical tab or quote goes in unquoted, backslashes
    // as they are, since they count only before a quote; an empty one must be quoted or it would
    // vanish from the line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        riga += arg;
        return;
    }
    riga += L'"';
    // A run of backslashes is counted, not written, because how many to write depends on the
    // character after it.
    std::size_t barre = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++barre;
            continue;
        }
        // Example: a\"b (one backslash, then a quote) gives barre 1, so three backslashes and the
        // quote; the runtime reads back one backslash and a literal quote. Before any other
        // character the run is copied once.
        riga.append(c == L'"' ? barre * 2 + 1 : barre, L'\\');
        barre = 0;
        riga += c;
    }
    riga.append(barre * 2, L'\\');
    riga += L'"';
}

// Owns one handle and closes it when it goes; both null and INVALID_HANDLE_VALUE mean no handle,
// as Windows calls report failure with either.
class cHandle {
public:
    explicit cHandle(HANDLE h) : m_h(h) {}
    ~cHandle() {
        if (m_h != nullptr && m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    cHandle(const cHandle&) = delete;
    cHandle& operator=(const cHandle&) = delete;
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

HANDLE ApriEreditabile(const std::filesystem::path& path, bool bScrittura) {
    // The inheritable attribute lets the child use the handle as a standard handle, because
    // CreateProcessW below runs with inheritance on.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    // Writing creates or truncates the file, reading needs it to exist; read and write sharing is
    // allowed in both cases.
    const HANDLE h = ::CreateFileW(path.c_str(), bScrittura ? GENERIC_WRITE : GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                   bScrittura ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path.string());
    return h;
}

} // namespace

Risultato EseguiProgramma(const std::string& programma, const std::vector<std::string>& argomenti,
                          std::string_view input) {
    TempDir dir;
    ScriviFile(dir / "in", input);
    Risultato r;
    {
        // These handles live only in this block, so the files are closed again before the outputs
        // are read below.
        const cHandle in(ApriEreditabile(dir / "in", false));
        const cHandle out(ApriEreditabile(dir / "out", true));
        const cHandle err(ApriEreditabile(dir / "err", true));

        // The program path is both the application name, used without a PATH search, and the first
        // piece of the command line, as argv[0].
        const std::wstring applicazione = Wide(programma);
        std::wstring riga;
        AggiungiArgomento(riga, applicazione);
        for (const auto& a : argomenti)
            AggiungiArgomento(riga, Wide(a));

        STARTUPINFOW si{};
        si.cb = sizeof si;
        // The standard handles in si are used only with this flag, and only inheritable handles
        // work there, hence TRUE for inheritance below.
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in.Get();
        si.hStdOutput = out.Get();
        si.hStdError = err.Get();
        PROCESS_INFORMATION pi{};
        // Under a loaded Wine a start fails now and then and works a moment
        // later: three tries before the test fails, with the system's code.
        DWORD errore = 0;
        for (int tentativo = 0; tentativo < 3; ++tentativo) {
            // riga.data() is passed writable because CreateProcessW may modify the command-line
            // buffer.
            if (::CreateProcessW(applicazione.c_str(), riga.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &si, &pi)) {
                // A success after a failed try resets errore, which alone decides the throw below.
                errore = 0;
                break;
            }
            errore = ::GetLastError();
            ::Sleep(250);
        }
        if (errore != 0)
            throw std::runtime_error("cannot start " + programma + " (error " + std::to_string(errore) + ")");
        // Both handles returned by CreateProcessW are owned from here and closed at the end of the
        // block.
        const cHandle processo(pi.hProcess);
        const cHandle thread(pi.hThread);
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD codice = 0;
        // The infinite wait above means the exit code is final here; -1 only when the query itself
        // fails.
        r.codice = ::GetExitCodeProcess(pi.hProcess, &codice) ? static_cast<int>(codice) : -1;
    }
    r.out = LeggiFile(dir / "out");
    r.err = LeggiFile(dir / "err");
    return r;
}

bool PresaEsterna::Possibile() { return true; }

PresaEsterna::PresaEsterna(const std::filesystem::path& path, std::int64_t nOffset, std::int64_t nSize)
    : m_offset(nOffset), m_size(nSize) {
    // With no range the file is opened without sharing, so any other open fails while the object
    // lives; with a range other programs may open it, and the exclusive lock holds the bytes
    // instead.
    const DWORD condivisione = nSize > 0 ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, condivisione, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot hold " + path.string());
    m_handle = reinterpret_cast<std::intptr_t>(h);
    if (nSize > 0) {
        OVERLAPPED ov{};
        // The 64-bit offset and length are split into low and high 32-bit halves as LockFileEx
        // takes them; offset 2^32 + 20 gives Offset 20 and OffsetHigh 1.
        ov.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(nOffset) & 0xFFFFFFFFu);
        ov.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(nOffset) >> 32);
        const auto n = static_cast<std::uint64_t>(nSize);
        // With FAIL_IMMEDIATELY a range already locked makes the constructor throw instead of
        // waiting; the handle is closed first because no destructor runs after a throwing
        // constructor.
        if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                          static_cast<DWORD>(n & 0xFFFFFFFFu), static_cast<DWORD>(n >> 32), &ov)) {
            ::CloseHandle(h);
            throw std::runtime_error("cannot lock " + path.string());
        }
    }
}

// The same range is rebuilt from the saved offset and size, since UnlockFileEx must name exactly
// what was locked, and the handle is closed after.
PresaEsterna::~PresaEsterna() {
    const HANDLE h = reinterpret_cast<HANDLE>(m_handle);
    if (m_size > 0) {
        OVERLAPPED ov{};
        ov.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(m_offset) & 0xFFFFFFFFu);
        ov.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(m_offset) >> 32);
        const auto n = static_cast<std::uint64_t>(m_size);
        ::UnlockFileEx(h, 0, static_cast<DWORD>(n & 0xFFFFFFFFu), static_cast<DWORD>(n >> 32), &ov);
    }
    ::CloseHandle(h);
}

namespace {

void Imposta(const std::string& nome, const std::optional<std::string>& valore) {
    // An empty value removes the variable.
    ::_wputenv_s(Wide(nome).c_str(), valore ? Wide(*valore).c_str() : L"");
}

} // namespace

VariabileTemporanea::VariabileTemporanea(std::string nome, const std::optional<std::string>& valore)
    : m_nome(std::move(nome)) {
    // The old value is kept as UTF-8 to be passed back through Imposta. n counts the terminating
    // zero, which the resize drops: "C:\x" gives n 5, cut to 4; a failed conversion gives n 0 and
    // an empty saved value.
    if (const wchar_t* v = ::_wgetenv(Wide(m_nome).c_str())) {
        const int n = ::WideCharToMultiByte(CP_UTF8, 0, v, -1, nullptr, 0, nullptr, nullptr);
        std::string s(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, v, -1, s.data(), n, nullptr, nullptr);
        s.resize(s.size() - 1);
        m_vecchio = s;
    }
    Imposta(m_nome, valore);
}

// Puts back the saved value, or removes the variable when there was none.
VariabileTemporanea::~VariabileTemporanea() { Imposta(m_nome, m_vecchio); }

bool LimiteDimensioneFile::Possibile() { return false; }

LimiteDimensioneFile::LimiteDimensioneFile(std::uint64_t) {}

LimiteDimensioneFile::~LimiteDimensioneFile() = default;

bool Amministratore() { return ::IsUserAnAdmin() != FALSE; }

bool CreaFifo(const std::filesystem::path&) { return false; }

bool SottoWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    // wine_get_version is an export of Wine's ntdll, so finding it tells Wine from Windows.
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void AllungaSparso(const std::filesystem::path& path, std::uintmax_t nByte) {
    // The file is marked sparse before its end moves, so the new part stays unallocated rather
    // than taking disk space; the file must already exist.
    MarcaSparso(path);
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path.string());
    FILE_END_OF_FILE_INFO fine{};
    fine.EndOfFile.QuadPart = static_cast<LONGLONG>(nByte);
    const bool ok = ::SetFileInformationByHandle(h, FileEndOfFileInfo, &fine, sizeof fine);
    ::CloseHandle(h);
    if (!ok)
        throw std::runtime_error("cannot lengthen " + path.string());
}

// Best effort: a file that cannot be opened, or a file system that refuses FSCTL_SET_SPARSE, is
// left as it is.
void MarcaSparso(const std::filesystem::path& path) {
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD n = 0;
    ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &n, nullptr);
    ::CloseHandle(h);
}

// Starting a program in the background is needed only by tests that POSIX
// alone runs (locks held by another process, kills at random moments).
bool ProcessoAvviato::Possibile() { return false; }
// No process is started here: Pid stays -1, Attendi gives -1 and the other calls do nothing.
ProcessoAvviato::ProcessoAvviato(const std::string&, const std::vector<std::string>&) {}
ProcessoAvviato::~ProcessoAvviato() = default;
void ProcessoAvviato::Scrivi(std::string_view) {}
void ProcessoAvviato::ChiudiIngresso() {}
std::string ProcessoAvviato::LeggiRiga() { return {}; }
void ProcessoAvviato::Uccidi() {}
int ProcessoAvviato::Attendi() { return m_codice; }
std::string ProcessoAvviato::Errori() const { return {}; }

} // namespace zel7test
