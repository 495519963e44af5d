#include "application.h"

#include "sistema.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace docx {

namespace {

std::string Errno(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

} // namespace

// ---------------------------------------------------------------- AtomicFileSink

AtomicFileSink::AtomicFileSink(std::filesystem::path path) : m_path(std::move(path)) {
    if (m_path.empty() || !m_path.has_filename()) {
        throw WriteError("percorso del documento non valido: \"" + m_path.string() + "\"");
    }
    std::error_code ec;
    if (std::filesystem::is_directory(m_path, ec)) {
        throw WriteError("\"" + m_path.string() + "\" è una cartella");
    }
    // The temporary file lives in the target folder so that the final rename
    // never crosses file systems.
    std::random_device rd;
    for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
        m_temp = m_path;
        m_temp += ".tmp" + std::to_string(rd() % 1000000u);
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        throw WriteError(Errno("impossibile creare \"" + m_path.string() + "\"", errno));
    }
}

AtomicFileSink::~AtomicFileSink() {
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temp.c_str());
    }
}

void AtomicFileSink::Write(std::string_view bytes) {
    if (m_fd < 0) {
        throw WriteError("file già chiuso");
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw WriteError(Errno("errore di scrittura su \"" + m_path.string() + "\"", errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFileSink::Commit() {
    if (m_fd < 0) {
        throw WriteError("file già chiuso");
    }
    // fsync before the rename: after a crash the name must not point at an
    // empty file.
    if (::fsync(m_fd) != 0 && errno != EINVAL) {
        throw WriteError(Errno("errore di scrittura su \"" + m_path.string() + "\"", errno));
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        throw WriteError(Errno("errore di scrittura su \"" + m_path.string() + "\"", err));
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        throw WriteError(Errno("impossibile sostituire \"" + m_path.string() + "\"", err));
    }
}

// ---------------------------------------------------------------- zip

std::string ZipPackage(const std::vector<Part>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    auto fail = [](const char* what, zip_error_t* ze) {
        std::string msg = std::string(what) + ": " + zip_error_strerror(ze);
        zip_error_fini(ze);
        throw WriteError(msg);
    };

    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        fail("impossibile preparare l'archivio", &error);
    }
    // Kept past zip_close, which would otherwise free it with the archive.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(buffer);
        fail("impossibile preparare l'archivio", &error);
    }
    auto failArchive = [&](const char* what) {
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)),
                      zip_error_code_system(zip_get_error(archive)));
        zip_discard(archive);
        zip_source_free(buffer);
        fail(what, &error);
    };
    for (const Part& part : parts) {
        zip_source_t* src = zip_source_buffer(archive, part.Data.data(), part.Data.size(), 0);
        if (src == nullptr) {
            failArchive("impossibile aggiungere una parte al documento");
        }
        const zip_int64_t index = zip_file_add(archive, part.Name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            failArchive("impossibile aggiungere una parte al documento");
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 6) != 0 ||
            // A fixed time (1 January 1980) keeps equal documents equal byte for byte.
            zip_file_set_dostime(archive, entry, 0, (1 << 5) | 1, 0) != 0) {
            failArchive("impossibile aggiungere una parte al documento");
        }
    }
    if (zip_close(archive) != 0) {
        failArchive("impossibile comporre il documento");
    }

    std::string bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
        zip_error_set(&error, ZIP_ER_READ, 0);
        zip_source_free(buffer);
        fail("impossibile leggere l'archivio composto", &error);
    }
    bytes.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t n = zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        zip_error_set(&error, ZIP_ER_READ, 0);
        fail("impossibile leggere l'archivio composto", &error);
    }
    zip_error_fini(&error);
    return bytes;
}

// ---------------------------------------------------------------- opening

void DesktopOpener::Open(const std::filesystem::path& file) {
    sistema::ApriConApplicazionePredefinita(file);
}

// ---------------------------------------------------------------- application

FileApplication::FileApplication(ByteSinkFactory sinks, std::unique_ptr<IOpener> opener)
    : m_sinks(std::move(sinks)), m_opener(std::move(opener)) {
    if (!m_sinks) {
        m_sinks = [](const std::filesystem::path& p) {
            return std::make_unique<AtomicFileSink>(p);
        };
    }
    if (!m_opener) {
        m_opener = std::make_unique<NullOpener>();
    }
}

void FileApplication::Save(const Document& doc, const std::filesystem::path& path) {
    const std::string bytes = ZipPackage(BuildPackage(doc));
    std::unique_ptr<IByteSink> sink = m_sinks(path);
    if (!sink) {
        throw WriteError("impossibile creare \"" + path.string() + "\"");
    }
    // Written in pieces so that a short write shows up where it happens.
    constexpr std::size_t kChunk = 64 * 1024;
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        sink->Write(std::string_view(bytes).substr(at, kChunk));
    }
    sink->Commit();
}

void FileApplication::Show(const std::filesystem::path& path) {
    m_opener->Open(path);
}

std::unique_ptr<IApplication> MakeDesktopApplication(std::unique_ptr<IOpener> opener) {
    if (!opener) {
        opener = std::make_unique<DesktopOpener>();
    }
    return std::make_unique<FileApplication>(nullptr, std::move(opener));
}

} // namespace docx
